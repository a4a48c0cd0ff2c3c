#pragma once

#include <cstdint>
#include <string>

#include "api/protocol/Protocol.h"
#include "match/EndSingleGameParam.h"

namespace mallowfen::protocol {

// Reports the end of an offline match; the caller reads the whole reply as the match result.
class endSingleGame : public Protocol {
 public:
  using EndSingleGameParam = mallowfen::daifugo::EndSingleGameParam;

  endSingleGame();

  using Protocol::Create;
  bool Create(int64_t gameTransactionId, bool isRetry, const EndSingleGameParam* param);
};

}  // namespace mallowfen::protocol

#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "api/Protocol.h"
#include "match/EndSingleGameParam.h"

namespace mallowfen::daifugo {
class GameResult;
}

namespace mallowfen::protocol {

// Reports the end of an offline match; the whole reply is the match result.
class endSingleGame : public Protocol {
 public:
  using EndSingleGameParam = mallowfen::daifugo::EndSingleGameParam;
  using GameResult = mallowfen::daifugo::GameResult;

  endSingleGame();
  ~endSingleGame() override;

  // The match result read from a successful reply; null when the reply
  // does not read as one (the reply still succeeds: the server has taken
  // the match, and the player's records are up to date).
  std::shared_ptr<GameResult> gameResult;

  using Protocol::Create;
  bool Create(int64_t gameTransactionId, bool isRetry, const EndSingleGameParam* param);
  bool Parse(const JSONObjectPtr& jsonobj) override;
};

}  // namespace mallowfen::protocol

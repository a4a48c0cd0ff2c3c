#pragma once

#include <string>

#include "api/protocol/Protocol.h"
#include "data/ProtocolCodes.h"

namespace mallowfen::protocol {

// A gacha draw; the prizes go to the login state.
class gacha : public Protocol {
 public:
  using PRIZETYPE = codes::gacha::PRIZETYPE;
  static constexpr PRIZETYPE CARD = codes::gacha::CARD;
  static constexpr PRIZETYPE ICON = codes::gacha::ICON;

  gacha();

  using Protocol::Create;
  bool Create(int gachaId, int memberId);
  bool Parse(const JSONObjectPtr& jsonobj) override;
};

}  // namespace mallowfen::protocol

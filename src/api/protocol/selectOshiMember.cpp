/*
 * Sends the chosen member's id unchanged; nothing is stored locally here.
 */
#include "api/protocol/selectOshiMember.h"

namespace mallowfen::protocol {

selectOshiMember::selectOshiMember() : Protocol("selectOshiMember") {}

bool selectOshiMember::Create(int memberId) {
  return CreateWith([&](JSONObject& r) { r.AddField("memberId", memberId); });
}

}  // namespace mallowfen::protocol

/*
 * Loads the player's held cards and the exchange list in one reply; the request adds no
 * parameters.
 */
#include "api/protocol/getExchangeInfo.h"

#include "api/protocol/ProtocolRead.h"
#include "foundation/RecordJson.h"

namespace mallowfen::protocol {

using namespace recordjson;

getExchangeInfo::getExchangeInfo() : Protocol("getExchangeInfo") {}

bool getExchangeInfo::Parse(const JSONObjectPtr& jsonobj) {
  return ParseWith(jsonobj, [&](const JSONObjectPtr& j) {
    UserHoldCards = read::IfPresent<userHoldCardList>(j, "holdCardList");
    // The key is a general one: getGachaInfo reads a different type from masterDataInfo.
    mstExchangeList = read::IfPresent<MstExchangeList>(j, "masterDataInfo");
  });
}

}  // namespace mallowfen::protocol

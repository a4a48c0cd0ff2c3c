/*
 * Sends one goodsId through CreateWith and adds no reply reading of its own.
 */
#include "api/protocol/exchange.h"

namespace mallowfen::protocol {

exchange::exchange() : Protocol("exchange") {}

bool exchange::Create(int goodsId) {
  return CreateWith([&](JSONObject& r) { r.AddField("goodsId", goodsId); });
}

}  // namespace mallowfen::protocol

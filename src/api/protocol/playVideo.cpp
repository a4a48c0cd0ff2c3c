/*
 * Asks for a video reward, sending the caller's type number unchanged.
 */
#include "api/protocol/playVideo.h"

namespace mallowfen::protocol {

playVideo::playVideo() : Protocol("playVideo") {}

bool playVideo::Create(int type) {
  return CreateWith([&](JSONObject& r) { r.AddField("type", type); });
}

}  // namespace mallowfen::protocol

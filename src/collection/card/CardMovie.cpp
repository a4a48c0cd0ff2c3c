/*
 * Makes video players through one replaceable maker, creating the FFmpeg one when none is
 * installed.
 */
#include "collection/card/CardMovie.h"

#include <utility>

#include "engine/scene/Node.h"
#include "engine/scene/ServiceSlot.h"
#include "engine/video/FfmpegVideoPlayer.h"
#include "platform/OperatorConfig.h"

engine::VideoPlayer& CardMovie::MakePlayer(engine::Node& node) {
  return engine::ServiceSlot<CardMovie>::Get([] { return std::make_unique<CardMovie>(); })
      .Make(node);
}

void CardMovie::Install(std::unique_ptr<CardMovie> movie) {
  engine::ServiceSlot<CardMovie>::Install(std::move(movie));
}

engine::VideoPlayer& CardMovie::Make(engine::Node& node) {
  auto& player = node.AddComponent<engine::FfmpegVideoPlayer>();
  // Without an operator configuration the player keeps its own default for the CA file.
  if (const platform::OperatorConfig* config = platform::OperatorConfig::Current())
    player.SetCaFile(config->caFile.string());
  return player;
}

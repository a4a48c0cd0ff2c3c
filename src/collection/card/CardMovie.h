#pragma once

#include <memory>

namespace engine {
class Node;
class VideoPlayer;
}  // namespace engine

// Where the card detail popup gets its movie player: FFmpeg in the app (https
// verified against the operator's CA file), a scripted player in tests. The
// one slot holds the maker; a test installs its own and installs nullptr to
// go back to the default.
class CardMovie {
 public:
  virtual ~CardMovie() = default;

  // A new player on `node` (owned by the node).
  static engine::VideoPlayer& MakePlayer(engine::Node& node);
  static void Install(std::unique_ptr<CardMovie> movie);

 protected:
  virtual engine::VideoPlayer& Make(engine::Node& node);
};

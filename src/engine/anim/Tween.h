#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/anim/Ease.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Ref.h"

namespace engine {

class Node;

namespace detail {
struct TweenState;
}

// A handle to a running tween; does nothing once the tween has ended or was
// killed. Settings return the handle so they chain:
//   Tweens::PunchScale(card, {0.2f, 0.2f, 0}, 0.5f).SetDelay(0.1f).OnComplete(done);
class TweenHandle {
 public:
  TweenHandle() = default;
  explicit TweenHandle(std::weak_ptr<detail::TweenState> state) : state_(std::move(state)) {}

  // Seconds before the tween starts changing anything.
  TweenHandle& SetDelay(float seconds);
  TweenHandle& SetEase(Ease ease);
  // Runs once when the tween reaches its end (not when it is killed, unless
  // it is killed with completion).
  TweenHandle& OnComplete(std::function<void()> done);
  // Real time instead of the scaled game time.
  TweenHandle& SetUnscaled(bool unscaled);

  bool active() const;
  // Stops it; with `complete` it first jumps to its end and completes.
  void Kill(bool complete = false);

 private:
  std::weak_ptr<detail::TweenState> state_;
};

// The tweens the screens use. Each belongs to a target node: it stops
// silently when the node is destroyed and Kill(target) stops all of the
// node's tweens. Tweens run in every frame's Update whether their node is
// shown or not.
class Tweens {
 public:
  // `set` receives the value from `from` to `to` over `duration` seconds.
  static TweenHandle Value(Node& target, float from, float to, float duration,
                           std::function<void(float)> set);
  static TweenHandle ColorValue(Node& target, Color from, Color to, float duration,
                                std::function<void(Color)> set);
  // The colour of whatever draws the target (through the property
  // bindings), from its current colour.
  static TweenHandle ColorTo(Node& target, Color to, float duration);
  // The local scale swings toward scale + punch and back, `vibrato`
  // half-swings that fade out, and ends on the scale it started from.
  // `elasticity` (0..1) is how far it swings past the start.
  static TweenHandle PunchScale(Node& target, Vector3 punch, float duration, int vibrato = 10,
                                float elasticity = 1);
  // The local position jumps around its start within `strength`, `vibrato`
  // times a second, fading out, and ends on the start. Seeded: the same seed
  // shakes the same way.
  static TweenHandle ShakePosition(Node& target, Vector3 strength, float duration, int vibrato = 10,
                                   std::uint64_t seed = 0);

  // Stops every tween of `target`; with `complete` each first jumps to its
  // end and completes. Returns how many were stopped.
  static int Kill(Node& target, bool complete = false);
  // Tweens still running for `target`.
  static int Count(Node& target);
};

}  // namespace engine

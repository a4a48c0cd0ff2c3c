#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Ease.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class Node;
struct Sprite;
using SpritePtr = std::shared_ptr<Sprite>;

// One key of a curve. `ease` shapes the stretch that arrives at this key from
// the one before it; the first key's ease is not used.
template <class T>
struct Keyframe {
  float time = 0;
  T value{};
  Ease ease = Ease::Linear;
};

// Keys in time order. Before the first key the first value holds, after the
// last key the last one. Numbers, vectors and colours are interpolated along
// the eased fraction; flags and sprites step (the value of the last key at or
// before the time).
template <class T>
struct Curve {
  std::vector<Keyframe<T>> keys;

  T Sample(float time) const;
  float endTime() const { return keys.empty() ? 0.0f : keys.back().time; }
};

// What a track of a clip writes on its node.
enum class AnimatedProperty {
  LocalPosition,     // Vector3
  LocalScale,        // Vector3
  LocalEuler,        // Vector3 degrees, applied z, then x, then y
  AnchoredPosition,  // Vector2 of the UI rectangle
  Active,            // bool
  Color,             // Color, through the colour bindings
  Alpha,             // float, the alpha of the colour through the bindings
  Sprite,            // SpritePtr, through the sprite bindings
};

// A named animation of a subtree: tracks address nodes by path below the
// animated node ("" is the node itself, "Panel/icon" a descendant) and events
// fire by name at clip times. Clips are data built in code:
//   auto clip = std::make_shared<AnimationClip>("fx_pass_in", 0.4f);
//   clip->Scale("", {{0, {0, 0, 1}}, {0.4f, {1, 1, 1}, Ease::OutBack}});
//   clip->Event(0.4f, "EndAnimation");
class AnimationClip {
 public:
  struct ClipEvent {
    float time = 0;
    std::string name;
  };

  // A length of 0 or less means "up to the last key or event".
  explicit AnimationClip(std::string name, float length = 0, bool loop = false);

  const std::string& name() const { return name_; }
  float length() const;
  bool loop() const { return loop_; }
  void SetLoop(bool loop) { loop_ = loop; }

  AnimationClip& Position(std::string path, std::vector<Keyframe<Vector3>> keys);
  AnimationClip& Scale(std::string path, std::vector<Keyframe<Vector3>> keys);
  AnimationClip& Rotation(std::string path, std::vector<Keyframe<Vector3>> eulerKeys);
  AnimationClip& AnchoredPosition(std::string path, std::vector<Keyframe<Vector2>> keys);
  AnimationClip& Active(std::string path, std::vector<Keyframe<bool>> keys);
  AnimationClip& Tint(std::string path, std::vector<Keyframe<Color>> keys);
  AnimationClip& Alpha(std::string path, std::vector<Keyframe<float>> keys);
  AnimationClip& SpriteKeys(std::string path, std::vector<Keyframe<SpritePtr>> keys);
  AnimationClip& Event(float time, std::string name);

  const std::vector<ClipEvent>& events() const { return events_; }

  // Writes every track's value at `time` (seconds, clamped to the clip) on
  // the nodes below `root`. Tracks whose node is missing are skipped.
  void Sample(Node& root, float time) const;

 private:
  struct Track {
    std::string path;
    AnimatedProperty property;
    Curve<Vector3> vec3;
    Curve<Vector2> vec2;
    Curve<bool> flag;
    Curve<Color> color;
    Curve<float> number;
    Curve<SpritePtr> sprite;
    float endTime() const;
  };
  Track& AddTrack(std::string path, AnimatedProperty property);

  std::string name_;
  float length_;
  bool loop_;
  std::vector<Track> tracks_;
  std::vector<ClipEvent> events_;  // in time order
};

using AnimationClipPtr = std::shared_ptr<const AnimationClip>;

}  // namespace engine

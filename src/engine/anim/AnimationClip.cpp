/*
 * Stores keyframe tracks and named events, and writes the tracks' values for a given time onto a
 * tree of nodes. The builder methods sort their keys, append one track each and return the clip
 * for chaining. Sample then looks up each track's node by path and writes in the order the tracks
 * were added, so of two tracks on the same property the later one wins. Events are only stored
 * here; firing them is left to the player of the clip.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <utility>

#include "engine/anim/PropertyBindings.h"
#include "engine/scene/Node.h"

namespace engine {
namespace {

float Mix(float a, float b, float t) {
  return a + (b - a) * t;
}
Vector2 Mix(Vector2 a, Vector2 b, float t) {
  return a + (b - a) * t;
}
Vector3 Mix(Vector3 a, Vector3 b, float t) {
  return a + (b - a) * t;
}
Color Mix(Color a, Color b, float t) {
  return {Mix(a.r, b.r, t), Mix(a.g, b.g, t), Mix(a.b, b.b, t), Mix(a.a, b.a, t)};
}

// Types with no halfway value; Curve::Sample holds the earlier key's value for them instead of
// calling Mix.
template <class T>
constexpr bool kSteps = std::is_same_v<T, bool> || std::is_same_v<T, SpritePtr>;

// Stable, so keys with equal times keep their given order. Two keys at 1.0 thus make a jump: the
// curve runs towards the first and, from 1.0 on, continues from the second.
template <class T>
void SortKeys(std::vector<Keyframe<T>>& keys) {
  std::stable_sort(keys.begin(), keys.end(),
                   [](const Keyframe<T>& a, const Keyframe<T>& b) { return a.time < b.time; });
}

}  // namespace

// Relies on the keys being sorted by time, which the builder methods see to. A curve without keys
// gives a default value.
template <class T>
T Curve<T>::Sample(float time) const {
  if (keys.empty()) return T{};
  if (time <= keys.front().time) return keys.front().value;
  if (time >= keys.back().time) return keys.back().value;
  // The last key at or before `time`.
  auto next = std::upper_bound(keys.begin(), keys.end(), time,
                               [](float t, const Keyframe<T>& k) { return t < k.time; });
  // The early returns leave only times strictly between the first and last key, so both neighbours
  // exist.
  auto prev = next - 1;
  if constexpr (kSteps<T>) {
    return prev->value;
  } else {
    float span = next->time - prev->time;
    // With keys 10 at 1.0 s and 20 at 3.0 s, time 1.5 gives f = 0.5 / 2 = 0.25, and a linear ease
    // then gives 12.5.
    float f = span > 0 ? (time - prev->time) / span : 1.0f;
    return Mix(prev->value, next->value, Evaluate(next->ease, f));
  }
}

// The body of Sample is visible only in this file, so each value type needs its line here; a new
// type without one fails to link.
template struct Curve<float>;
template struct Curve<Vector2>;
template struct Curve<Vector3>;
template struct Curve<Color>;
template struct Curve<bool>;
template struct Curve<SpritePtr>;

// A track carries a curve of every type but fills just the one its property uses. A new property
// needs a case both here and in AnimationClip::Sample.
float AnimationClip::Track::endTime() const {
  switch (property) {
    case AnimatedProperty::LocalPosition:
    case AnimatedProperty::LocalScale:
    case AnimatedProperty::LocalEuler:
      return vec3.endTime();
    case AnimatedProperty::AnchoredPosition:
      return vec2.endTime();
    case AnimatedProperty::Active:
      return flag.endTime();
    case AnimatedProperty::Color:
      return color.endTime();
    case AnimatedProperty::Alpha:
      return number.endTime();
    case AnimatedProperty::Sprite:
      return sprite.endTime();
  }
  return 0;
}

AnimationClip::AnimationClip(std::string name, float length, bool loop)
    : name_(std::move(name)), length_(length), loop_(loop) {}

// A positive given length wins even when keys lie beyond it. Otherwise the latest key or event
// decides: a last key at 0.4 and an event at 0.5 give 0.5.
float AnimationClip::length() const {
  if (length_ > 0) return length_;
  float end = 0;
  for (const Track& t : tracks_)
    end = std::max(end, t.endTime());
  for (const ClipEvent& e : events_)
    end = std::max(end, e.time);
  return end;
}

// The returned reference holds only until the next AddTrack, which may move the vector's contents;
// the builders use it at once.
AnimationClip::Track& AnimationClip::AddTrack(std::string path, AnimatedProperty property) {
  tracks_.push_back(Track{std::move(path), property, {}, {}, {}, {}, {}, {}});
  return tracks_.back();
}

AnimationClip& AnimationClip::Position(std::string path, std::vector<Keyframe<Vector3>> keys) {
  SortKeys(keys);
  AddTrack(std::move(path), AnimatedProperty::LocalPosition).vec3.keys = std::move(keys);
  return *this;
}

AnimationClip& AnimationClip::Scale(std::string path, std::vector<Keyframe<Vector3>> keys) {
  SortKeys(keys);
  AddTrack(std::move(path), AnimatedProperty::LocalScale).vec3.keys = std::move(keys);
  return *this;
}

// Angles are interpolated per axis in degrees and turned into a quaternion afterwards, so keys 0
// and 350 turn the long way round, and 0 to 720 makes two full turns.
AnimationClip& AnimationClip::Rotation(std::string path, std::vector<Keyframe<Vector3>> eulerKeys) {
  SortKeys(eulerKeys);
  AddTrack(std::move(path), AnimatedProperty::LocalEuler).vec3.keys = std::move(eulerKeys);
  return *this;
}

AnimationClip& AnimationClip::AnchoredPosition(std::string path,
                                               std::vector<Keyframe<Vector2>> keys) {
  SortKeys(keys);
  AddTrack(std::move(path), AnimatedProperty::AnchoredPosition).vec2.keys = std::move(keys);
  return *this;
}

AnimationClip& AnimationClip::Active(std::string path, std::vector<Keyframe<bool>> keys) {
  SortKeys(keys);
  AddTrack(std::move(path), AnimatedProperty::Active).flag.keys = std::move(keys);
  return *this;
}

AnimationClip& AnimationClip::Tint(std::string path, std::vector<Keyframe<Color>> keys) {
  SortKeys(keys);
  AddTrack(std::move(path), AnimatedProperty::Color).color.keys = std::move(keys);
  return *this;
}

AnimationClip& AnimationClip::Alpha(std::string path, std::vector<Keyframe<float>> keys) {
  SortKeys(keys);
  AddTrack(std::move(path), AnimatedProperty::Alpha).number.keys = std::move(keys);
  return *this;
}

AnimationClip& AnimationClip::SpriteKeys(std::string path, std::vector<Keyframe<SpritePtr>> keys) {
  SortKeys(keys);
  AddTrack(std::move(path), AnimatedProperty::Sprite).sprite.keys = std::move(keys);
  return *this;
}

AnimationClip& AnimationClip::Event(float time, std::string name) {
  ClipEvent e{time, std::move(name)};
  // Inserts behind events of the same time, so they keep the order in which they were added.
  auto at = std::upper_bound(events_.begin(), events_.end(), time,
                             [](float t, const ClipEvent& x) { return t < x.time; });
  events_.insert(at, std::move(e));
  return *this;
}

void AnimationClip::Sample(Node& root, float time) const {
  // Keys past a given length are never reached: in a clip of 0.5 s, a stretch towards a key at 1.0
  // stops where it stands at 0.5.
  time = std::clamp(time, 0.0f, std::max(length(), 0.0f));
  // Writing a track can run other code, for instance through SetActive, and that code may destroy
  // root. The reference is therefore tested again before each track.
  Ref<Node> keep(root);
  for (const Track& track : tracks_) {
    if (!keep) return;
    // The path is resolved on every call, so nodes added or replaced between two samples are
    // picked up.
    Node* node = track.path.empty() ? &root : root.Find(track.path);
    if (!node || node->destroying()) continue;
    Transform& tr = node->transform();
    switch (track.property) {
      case AnimatedProperty::LocalPosition:
        tr.localPosition = track.vec3.Sample(time);
        break;
      case AnimatedProperty::LocalScale:
        tr.localScale = track.vec3.Sample(time);
        break;
      case AnimatedProperty::LocalEuler:
        tr.localRotation = Quaternion::Euler(track.vec3.Sample(time));
        break;
      case AnimatedProperty::AnchoredPosition:
        node->rect().anchoredPosition = track.vec2.Sample(time);
        break;
      case AnimatedProperty::Active:
        node->SetActive(track.flag.Sample(time));
        break;
      case AnimatedProperty::Color:
        PropertyBindings::SetColor(*node, track.color.Sample(time));
        break;
      case AnimatedProperty::Alpha:
        PropertyBindings::SetAlpha(*node, track.number.Sample(time));
        break;
      case AnimatedProperty::Sprite:
        PropertyBindings::SetSprite(*node, track.sprite.Sample(time));
        break;
    }
  }
}

}  // namespace engine

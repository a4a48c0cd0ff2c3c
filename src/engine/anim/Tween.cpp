/*
 * Runs timed changes on nodes. Each factory in Tweens builds a begin and an apply function, and
 * Make stores them in a shared state owned by the runner, while the caller gets a handle with only
 * a weak reference. Every Update the runner adds the frame time to each live state, calls begin
 * once when the delay is over, then apply with the eased fraction, and ends through Finish.
 * Killing or finishing only marks a state dead; the runner drops it from its list at the end of an
 * Update.
 */
#include "engine/anim/Tween.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <utility>
#include <vector>

#include "engine/anim/PropertyBindings.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Singleton.h"
#include "engine/scene/Time.h"

namespace engine {
namespace detail {

// The runner's lists own this state. Once dead is set it never goes back, and Update, Finish and
// the kill calls all skip a dead state.
struct TweenState {
  Ref<Node> target;
  float duration = 0;
  float delay = 0;
  float elapsed = 0;
  Ease ease = Ease::Linear;
  bool unscaled = false;
  bool started = false;
  bool dead = false;
  std::function<void()> begin;       // at the end of the delay (captures start values)
  std::function<void(float)> apply;  // eased fraction 0..1
  std::function<void()> done;
};

}  // namespace detail

namespace {

using detail::TweenState;

// Runs every tween once a frame; made on first use, survives scene loads.
class TweenRunner : public Singleton<TweenRunner> {
 public:
  static TweenRunner& Get() {
    if (TweenRunner* r = Instance()) return *r;
    return SceneManager::CreateRoot("TweenRunner").AddComponent<TweenRunner>();
  }

  // A tween made while Update is looping waits in added_, so tweens_ does not grow under the loop;
  // its first step comes in the next Update.
  std::shared_ptr<TweenState> Add(Node& target) {
    auto state = std::make_shared<TweenState>();
    state->target = Ref<Node>(target);
    (running_ ? added_ : tweens_).push_back(state);
    return state;
  }

  // A copy, so Tweens::Kill can run completion handlers that make new tweens without upsetting its
  // loop. Tweens made that way are not in the copy and keep running.
  std::vector<std::shared_ptr<TweenState>> All() const {
    std::vector<std::shared_ptr<TweenState>> all = tweens_;
    all.insert(all.end(), added_.begin(), added_.end());
    return all;
  }

 protected:
  void Update() override {
    running_ = true;
    float scaled = Time::deltaTime();
    float unscaled = Time::unscaledDeltaTime();
    // By index: completions may add tweens (to added_) but never remove.
    for (std::size_t i = 0; i < tweens_.size(); ++i) {
      std::shared_ptr<TweenState> t = tweens_[i];
      if (t->dead) continue;
      if (!t->target) {
        t->dead = true;
        continue;
      }
      Step(*t, t->unscaled ? unscaled : scaled);
    }
    running_ = false;
    // Dead states are erased only here, after the loop, so indices stay valid while callbacks kill
    // tweens.
    std::erase_if(tweens_, [](const auto& t) { return t->dead; });
    tweens_.insert(tweens_.end(), added_.begin(), added_.end());
    added_.clear();
  }

 private:
  static void Step(TweenState& t, float dt) {
    // Frame times are summed in floats: a mark this close counts as reached.
    constexpr float kSlack = 1e-5f;
    t.elapsed += dt;
    if (t.elapsed + kSlack < t.delay) return;
    if (!t.started) {
      t.started = true;
      if (t.begin) t.begin();
    }
    // Time past the delay counts toward the change: delay 0.1, duration 0.5 and elapsed 0.2 give f
    // = 0.2. A zero duration finishes on the first step after the delay.
    float f = t.duration > 0 ? (t.elapsed - t.delay) / t.duration : 1.0f;
    if (f + kSlack >= 1) {
      Finish(t);
      return;
    }
    // The slack can let a tween start just before its delay is up, which makes f slightly
    // negative.
    if (t.apply) t.apply(Evaluate(t.ease, std::max(0.0f, f)));
  }

 public:
  static void Finish(TweenState& t) {
    if (t.dead) return;
    // Marked before any callback runs, so a handler that kills the same target's tweens cannot
    // finish this one twice.
    t.dead = true;
    if (!t.target) return;
    // When completed before its delay is over, the tween must still capture its start values,
    // since apply works from them.
    if (!t.started) {
      t.started = true;
      if (t.begin) t.begin();
    }
    if (t.apply) t.apply(1.0f);
    if (t.done) {
      // Moved out first, so the handler and what it captured are released once it has run.
      auto done = std::move(t.done);
      done();
    }
  }

 private:
  std::vector<std::shared_ptr<TweenState>> tweens_;
  std::vector<std::shared_ptr<TweenState>> added_;
  bool running_ = false;
};

// Scales the top 53 bits to a double in [0, 1). Doing it by hand keeps a seed's sequence the same
// with every standard library, which std::uniform_real_distribution does not promise.
double Uniform(std::mt19937_64& rng) {
  return static_cast<double>(rng() >> 11) * 0x1.0p-53;
}

// The tween is first stepped by a later runner Update, so settings chained on the returned handle
// are in place before begin runs. A negative duration counts as 0.
TweenHandle Make(Node& target, float duration, std::function<void()> begin,
                 std::function<void(float)> apply) {
  auto state = TweenRunner::Get().Add(target);
  state->duration = std::max(0.0f, duration);
  state->begin = std::move(begin);
  state->apply = std::move(apply);
  return TweenHandle(state);
}

}  // namespace

TweenHandle& TweenHandle::SetDelay(float seconds) {
  if (auto s = state_.lock()) s->delay = std::max(0.0f, seconds);
  return *this;
}

TweenHandle& TweenHandle::SetEase(Ease ease) {
  if (auto s = state_.lock()) s->ease = ease;
  return *this;
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> done) {
  if (auto s = state_.lock()) s->done = std::move(done);
  return *this;
}

TweenHandle& TweenHandle::SetUnscaled(bool unscaled) {
  if (auto s = state_.lock()) s->unscaled = unscaled;
  return *this;
}

bool TweenHandle::active() const {
  auto s = state_.lock();
  // The state can outlive its end until the runner erases it, so a successful lock alone does not
  // mean the tween is running.
  return s && !s->dead && s->target;
}

void TweenHandle::Kill(bool complete) {
  auto s = state_.lock();
  if (!s || s->dead) return;
  if (complete) {
    TweenRunner::Finish(*s);
  } else {
    s->dead = true;
  }
}

TweenHandle Tweens::Value(Node& target, float from, float to, float duration,
                          std::function<void(float)> set) {
  return Make(target, duration, nullptr,
              [from, to, set = std::move(set)](float f) { set(from + (to - from) * f); });
}

TweenHandle Tweens::ColorValue(Node& target, Color from, Color to, float duration,
                               std::function<void(Color)> set) {
  return Make(target, duration, nullptr, [from, to, set = std::move(set)](float f) {
    set({from.r + (to.r - from.r) * f, from.g + (to.g - from.g) * f, from.b + (to.b - from.b) * f,
         from.a + (to.a - from.a) * f});
  });
}

TweenHandle Tweens::ColorTo(Node& target, Color to, float duration) {
  // Shared by both functions: begin stores the colour found at the end of the delay and apply
  // reads it. If no binding gives a colour, it stays equal to the end colour.
  auto from = std::make_shared<Color>(to);
  Ref<Node> node(target);
  return Make(
      target, duration,
      [node, from] {
        if (!node) return;
        if (auto c = PropertyBindings::GetColor(*node)) *from = *c;
      },
      [node, from, to](float f) {
        if (!node) return;
        PropertyBindings::SetColor(*node, Color::Lerp(*from, to, f));
      });
}

TweenHandle Tweens::PunchScale(Node& target, Vector3 punch, float duration, int vibrato,
                               float elasticity) {
  auto start = std::make_shared<Vector3>(target.transform().localScale);
  Ref<Node> node(target);
  vibrato = std::max(1, vibrato);
  elasticity = std::clamp(elasticity, 0.0f, 1.0f);
  return Make(
      target, duration, [node, start] { *start = node->transform().localScale; },
      [node, start, punch, vibrato, elasticity](float f) {
        // With vibrato 10, f = 0.05 gives a peak of 1 * 0.95 and f = 0.15 gives -1 * 0.85;
        // elasticity 0.5 then halves the second to -0.425.
        float s = std::sin(std::numbers::pi_v<float> * static_cast<float>(vibrato) * f) * (1 - f);
        if (s < 0) s *= elasticity;
        if (f >= 1) s = 0;
        node->transform().localScale = *start + punch * s;
      });
}

TweenHandle Tweens::ShakePosition(Node& target, Vector3 strength, float duration, int vibrato,
                                  std::uint64_t seed) {
  // Waypoints around the start, fading toward it; the last is the start.
  int count = std::max(1, static_cast<int>(std::lround(std::max(1, vibrato) * duration)));
  std::mt19937_64 rng(seed);
  std::vector<Vector3> points{{0, 0, 0}};
  // With vibrato 10 and duration 0.5, count is 5: four random points with fades 0.8, 0.6, 0.4 and
  // 0.2 between the two zero points. A count of 1 leaves only the zero points, so nothing moves.
  for (int k = 1; k < count; ++k) {
    float fade = 1.0f - static_cast<float>(k) / static_cast<float>(count);
    // Braces fix the evaluation order, so x, y and z take their random numbers in that order for a
    // given seed.
    Vector3 r{static_cast<float>(Uniform(rng) * 2 - 1), static_cast<float>(Uniform(rng) * 2 - 1),
              static_cast<float>(Uniform(rng) * 2 - 1)};
    points.push_back(Vector3::Scale(r, strength) * fade);
  }
  points.push_back({0, 0, 0});
  auto start = std::make_shared<Vector3>(target.transform().localPosition);
  Ref<Node> node(target);
  return Make(
      target, duration, [node, start] { *start = node->transform().localPosition; },
      [node, start, points = std::move(points)](float f) {
        // With six points, f = 0.5 gives x = 2.5, halfway between points 2 and 3.
        float x = f * static_cast<float>(points.size() - 1);
        // At f = 1 the index would be the last point, which has no successor; the limit picks the
        // last segment with local = 1.
        auto i = std::min(static_cast<std::size_t>(x), points.size() - 2);
        float local = x - static_cast<float>(i);
        node->transform().localPosition = *start + Vector3::Lerp(points[i], points[i + 1], local);
      });
}

int Tweens::Kill(Node& target, bool complete) {
  // Uses Instance, not Get, so asking about tweens never creates a runner.
  TweenRunner* runner = TweenRunner::Instance();
  if (!runner) return 0;
  int n = 0;
  for (const auto& t : runner->All()) {
    if (t->dead || t->target.get() != &target) continue;
    ++n;
    if (complete) {
      TweenRunner::Finish(*t);
    } else {
      t->dead = true;
    }
  }
  return n;
}

int Tweens::Count(Node& target) {
  TweenRunner* runner = TweenRunner::Instance();
  if (!runner) return 0;
  int n = 0;
  for (const auto& t : runner->All())
    n += !t->dead && t->target.get() == &target;
  return n;
}

}  // namespace engine

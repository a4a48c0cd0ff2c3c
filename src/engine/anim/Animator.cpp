/*
 * Plays animation clips as a state machine driven by named parameters. Each LateUpdate calls
 * Advance, which takes at most one transition, moves the clock, poses the nodes and then fires the
 * events the clock has passed. The current state is an index into states_, and time_ is its clock
 * in clip seconds, which keeps growing past the clip's end and is wrapped or clamped only where it
 * is used. Play and re-enabling change the state outside that cycle and pose at once.
 */
#include "engine/anim/Animator.h"

#include <cmath>
#include <utility>

#include "engine/scene/Node.h"
#include "engine/scene/Time.h"

namespace engine {
namespace {

// Frame sums and key times are floats; an event or exit time this close to
// the clock counts as reached.
constexpr double kTimeSlack = 1e-5;
// A looping clip fires the events of at most this many passes per frame.
constexpr int kMaxPassesPerFrame = 64;

// currentStateName returns a reference, so the answer for no state has to be an object that
// outlives the call.
const std::string kNoState;

}  // namespace

// All kinds of parameter are stored as ints with a type beside them. Setters ignore an unknown
// name or a different type, and getters then answer false or 0.
void Animator::AddTrigger(const std::string& name) {
  parameters_[name] = {ParameterType::Trigger, 0, 0};
}

void Animator::AddBool(const std::string& name, bool defaultValue) {
  parameters_[name] = {ParameterType::Bool, defaultValue ? 1 : 0, defaultValue ? 1 : 0};
}

void Animator::AddInt(const std::string& name, int defaultValue) {
  parameters_[name] = {ParameterType::Int, defaultValue, defaultValue};
}

// A known name gets its clip and speed replaced in place, so indices, and with them current_, stay
// valid. The first state added becomes the entry unless one was named before.
void Animator::AddState(const std::string& name, AnimationClipPtr clip, float speed) {
  for (State& s : states_) {
    if (s.name == name) {
      s.clip = std::move(clip);
      s.speed = speed;
      return;
    }
  }
  states_.push_back({name, std::move(clip), speed});
  if (entry_.empty()) entry_ = name;
  // Built after it was enabled (outside a template): starts in its entry.
  if (current_ < 0 && wasEnabled_ && name == entry_) Enter(states_.back(), 0);
}

// Only the name is stored, so the state may be added later; a running state is not interrupted.
void Animator::SetEntryState(const std::string& name) {
  entry_ = name;
}

void Animator::AddTransition(Transition transition) {
  transitions_.push_back(std::move(transition));
}

// The trigger stays set until a transition that names it in its conditions is taken, or until it
// is reset.
void Animator::SetTrigger(const std::string& name) {
  auto it = parameters_.find(name);
  if (it != parameters_.end() && it->second.type == ParameterType::Trigger) it->second.value = 1;
}

void Animator::ResetTrigger(const std::string& name) {
  auto it = parameters_.find(name);
  if (it != parameters_.end() && it->second.type == ParameterType::Trigger) it->second.value = 0;
}

bool Animator::GetTrigger(const std::string& name) const {
  auto it = parameters_.find(name);
  return it != parameters_.end() && it->second.type == ParameterType::Trigger &&
         it->second.value != 0;
}

void Animator::SetBool(const std::string& name, bool value) {
  auto it = parameters_.find(name);
  if (it != parameters_.end() && it->second.type == ParameterType::Bool)
    it->second.value = value ? 1 : 0;
}

bool Animator::GetBool(const std::string& name) const {
  auto it = parameters_.find(name);
  return it != parameters_.end() && it->second.type == ParameterType::Bool && it->second.value != 0;
}

void Animator::SetInteger(const std::string& name, int value) {
  auto it = parameters_.find(name);
  if (it != parameters_.end() && it->second.type == ParameterType::Int) it->second.value = value;
}

int Animator::GetInteger(const std::string& name) const {
  auto it = parameters_.find(name);
  return it != parameters_.end() && it->second.type == ParameterType::Int ? it->second.value : 0;
}

const Animator::State* Animator::Current() const {
  return current_ >= 0 && current_ < static_cast<int>(states_.size()) ? &states_[current_]
                                                                      : nullptr;
}

const Animator::State* Animator::Find(std::string_view name) const {
  for (const State& s : states_) {
    if (s.name == name) return &s;
  }
  return nullptr;
}

const std::string& Animator::currentStateName() const {
  const State* s = Current();
  return s ? s->name : kNoState;
}

int Animator::currentStateHash() const {
  const State* s = Current();
  return s ? StringToHash(s->name) : 0;
}

int Animator::StringToHash(std::string_view name) {
  std::uint32_t h = 2166136261u;  // FNV-1a
  // Read as unsigned, so bytes above 127 hash alike whether or not the platform's char is signed.
  for (unsigned char c : name) {
    h ^= c;
    h *= 16777619u;
  }
  return static_cast<int>(h);
}

// Counts passes without wrapping: 2.5 on a looping clip is halfway through the third pass. A state
// with no clip or an empty one counts as finished and gives 1, so transitions with exit times up
// to 1 need not wait.
float Animator::normalizedTime() const {
  const State* s = Current();
  if (!s) return 0;
  float length = s->clip ? s->clip->length() : 0;
  if (length <= 0) return 1;
  return static_cast<float>(time_ / length);
}

// The state must be an element of states_, since its index is worked out from its address.
// Starting at time 0 marks events at 0 as still due; starting later leaves out those up to that
// point.
void Animator::Enter(const State& state, double time) {
  current_ = static_cast<int>(&state - states_.data());
  time_ = time;
  eventsFromStart_ = time <= 0;
}

void Animator::EnterEntry() {
  current_ = -1;
  const State* entry = Find(entry_);
  // An unknown entry name falls back to the first state; with no states at all, current_ stays -1.
  if (!entry && !states_.empty()) entry = &states_.front();
  if (entry) Enter(*entry, 0);
}

void Animator::ResetToEntry() {
  for (auto& [name, p] : parameters_)
    p.value = p.defaultValue;
  EnterEntry();
}

// The start is a fraction of the clip: 0.5 of a 2 s clip begins at 1 s. An unknown state changes
// nothing and returns false. Events wait for the next Advance.
bool Animator::Play(const std::string& state, float normalizedTime) {
  const State* s = Find(state);
  if (!s) return false;
  float length = s->clip ? s->clip->length() : 0;
  Enter(*s, std::max(0.0f, normalizedTime) * static_cast<double>(length));
  Pose();
  return true;
}

// Every condition must hold, and an unknown parameter fails. With no conditions and a negative
// exit time, the transition is open at once.
bool Animator::ConditionsHold(const Transition& t) const {
  for (const Condition& c : t.conditions) {
    auto it = parameters_.find(c.parameter);
    if (it == parameters_.end()) return false;
    int v = it->second.value;
    bool ok = false;
    switch (c.mode) {
      case ConditionMode::If:
        ok = v != 0;
        break;
      case ConditionMode::IfNot:
        ok = v == 0;
        break;
      case ConditionMode::Equals:
        ok = v == c.threshold;
        break;
      case ConditionMode::NotEqual:
        ok = v != c.threshold;
        break;
      case ConditionMode::Greater:
        ok = v > c.threshold;
        break;
      case ConditionMode::Less:
        ok = v < c.threshold;
        break;
    }
    if (!ok) return false;
  }
  if (t.exitTime >= 0) {
    double n = normalizedTime();
    const State* s = Current();
    bool looping = s && s->clip && s->clip->loop();
    // With an exit time of 0.8, position 2.3 is compared as 0.3 and waits, while 2.9 passes. Exit
    // times of 1 or more count whole passes, so 2 waits for two of them.
    if (looping && t.exitTime < 1 && n >= 1) {
      // On a looping clip an exit time below 1 comes round on every pass:
      // the rest of each pass from that point on.
      n -= std::floor(n);
    }
    if (n + kTimeSlack < t.exitTime) return false;
  }
  return true;
}

// Transitions with an empty from apply in any state and are tried before those of the current
// state. Within each group the first added that fits wins.
bool Animator::TryTransition() {
  const State* cur = Current();
  auto fire = [this](const Transition& t) {
    // Looked up before any trigger is cleared, so a transition to an unknown state uses up nothing
    // and the search goes on.
    const State* target = Find(t.to);
    if (!target) return false;
    for (const Condition& c : t.conditions) {
      auto it = parameters_.find(c.parameter);
      if (it != parameters_.end() && it->second.type == ParameterType::Trigger)
        it->second.value = 0;
    }
    Enter(*target, 0);
    return true;
  };
  for (const Transition& t : transitions_) {
    if (!t.from.empty()) continue;
    // Otherwise a condition that stays true, such as a bool, would restart the target state on
    // every frame.
    if (cur && t.to == cur->name && !t.canTransitionToSelf) continue;
    if (ConditionsHold(t) && fire(t)) return true;
  }
  if (!cur) return false;
  for (const Transition& t : transitions_) {
    if (t.from != cur->name) continue;
    if (ConditionsHold(t) && fire(t)) return true;
  }
  return false;
}

void Animator::Fire(const std::string& name) {
  if (auto it = handlers_.find(name); it != handlers_.end() && it->second) {
    auto handler = it->second;  // the handler may replace itself
    handler();
  }
  if (listener_) {
    auto listener = listener_;
    listener(name);
  }
}

void Animator::FireEvents(double from, double to) {
  const State* s = Current();
  if (!s || !s->clip || s->clip->events().empty()) {
    eventsFromStart_ = false;
    return;
  }
  const AnimationClipPtr clip = s->clip;  // kept alive while handlers run
  const int state = current_;
  const double start = time_;
  Ref<Component> self(this);
  // A handler may destroy this animator, switch state or restart the clip. The events left over
  // then belong to a playback that has ended and are dropped.
  auto stillHere = [&] { return self && current_ == state && time_ == start; };
  double length = clip->length();
  bool inclusive = eventsFromStart_;
  // Cleared before any handler runs, so a handler that enters a state can set it again for the
  // next frame.
  eventsFromStart_ = false;

  // Takes events after lo up to and including hi, so one on a frame border fires once: an event at
  // 0.1 belongs to the frame 0 to 0.1, not to 0.1 to 0.2. loInclusive adds those at lo itself.
  auto window = [&](double lo, double hi, bool loInclusive) {
    for (const auto& e : clip->events()) {
      double t = e.time;
      bool after = loInclusive ? t + kTimeSlack >= lo : t > lo + kTimeSlack;
      if (!after || t > hi + kTimeSlack) continue;
      Fire(e.name);
      if (!stillHere()) return false;
    }
    return true;
  };

  if (!clip->loop() || length <= 0) {
    window(from, to, inclusive);
    return;
  }
  // Splits the step into passes. For a clip of 1 s going from 0.8 to 2.3, c runs from 0 to 2 and
  // the windows are 0.8 to 1, 0 to 1 and 0 to 0.3.
  auto c0 = static_cast<long long>(std::floor((from + kTimeSlack) / length));
  auto c1 = static_cast<long long>(std::floor((to + kTimeSlack) / length));
  if (c1 - c0 > kMaxPassesPerFrame) c0 = c1 - kMaxPassesPerFrame;
  for (long long c = c0; c <= c1; ++c) {
    double base = static_cast<double>(c) * length;
    double lo = c == c0 ? from - base : 0;
    double hi = c == c1 ? to - base : length;
    // A pass that began exactly at the end of the last one owns time 0; the
    // end of the previous pass owns the clip's last instant.
    if (!window(lo, hi, c == c0 ? inclusive : true)) return;
  }
}

// Wraps or clamps a copy of the clock: at 2.5 s a looping 1 s clip shows 0.5, and one that does
// not loop holds its end. time_ itself stays whole for exit times and events.
void Animator::Pose() {
  const State* s = Current();
  if (!s || !s->clip) return;
  double length = s->clip->length();
  double t = time_;
  if (length > 0) {
    if (s->clip->loop()) {
      t = std::fmod(t, length);
    } else if (t > length) {
      t = length;
    }
  } else {
    t = 0;
  }
  // This copy keeps the clip alive if code run by the sampling replaces it in the state.
  const AnimationClipPtr clip = s->clip;
  clip->Sample(node(), static_cast<float>(t));
}

void Animator::Advance(float seconds) {
  if (!Current()) EnterEntry();
  if (!Current()) return;
  // Comes first so that a new state already receives this frame's seconds. from has to be read
  // afterwards, because Enter resets time_.
  TryTransition();
  const State* s = Current();
  double from = time_;
  time_ += static_cast<double>(seconds) * s->speed;
  Ref<Component> self(this);
  // The nodes are posed before the events fire, so handlers see them as they are at the new time.
  Pose();
  // Posing can switch nodes off and run code that destroys this animator; its members must not be
  // touched after that.
  if (!self) return;
  FireEvents(from, time_);
}

void Animator::OnEnable() {
  if (!wasEnabled_) {
    // The first time: parameters set while it was being built stay.
    wasEnabled_ = true;
    if (!Current()) EnterEntry();
  } else if (!keepStateOnDisable_) {
    ResetToEntry();
  }
  // Posing here spares the nodes from showing their old look until the next LateUpdate.
  Pose();
}

// Nothing is reset on disabling; OnEnable does that, unless keepStateOnDisable_ is set.
void Animator::OnDisable() {}

void Animator::LateUpdate() {
  Advance(Time::deltaTime());
}

// One handler per name: a second call replaces the first, and an empty function silences the name.
void Animator::OnEvent(const std::string& name, std::function<void()> handler) {
  handlers_[name] = std::move(handler);
}

void Animator::SetEventListener(std::function<void(const std::string&)> listener) {
  listener_ = std::move(listener);
}

}  // namespace engine

#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/scene/Component.h"

namespace engine {

// A state machine of clips on a node. States each play a clip at a speed;
// transitions switch at once (no blending) from one state, or from any state,
// when their conditions on the parameters hold and, when they have one, their
// exit time has been reached. Named clip events reach the handlers set with
// OnEvent. The animator advances in LateUpdate, after every Update of the
// frame, so parameters set during Update take effect in the same frame.
//
// When its node is enabled again after being disabled, the animator starts
// over from its entry state with the parameters at their defaults, unless
// SetKeepStateOnDisable(true) asks it to carry on where it stopped.
class Animator : public Component {
 public:
  enum class ParameterType { Trigger, Bool, Int };

  enum class ConditionMode {
    If,        // trigger set, or bool true
    IfNot,     // bool false
    Equals,    // int == threshold
    NotEqual,  // int != threshold
    Greater,   // int > threshold
    Less,      // int < threshold
  };

  struct Condition {
    std::string parameter;
    ConditionMode mode = ConditionMode::If;
    int threshold = 0;
  };

  struct Transition {
    // Leaving state; empty for a transition from any state.
    std::string from;
    std::string to;
    std::vector<Condition> conditions;
    // Normalised time of the leaving state (1 = one play of its clip) from
    // which the transition may fire; negative for none. Below 1 on a looping
    // clip it holds from that point of every pass to the pass's end.
    float exitTime = -1;
    // Whether a transition from any state may re-enter the state it is in.
    bool canTransitionToSelf = false;
  };

  Animator() = default;

  // --- building (usually in a template)
  void AddTrigger(const std::string& name);
  void AddBool(const std::string& name, bool defaultValue = false);
  void AddInt(const std::string& name, int defaultValue = 0);
  // The first state added is the entry state unless SetEntryState says
  // otherwise. A state without a clip just waits.
  void AddState(const std::string& name, AnimationClipPtr clip, float speed = 1);
  void SetEntryState(const std::string& name);
  void AddTransition(Transition transition);

  // --- parameters (unknown names are ignored; reads give false or 0)
  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  bool GetTrigger(const std::string& name) const;
  void SetBool(const std::string& name, bool value);
  bool GetBool(const std::string& name) const;
  void SetInteger(const std::string& name, int value);
  int GetInteger(const std::string& name) const;

  // --- states
  // Switches to the state at once, from `normalizedTime` (0 = its start), and
  // poses the nodes there. False when there is no such state.
  bool Play(const std::string& state, float normalizedTime = 0);
  const std::string& currentStateName() const;
  bool IsInState(std::string_view state) const { return currentStateName() == state; }
  // Hash of the current state's name (StringToHash), 0 when none.
  int currentStateHash() const;
  // Time in the current state over its clip's length: 1 after one play.
  float normalizedTime() const;
  static int StringToHash(std::string_view name);

  // --- behaviour
  void SetKeepStateOnDisable(bool keep) { keepStateOnDisable_ = keep; }
  bool keepStateOnDisable() const { return keepStateOnDisable_; }

  // --- events
  // The handler runs every time an event of that name fires; one handler per
  // name (a later one replaces it). A handler that can outlive what it talks
  // to holds a Ref.
  void OnEvent(const std::string& name, std::function<void()> handler);
  // Runs for every event, after its named handler.
  void SetEventListener(std::function<void(const std::string&)> listener);

  // Advances by `seconds` now (the frame loop calls it with the frame time).
  void Advance(float seconds);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  struct Parameter {
    ParameterType type;
    int defaultValue = 0;
    int value = 0;
  };
  struct State {
    std::string name;
    AnimationClipPtr clip;
    float speed = 1;
  };

  const State* Current() const;
  const State* Find(std::string_view name) const;
  void Enter(const State& state, double time);
  void EnterEntry();
  void ResetToEntry();
  bool ConditionsHold(const Transition& t) const;
  bool TryTransition();
  void FireEvents(double from, double to);
  void Fire(const std::string& name);
  void Pose();

  std::map<std::string, Parameter, std::less<>> parameters_;
  std::vector<State> states_;
  std::vector<Transition> transitions_;
  std::string entry_;
  std::map<std::string, std::function<void()>, std::less<>> handlers_;
  std::function<void(const std::string&)> listener_;

  int current_ = -1;             // index into states_
  double time_ = 0;              // seconds into the current state (before speed)
  bool eventsFromStart_ = true;  // events at time 0 are still due
  bool keepStateOnDisable_ = false;
  bool wasEnabled_ = false;
};

}  // namespace engine

/*
 * Exercises the animator as a state machine driven by stepped frames: parameters and exit times
 * choose transitions, the current clip's time advances, and clip events call handlers registered
 * by name. Expected frame numbers rest on a step of 1/60 s, so a 0.5 s clip takes 30 frames.
 * Further tests cover what disabling and enabling resets, and the curves and eases that clips are
 * built on.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "engine/scene/Time.h"
#include "support/HeadlessApp.h"

namespace {

using engine::AnimationClip;
using engine::Animator;
using engine::Ease;
using engine::Vector3;
using Mode = engine::Animator::ConditionMode;

// The clips have no tracks, so the state tests depend on length and looping alone.
std::shared_ptr<AnimationClip> Clip(std::string name, float length, bool loop = false) {
  return std::make_shared<AnimationClip>(std::move(name), length, loop);
}

// A pass mark as the panels use it: "hidden" -> "in" when shown, "in" ->
// "stay" at the end of its clip, any state -> "out" on the trigger "out",
// "out" -> "hidden" at the end of its clip.
class AnimatorTest : public support::HeadlessApp {
 protected:
  engine::Node& node = engine::SceneManager::CreateRoot("fx_pass");
  Animator& animator = node.AddComponent<Animator>();

  void SetUp() override {
    animator.AddTrigger("out");
    animator.AddBool("show");
    animator.AddInt("boxType");
    // The first state added is the entry state: the animator is in it before any frame runs and
    // returns to it when enabled again. Moving this line changes the start of most tests below.
    animator.AddState("hidden", Clip("hidden", 0.1f, true));
    animator.AddState("in", Clip("in", 0.5f));
    animator.AddState("stay", Clip("stay", 1.0f, true));
    animator.AddState("out", Clip("out", 0.25f));
    animator.AddState("gold", Clip("gold", 1.0f));
    animator.AddTransition({"hidden", "in", {{"show", Mode::If}}});
    // With no conditions, the exit time alone decides. It is a fraction of the clip, so 1.0 means
    // its end, after 0.5 s for "in".
    animator.AddTransition({"in", "stay", {}, 1.0f});
    // An empty source name stands for any state.
    animator.AddTransition({"", "out", {{"out", Mode::If}}});
    animator.AddTransition({"out", "hidden", {}, 1.0f});
    animator.AddTransition({"hidden", "gold", {{"boxType", Mode::Equals, 2}}});
  }
};

TEST_F(AnimatorTest, BoolsAndTriggersDriveTransitions) {
  frames.Step(3);
  EXPECT_EQ(animator.currentStateName(), "hidden");

  animator.SetBool("show", true);
  frames.Step();
  EXPECT_EQ(animator.currentStateName(), "in");

  animator.SetTrigger("out");
  frames.Step();
  EXPECT_EQ(animator.currentStateName(), "out");
  EXPECT_FALSE(animator.GetTrigger("out")) << "a transition consumes its trigger";

  // A trigger cleared before the frame runs does nothing.
  frames.Step(20);
  // The 20 frames outlast the 15 of "out", so it has fallen back to "hidden" and, with "show"
  // still true, moved on to "in".
  animator.SetTrigger("out");
  animator.ResetTrigger("out");
  frames.Step();
  EXPECT_NE(animator.currentStateName(), "out");

  // Ints compare against their thresholds.
  animator.SetBool("show", false);
  // "show" had to be cleared first, or the next frame would take "hidden" to "in" before the
  // integer could be tested.
  animator.Play("hidden");
  animator.SetInteger("boxType", 1);
  frames.Step();
  EXPECT_EQ(animator.currentStateName(), "hidden");
  animator.SetInteger("boxType", 2);
  frames.Step();
  EXPECT_EQ(animator.currentStateName(), "gold");

  // Unknown parameters are ignored and read as unset.
  animator.SetTrigger("nothing");
  animator.SetBool("out", true);  // a trigger is not a bool
  EXPECT_FALSE(animator.GetBool("nothing"));
  EXPECT_FALSE(animator.GetTrigger("out"));
}

TEST_F(AnimatorTest, AnyStateTransitionDoesNotReenterItsTarget) {
  // Play enters the state without using the trigger, so the trigger set next is still pending when
  // the frame looks for a transition.
  animator.Play("out");
  animator.SetTrigger("out");
  frames.Step();
  // The trigger was not used: "out" is not left for "out" again.
  EXPECT_TRUE(animator.GetTrigger("out"));
  EXPECT_EQ(animator.currentStateName(), "out");
}

TEST_F(AnimatorTest, ExitTimeSwitchesOnTheFrameAfterTheClipEnds) {
  animator.Play("in");  // 0.5 s: 30 frames
  frames.Step(30);
  EXPECT_EQ(animator.currentStateName(), "in");
  // The clip is at its end but the state has not changed, because transitions are tested against
  // the time the previous frame left. The switch therefore needs one more step.
  EXPECT_NEAR(animator.normalizedTime(), 1.0f, 1e-4f);
  frames.Step();
  EXPECT_EQ(animator.currentStateName(), "stay");

  // "out" lasts 0.25 s (15 frames, the first of them the frame it is
  // entered on) and falls back to "hidden" by itself.
  animator.SetTrigger("out");
  frames.Step(15);
  EXPECT_EQ(animator.currentStateName(), "out");
  frames.Step();
  EXPECT_EQ(animator.currentStateName(), "hidden");
}

TEST_F(AnimatorTest, ExitTimeOnALoopComesRoundEveryPass) {
  // "stay" loops once a second; leave it for "gold" on a bool, but only in
  // the last quarter of a pass.
  animator.AddBool("leave");
  animator.AddTransition({"stay", "gold", {{"leave", Mode::If}}, 0.75f});
  animator.Play("stay");
  // 80 frames are 1.33 passes. If the exit time were compared with the total instead of the
  // position within the pass, 1.33 would already exceed 0.75 and the switch would follow at once.
  frames.Step(80);  // 0.33 into the second pass
  animator.SetBool("leave", true);
  // Frame 100 is at 1.67 s, and 0.67 of a pass is still short of 0.75.
  frames.Step(20);
  EXPECT_EQ(animator.currentStateName(), "stay");
  frames.Step(26);  // the second pass reached 0.75 at 1.75 s
  EXPECT_EQ(animator.currentStateName(), "gold");
}

TEST_F(AnimatorTest, CurrentStateQueries) {
  EXPECT_TRUE(animator.IsInState("hidden"));
  EXPECT_EQ(animator.currentStateHash(), Animator::StringToHash("hidden"));
  EXPECT_NE(Animator::StringToHash("hidden"), Animator::StringToHash("in"));

  // The second argument is a starting point as a fraction of the clip. Each 30 frames then add
  // 0.5, as "stay" lasts 1 s.
  EXPECT_TRUE(animator.Play("stay", 0.5f));
  EXPECT_TRUE(animator.IsInState("stay"));
  EXPECT_NEAR(animator.normalizedTime(), 0.5f, 1e-6f);
  frames.Step(30);
  EXPECT_NEAR(animator.normalizedTime(), 1.0f, 1e-4f);  // grows past 1 while looping
  frames.Step(30);
  EXPECT_NEAR(animator.normalizedTime(), 1.5f, 1e-4f);

  // A failed Play returns false and leaves the current state running.
  EXPECT_FALSE(animator.Play("missing"));
  EXPECT_TRUE(animator.IsInState("stay"));
}

TEST_F(AnimatorTest, EnablingAgainRestartsFromTheEntryState) {
  animator.SetBool("show", true);
  frames.Step(10);
  ASSERT_EQ(animator.currentStateName(), "in");

  node.SetActive(false);
  frames.Step(5);
  EXPECT_EQ(animator.currentStateName(), "in") << "nothing runs while hidden";
  node.SetActive(true);
  // No frame has run since SetActive, so the reset happens during enabling itself.
  EXPECT_EQ(animator.currentStateName(), "hidden");
  EXPECT_FALSE(animator.GetBool("show")) << "parameters are back at their defaults";

  // The same with the component's own flag.
  animator.Play("stay");
  animator.SetEnabled(false);
  animator.SetEnabled(true);
  EXPECT_EQ(animator.currentStateName(), "hidden");
}

// Enabling normally puts parameters back to their defaults. This guards the exception: a value set
// while a template is being built must hold when the instance is first enabled.
TEST(AnimatorBuild, ParametersSetWhileBuildingSurviveTheFirstEnable) {
  // The driver refers to the app, so the app must be declared first.
  engine::App app{engine::AppOptions{}};
  engine::FrameDriver frames{app};
  engine::Template<Animator> card{
      "PelmanismItem", [](engine::Node& root) -> Animator& {
        auto& a = root.AddComponent<Animator>();
        a.AddBool("isNew", true);
        a.AddState("card_stay", Clip("card_stay", 1));
        a.AddState("card_open_new", Clip("card_open_new", 1));
        a.AddTransition({"card_stay", "card_open_new", {{"isNew", Mode::If}}});
        // The value differs from the default of true on purpose. If enabling restored the default,
        // the transition would fire and "card_open_new" would be entered within the three frames
        // below.
        a.SetBool("isNew", false);
        return a;
      }};
  Animator& a = engine::Instantiate(card);
  EXPECT_FALSE(a.GetBool("isNew"));
  frames.Step(3);
  EXPECT_TRUE(a.IsInState("card_stay"));
}

TEST_F(AnimatorTest, KeepStateCarriesOnWhereItStopped) {
  animator.SetKeepStateOnDisable(true);
  animator.SetBool("show", true);
  frames.Step(10);  // "in" since frame 1, 9 frames into it
  ASSERT_EQ(animator.currentStateName(), "in");
  float before = animator.normalizedTime();

  node.SetActive(false);
  // 100 frames are over three times the length of "in", so time passing while inactive would show
  // up as a larger time or another state.
  frames.Step(100);
  node.SetActive(true);
  EXPECT_EQ(animator.currentStateName(), "in");
  EXPECT_FLOAT_EQ(animator.normalizedTime(), before);
  EXPECT_TRUE(animator.GetBool("show"));
  frames.Step();
  EXPECT_GT(animator.normalizedTime(), before);
}

class AnimatorEvents : public support::HeadlessApp {
 protected:
  engine::Node& node = engine::SceneManager::CreateRoot("effect");
  Animator& animator = node.AddComponent<Animator>();
  std::vector<std::pair<std::string, int>> fired;  // event, frame

  // The name is captured by value because the handler runs in later frames, when the parameter is
  // gone.
  void Record(const std::string& name) {
    animator.OnEvent(name, [this, name] { fired.emplace_back(name, engine::Time::frameCount()); });
  }
};

TEST_F(AnimatorEvents, FireOnTheFrameTheirTimeIsReached) {
  auto clip = Clip("fx_lottery", 0.5f);
  clip->Event(0, "Begin").Event(0.25f, "OnPlayVoice").Event(0.5f, "OnEnableTapEffect");
  animator.AddState("fx_lottery", clip);
  // Handlers may be added after the state, since events fire while frames run. That is why even
  // the event at time 0 arrives on frame 1.
  for (const char* e : {"Begin", "OnPlayVoice", "OnEnableTapEffect"})
    Record(e);

  // Twice the clip's length, to show that a clip without looping does not fire again while it
  // rests at its end.
  frames.Step(60);
  // 1/60 s frames: 0.25 s is reached on frame 15 and 0.5 s on frame 30.
  std::vector<std::pair<std::string, int>> want{
      {"Begin", 1}, {"OnPlayVoice", 15}, {"OnEnableTapEffect", 30}};
  EXPECT_EQ(fired, want);
}

TEST_F(AnimatorEvents, LoopingClipsFireOncePerPass) {
  auto clip = Clip("cyalume", 0.5f, true);
  // "end" lies exactly on the loop point and must not be lost or doubled when time wraps. With 30
  // frames a pass, it falls on 30, 60 and 90, and "swing" on 6, 36 and 66.
  clip->Event(0.1f, "swing").Event(0.5f, "end");
  animator.AddState("cyalume", clip);
  Record("swing");
  Record("end");
  frames.Step(90);
  std::vector<std::pair<std::string, int>> want{{"swing", 6}, {"end", 30},   {"swing", 36},
                                                {"end", 60},  {"swing", 66}, {"end", 90}};
  EXPECT_EQ(fired, want);
}

TEST_F(AnimatorEvents, PlayRestartsAndAHandlerMayLeaveTheState) {
  auto open = Clip("hl_card_open", 0.2f);
  // Both events share one time. The handler of the first leaves the state, which must drop the
  // second although it was due on the same frame.
  open->Event(0.2f, "OpenedCard").Event(0.2f, "NeverAfterLeaving");
  animator.AddState("idle", Clip("idle", 1.0f, true));
  animator.AddState("hl_card_open", open);
  animator.OnEvent("OpenedCard", [this] {
    fired.emplace_back("OpenedCard", engine::Time::frameCount());
    animator.Play("idle");
  });
  Record("NeverAfterLeaving");

  // Five frames in "idle" show that Play restarts the clip's time: the event comes 0.2 s, or 12
  // frames, after Play, on frame 17.
  frames.Step(5);
  animator.Play("hl_card_open");
  frames.Step(20);
  ASSERT_EQ(fired.size(), 1u);
  EXPECT_EQ(fired[0], (std::pair<std::string, int>{"OpenedCard", 5 + 12}));
  EXPECT_TRUE(animator.IsInState("idle"));

  // A handler that destroys the animator's node ends the frame's events.
  animator.OnEvent("OpenedCard", [this] { node.DestroyImmediate(); });
  animator.Play("hl_card_open");
  frames.Step(20);
  EXPECT_EQ(fired.size(), 1u);
}

TEST(AnimationClip, CurvesInterpolateEaseAndStep) {
  engine::Curve<float> linear{{{0, 0.0f}, {1, 10.0f}}};
  // Times outside the keys are clamped to the first or last value, not extrapolated.
  EXPECT_FLOAT_EQ(linear.Sample(-1), 0);
  EXPECT_FLOAT_EQ(linear.Sample(0.25f), 2.5f);
  EXPECT_FLOAT_EQ(linear.Sample(2), 10);

  engine::Curve<float> eased{{{0, 0.0f}, {1, 10.0f, Ease::InQuad}, {2, 0.0f, Ease::OutQuad}}};
  EXPECT_FLOAT_EQ(eased.Sample(0.5f), 2.5f);
  // OutQuad at half is 0.75, so the fall from 10 to 0 has covered 7.5 and stands at 2.5.
  EXPECT_FLOAT_EQ(eased.Sample(1.5f), 10 - 10 * 0.75f);

  // Bools switch exactly at a key's time and hold until the next, including the last key at 1.
  engine::Curve<bool> flag{{{0, false}, {0.5f, true}, {1, false}}};
  EXPECT_FALSE(flag.Sample(0.49f));
  EXPECT_TRUE(flag.Sample(0.5f));
  EXPECT_TRUE(flag.Sample(0.99f));
  EXPECT_FALSE(flag.Sample(1));
}

TEST(Ease, EndsMeetAndShapesDiffer) {
  for (Ease e :
       {Ease::Linear, Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, Ease::InCubic, Ease::OutCubic,
        Ease::InOutCubic, Ease::InSine, Ease::OutSine, Ease::InOutSine, Ease::OutBack}) {
    EXPECT_NEAR(engine::Evaluate(e, 0), 0, 1e-6f);
    EXPECT_NEAR(engine::Evaluate(e, 1), 1, 1e-6f);
  }
  EXPECT_LT(engine::Evaluate(Ease::InQuad, 0.5f), 0.5f);
  EXPECT_GT(engine::Evaluate(Ease::OutQuad, 0.5f), 0.5f);
  EXPECT_GT(engine::Evaluate(Ease::OutBack, 0.8f), 1.0f);  // overshoots
  // Step keeps the starting value until the end, which is how a curve holds a key.
  EXPECT_EQ(engine::Evaluate(Ease::Step, 0.99f), 0.0f);
}

}  // namespace

/*
 * Checks coroutines that components run across frames. StartRoutine runs the body at once up to
 * its first wait, and later frames resume it when that wait is over; most tests record
 * Time::frameCount() at the steps and compare the numbers. A routine ends by finishing, by an
 * exception or by being stopped, and a stop can come through its handle, its component or its
 * node. Under the fixture a frame lasts a sixtieth of a second, so half a second is 30 frames.
 */
#include <gtest/gtest.h>

#include "engine/scene/Node.h"
#include "engine/scene/Routine.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Time.h"
#include "support/HeadlessApp.h"

namespace {

using engine::Node;
using engine::Routine;
using engine::SceneManager;
using engine::Time;

// Starts `make()` in Start and records the frame each step of it ran in.
struct Runner : engine::Component {
  std::vector<int> marks;
  Routine kept;
  Routine Sequence(float seconds) {
    marks.push_back(Time::frameCount());
    co_await engine::Wait{seconds};
    marks.push_back(Time::frameCount());
  }
  // Endless, with one mark for each time it is resumed, so the marks show exactly in which frames
  // the routine was running.
  Routine Ticks() {
    for (;;) {
      marks.push_back(Time::frameCount());
      co_await engine::NextFrame{};
    }
  }
};

class RoutineTest : public support::HeadlessApp {
 protected:
  Runner& MakeRunner(const char* name = "runner") {
    return SceneManager::CreateRoot(name).AddComponent<Runner>();
  }
};

TEST_F(RoutineTest, WaitResumesOnTheFrameItsTimeIsReached) {
  struct HalfSecond : Runner {
    void Start() override { StartRoutine(Sequence(0.5f)); }
  };
  auto& r = SceneManager::CreateRoot("r").AddComponent<HalfSecond>();
  // Start runs in frame 1 and 0.5 s is 30 frames, so the wait is still open after frame 30 and
  // ends in frame 31.
  frames.Step(30);
  EXPECT_EQ(r.marks, (std::vector<int>{1}));
  frames.Step();
  EXPECT_EQ(r.marks, (std::vector<int>{1, 31}));
  EXPECT_EQ(r.runningRoutineCount(), 0u);
}

TEST_F(RoutineTest, WaitTableAtSixtyFramesASecond) {
  struct Case {
    float seconds;
    int frame;  // started in frame 1
  };
  for (Case c : {Case{0.0f, 2}, Case{1.0f / 60, 2}, Case{0.1f, 7}, Case{1.0f, 61}}) {
    Runner& r = MakeRunner();
    frames.Step();
    r.StartRoutine(r.Sequence(c.seconds));
    int started = Time::frameCount();
    frames.StepUntil([&] { return r.marks.size() == 2; }, 200);
    ASSERT_EQ(r.marks.size(), 2u) << c.seconds;
    // The starting frame counts as 1: 0.1 s is six frames, which gives 6 + 1 = 7. A zero wait
    // still gives up the current frame, hence 2.
    EXPECT_EQ(r.marks[1] - started + 1, c.frame) << c.seconds;
    r.node().DestroyImmediate();
  }
}

TEST_F(RoutineTest, ScaledWaitsFollowTimeScaleUnscaledDoNot) {
  struct Both : engine::Component {
    int scaledAt = 0;
    int unscaledAt = 0;
    Routine Scaled() {
      co_await engine::Wait{0.5f};
      scaledAt = Time::frameCount();
    }
    Routine Unscaled() {
      co_await engine::WaitUnscaled{0.5f};
      unscaledAt = Time::frameCount();
    }
  };
  auto& b = SceneManager::CreateRoot("b").AddComponent<Both>();
  Time::SetTimeScale(0.5f);
  b.StartRoutine(b.Scaled());
  b.StartRoutine(b.Unscaled());
  // Both routines begin in frame 0. Unscaled time gains 1/60 s a frame and reaches 0.5 s in frame
  // 30; at half scale a frame adds 1/120 s, which takes 60.
  frames.Step(61);
  EXPECT_EQ(b.unscaledAt, 30);
  EXPECT_EQ(b.scaledAt, 60);
}

TEST_F(RoutineTest, WaitUntilAndWaitingOnAnotherRoutine) {
  struct Chain : engine::Component {
    bool gate = false;
    std::vector<std::string> log;
    Routine Inner() {
      log.push_back("inner begins");
      co_await engine::WaitUntil{[this] { return gate; }};
      log.push_back("inner ends");
    }
    Routine Outer() {
      log.push_back("outer begins");
      // Awaiting a routine starts it within the same call, so both opening entries are there
      // before a frame has run. When the inner one ends, the outer goes on in that same frame,
      // here frame 6.
      co_await Inner();
      log.push_back("outer ends " + std::to_string(Time::frameCount()));
    }
  };
  auto& c = SceneManager::CreateRoot("c").AddComponent<Chain>();
  c.StartRoutine(c.Outer());
  EXPECT_EQ(c.log, (std::vector<std::string>{"outer begins", "inner begins"}));
  frames.Step(5);
  EXPECT_EQ(c.log.size(), 2u);
  c.gate = true;
  frames.Step();
  EXPECT_EQ(c.log, (std::vector<std::string>{"outer begins", "inner begins", "inner ends",
                                             "outer ends 6"}));
}

TEST_F(RoutineTest, HidingTheNodeStopsRoutinesDisablingTheComponentDoesNot) {
  Runner& r = MakeRunner();
  r.StartRoutine(r.Ticks());
  frames.Step(2);
  EXPECT_EQ(r.marks, (std::vector<int>{0, 1, 2}));
  r.SetEnabled(false);
  frames.Step();
  EXPECT_EQ(r.marks.size(), 4u);
  // Frame 3 still added the fourth mark with the component disabled. Hiding the node ends the
  // routine, and showing the node again does not bring it back.
  r.node().SetActive(false);
  frames.Step(3);
  r.node().SetActive(true);
  frames.Step(3);
  EXPECT_EQ(r.marks.size(), 4u);
  EXPECT_EQ(r.runningRoutineCount(), 0u);
}

TEST_F(RoutineTest, HidingAnAncestorStopsRoutinesToo) {
  Node& parent = SceneManager::CreateRoot("parent");
  auto& r = parent.AddChild("child").AddComponent<Runner>();
  r.StartRoutine(r.Ticks());
  // No frame runs between hiding and showing, so the stop has to happen inside SetActive itself
  // and not in a later update.
  parent.SetActive(false);
  parent.SetActive(true);
  frames.Step(2);
  EXPECT_EQ(r.marks, (std::vector<int>{0}));
}

TEST_F(RoutineTest, DestroyingTheComponentStopsItsRoutinesAtTheEndOfTheFrame) {
  Runner& r = MakeRunner();
  // Kept outside the component, because the numbers are read after the component is destroyed.
  std::vector<int> marks;
  struct Watcher : engine::Component {
    std::vector<int>* marks;
    Routine Tick() {
      for (;;) {
        marks->push_back(Time::frameCount());
        co_await engine::NextFrame{};
      }
    }
  };
  auto& w = r.node().AddComponent<Watcher>();
  w.marks = &marks;
  w.StartRoutine(w.Tick());
  frames.Step();
  r.node().Destroy();
  frames.Step();  // still runs this frame, then goes
  frames.Step(3);
  EXPECT_EQ(marks, (std::vector<int>{0, 1, 2}));
}

TEST_F(RoutineTest, AStoppedKeptRoutineCanBeStartedAgain) {
  Runner& r = MakeRunner();
  // Calling the coroutine only creates it; its body does not run until StartRoutine.
  r.kept = r.Ticks();
  EXPECT_FALSE(r.kept.running());
  r.StartRoutine(r.kept);
  frames.Step(2);
  r.StopRoutine(r.kept);
  frames.Step(2);
  EXPECT_EQ(r.marks, (std::vector<int>{0, 1, 2}));
  r.StartRoutine(r.kept);  // carries on where it was
  EXPECT_EQ(r.marks, (std::vector<int>{0, 1, 2, 4}));
  r.node().SetActive(false);
  r.node().SetActive(true);
  // Hiding the node stopped the routine, but the kept handle still holds its place in the loop.
  // Starting it resumes it at once, which gives the second 4, and the next frame gives 5.
  r.StartRoutine(r.kept);
  frames.Step();
  EXPECT_EQ(r.marks, (std::vector<int>{0, 1, 2, 4, 4, 5}));
}

TEST_F(RoutineTest, StopAllRoutinesStopsEveryOne) {
  Runner& r = MakeRunner();
  r.StartRoutine(r.Ticks());
  r.StartRoutine(r.Sequence(0.1f));
  EXPECT_EQ(r.runningRoutineCount(), 2u);
  r.StopAllRoutines();
  // Ten frames outlast the 0.1 s wait, so a routine that survived would have left a third mark.
  frames.Step(10);
  EXPECT_EQ(r.marks, (std::vector<int>{0, 0}));
}

TEST_F(RoutineTest, DelayedCallRunsOnceAndCanBeCancelled) {
  Runner& r = MakeRunner();
  int fired = 0;
  int cancelled = 0;
  r.StartRoutine(engine::DelayedCall(1.0f, [&] { ++fired; }));
  Routine pending = r.StartRoutine(engine::DelayedCall(1.0f, [&] { ++cancelled; }));
  frames.Step(30);
  // Stopped halfway, at 0.5 s. The 60 frames that follow bring the total to 1.5 s, past the moment
  // when both calls were due.
  r.StopRoutine(pending);
  frames.Step(60);
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(cancelled, 0);
}

TEST_F(RoutineTest, StartOnAnInactiveNodeDoesNothing) {
  Runner& r = MakeRunner();
  r.node().SetActive(false);
  Routine t = r.StartRoutine(r.Ticks());
  EXPECT_FALSE(t.running());
  EXPECT_TRUE(r.marks.empty());
}

TEST_F(RoutineTest, AnExceptionEndsOnlyThatRoutine) {
  struct Faulty : engine::Component {
    int after = 0;
    Routine Boom() {
      co_await engine::NextFrame{};
      throw std::runtime_error("boom");
    }
    Routine Fine() {
      co_await engine::NextFrame{};
      co_await engine::NextFrame{};
      ++after;
    }
  };
  auto& f = SceneManager::CreateRoot("f").AddComponent<Faulty>();
  Routine boom = f.StartRoutine(f.Boom());
  f.StartRoutine(f.Fine());
  // Boom throws in frame 1 and Fine finishes in frame 2, so three frames cover both. A routine
  // ended by an exception counts as done.
  EXPECT_NO_THROW(frames.Step(3));
  EXPECT_TRUE(boom.done());
  EXPECT_EQ(f.after, 1);
}

TEST(TimeTest, FrameTimeIsCappedAndRealTimeIsNot) {
  engine::App app;
  // The App is driven directly here, so a frame can be as long as 2 s.
  app.Frame(2.0f);
  EXPECT_FLOAT_EQ(Time::deltaTime(), Time::kMaxDeltaTime);
  EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), Time::kMaxDeltaTime);
  EXPECT_DOUBLE_EQ(Time::realtimeSinceStartup(), 2.0);
  Time::SetTimeScale(0);
  app.Frame(0.1f);
  EXPECT_FLOAT_EQ(Time::deltaTime(), 0);
  // The first frame added the cap and the second added 0.1 s, although the time scale was already
  // 0.
  EXPECT_FLOAT_EQ(Time::unscaledTime(), Time::kMaxDeltaTime + 0.1f);
  EXPECT_EQ(Time::frameCount(), 2);
}

}  // namespace

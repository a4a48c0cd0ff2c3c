// The busy indicator on the fixed 1/60 s clock: when the mask, the spinner and
// the cancel button show, and what the cancel button does.

#include <gtest/gtest.h>

#include <cmath>

#include "ui/PopupFixture.h"

namespace {

// Shorthand for the state of the indicator's nodes, read by path as the player would see them.
// Alpha is read from the component, since an active spinner can still be transparent.
class IndicatorTest : public PopupFixture {
 protected:
  bool Mask() { return ui.IsActive("Canvas/Indicator/mask"); }
  bool Spinner() { return ui.IsActive("Canvas/Indicator/indicator"); }
  bool CancelButton() { return ui.IsActive("Canvas/Indicator/btnCancel"); }
  float SpinnerAlpha() { return indicator->indicator->color().a; }
  // Steps until the spinner shows; the number of frames it took.
  int FramesUntilSpinner(int max = 1000) {
    for (int k = 1; k <= max; ++k) {
      ui.Step();
      if (Spinner()) return k;
    }
    // No spinner within max frames; -1 can't be mistaken for a frame count, which starts at 1.
    return -1;
  }
};

TEST_F(IndicatorTest, ShowZeroFadesFromTheFirstFrame) {
  EXPECT_FALSE(Mask());
  Indicator::Show(0);
  EXPECT_EQ(FramesUntilSpinner(), 1);
  // Each fading frame covers a sixth of the remaining way to full alpha, so the first goes from 0
  // to 1/6.
  EXPECT_NEAR(SpinnerAlpha(), 1.0f / 6.0f, 1e-5f);
}

TEST_F(IndicatorTest, ShowOneSecondFadesFromFrameSixty) {
  Indicator::Show(1.0f);
  ui.Step();
  EXPECT_TRUE(Mask()) << "the transparent mask takes taps at once";
  EXPECT_FLOAT_EQ(indicator->mask->color().a, 0);
  // One frame was already stepped above, so 59 more make 60, which is 1 s at 1/60 s per frame.
  EXPECT_EQ(FramesUntilSpinner(), 59) << "frame 60 counted from the call";
}

TEST_F(IndicatorTest, SpinnerAlphaAfterKFadingFramesIsOneMinusFiveSixthsToTheK) {
  Indicator::Show(0);
  for (int k = 1; k <= 30; ++k) {
    ui.Step();
    // The part still missing shrinks by 5/6 per frame: after two frames it is 25/36, which leaves
    // an alpha of 11/36, about 0.306.
    EXPECT_NEAR(SpinnerAlpha(), 1.0 - std::pow(5.0 / 6.0, k), 1e-4) << "frame " << k;
  }
  // The mask fades at the same rate but towards 0.5, so after 30 frames it is at about 0.498.
  EXPECT_NEAR(indicator->mask->color().a, 0.5f * (1.0 - std::pow(5.0 / 6.0, 30)), 1e-4);
}

TEST_F(IndicatorTest, HideWithinTheDelayNeverShowsTheSpinner) {
  Indicator::Show(1.0f);
  for (int k = 0; k < 30; ++k) {
    ui.Step();
    EXPECT_FALSE(Spinner());
    EXPECT_TRUE(Mask());
  }
  Indicator::Hide();
  // These 120 frames run well past frame 60, where the spinner would have appeared without the
  // Hide.
  for (int k = 0; k < 120; ++k) {
    ui.Step();
    EXPECT_FALSE(Spinner());
    EXPECT_FALSE(Mask());
  }
}

TEST_F(IndicatorTest, ShowAgainMakesItTransparentAndRepeatsTheDelay) {
  Indicator::Show(0);
  ui.Step(60);
  EXPECT_GT(SpinnerAlpha(), 0.99f);
  Indicator::Show(0.5f);
  // 0.5 s is 30 frames: frames 1 to 29 stay transparent, and frame 30 is the first fading one.
  for (int k = 1; k < 30; ++k) {
    ui.Step();
    ASSERT_FLOAT_EQ(SpinnerAlpha(), 0) << "frame " << k;
    ASSERT_FLOAT_EQ(indicator->mask->color().a, 0) << "frame " << k;
  }
  ui.Step();
  EXPECT_NEAR(SpinnerAlpha(), 1.0f / 6.0f, 1e-5f) << "the fade starts again at frame 30";
}

TEST_F(IndicatorTest, CancelButtonShowsAtDelayPlusFiveSeconds) {
  int cancelled = 0;
  Indicator::ShowWithCancel(1.0f, [&] { ++cancelled; });
  // The button is due after 1 + 5 seconds, which is 360 frames, so frame 359 is the last one
  // without it.
  ui.Step(359);
  EXPECT_FALSE(CancelButton());
  ui.Step();
  EXPECT_TRUE(CancelButton()) << "frame 360";
  // Discards what was recorded so far, so that the check below reads the sound of the tap.
  TakeSound();
  ASSERT_TRUE(ui.Tap("Canvas/Indicator/btnCancel"));
  EXPECT_EQ(cancelled, 1);
  EXPECT_EQ(TakeSound(), "cancel");
  ui.Step();
  EXPECT_FALSE(CancelButton());
  EXPECT_FALSE(Mask());
  // A hidden button can't be tapped, so the callback does not run a second time.
  EXPECT_FALSE(ui.Tap("Canvas/Indicator/btnCancel"));
  EXPECT_EQ(cancelled, 1);
}

TEST_F(IndicatorTest, HideBeforeTheButtonIsDueMeansItNeverShows) {
  Indicator::ShowWithCancel(1.0f, [] {});
  ui.Step(180);
  Indicator::Hide();
  // 180 + 600 frames go far beyond frame 360, where the button would have been due.
  ui.Step(600);
  EXPECT_FALSE(CancelButton());
}

TEST_F(IndicatorTest, DisablingTheButtonFirstDropsItsReveal) {
  Indicator::ShowWithCancel(1.0f, [] {});
  // Has to follow ShowWithCancel, since it is the pending reveal that this call drops.
  Indicator::CancelButtonInteractable(false);
  ui.Step(600);
  EXPECT_FALSE(CancelButton());
  EXPECT_TRUE(Spinner()) << "the indicator itself carries on";
}

TEST_F(IndicatorTest, WithoutACancelButtonOnlyTheIndicatorChanges) {
  // With the pointer cleared, showing, enabling and the due time at 5 s must all get by without a
  // button.
  indicator->btnCancel = nullptr;
  Indicator::ShowWithCancel(0, [] {});
  Indicator::CancelButtonInteractable(true);
  ui.Step(600);
  EXPECT_TRUE(Spinner());
  EXPECT_FALSE(CancelButton());
}

TEST_F(IndicatorTest, ASecondIndicatorDestroysItselfAndTheFirstStays) {
  engine::Node& other = canvas->AddChild("Indicator2");
  other.AddComponent<Indicator>();
  ui.Step();
  EXPECT_EQ(canvas->Find("Indicator2"), nullptr);
  // The newcomer must neither replace the instance nor clear it when it is destroyed, or the
  // static Show below would not reach the first indicator.
  EXPECT_EQ(Indicator::Instance(), indicator);
  Indicator::Show(0);
  ui.Step();
  EXPECT_TRUE(Spinner());
}

}  // namespace

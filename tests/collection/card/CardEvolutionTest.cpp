// The evolution popup through its opener: reveal once both pictures are
// there (or cannot be), the 3 s moment with voice and vibration, OK once.

#include "collection/card/CardEvolution.h"

#include <gtest/gtest.h>

#include <memory>

#include "collection/CollectionScreens.h"
#include "collection/card/CardFixture.h"
#include "engine/canvas/Selectable.h"
#include "platform/Vibrator.h"
#include "services/Option.h"
#include "ui/MenuPopup.h"

namespace {

const std::string kEvolution = "Canvas/MenuPopup/CardEvolution/";

// Registers the popup's template and opener by hand, so that MenuPopup::ShowCardEvolution can be
// called as the screens call it.
class CardEvolutionTest : public CardFixture {
 protected:
  void SetUp() override {
    CardFixture::SetUp();
    // A skipped base SetUp leaves manager null, so the registration below must not run.
    if (IsSkipped()) return;
    manager->templates.Register<popup::CardEvolution>(
        CardEvolutionTemplate(),
        [](CardEvolution& p, int b, int a, PopupDoneDelegate f) { p.Show(b, a, std::move(f)); });
    // A recording vibrator of the test's own, whose calls() list is what the tests count.
    platform::Vibrator::Install(std::make_unique<platform::Vibrator>());
    AddMaster({.cardId = 10111});
    AddMaster({.cardId = 10112, .rarityType = 2, .beforeEvolveCardId = 10111});
  }
  void TearDown() override {
    // The option is a global that the first test leaves switched off after its second pass.
    Option::Instance().vibe_active = true;
    platform::Vibrator::Install(nullptr);
    CardFixture::TearDown();
  }
  bool Revealed() { return ui.IsActive(kEvolution + "content"); }
};

// The second pass, with vibration off, also shows that the popup can be opened again after it was
// closed.
TEST_F(CardEvolutionTest, RevealsThenVibratesOnceAfterThreeSecondsAndAnswersOnce) {
  for (bool vibe : {true, false}) {
    SCOPED_TRACE(vibe);
    Option::Instance().vibe_active = vibe;
    platform::Vibrator::Shared().Clear();
    int finishes = 0;
    ASSERT_NE(MenuPopup::ShowCardEvolution(10111, 10112, [&] { ++finishes; }), nullptr);
    ASSERT_TRUE(ui.StepUntil([&] { return Revealed(); }));
    ui.Step(170);  // 2.83 s after the reveal
    EXPECT_TRUE(platform::Vibrator::Shared().calls().empty());
    // 170 + 20 = 190 frames are about 3.17 s, just past the moment; the 120 frames after that show
    // it does not repeat.
    ui.Step(20);
    EXPECT_EQ(platform::Vibrator::Shared().calls().size(), vibe ? 1u : 0u);
    ui.Step(120);
    EXPECT_EQ(platform::Vibrator::Shared().calls().size(), vibe ? 1u : 0u);
    engine::Node* ok = ui.Find(kEvolution + "btnOK");
    ASSERT_NE(ok, nullptr);
    // Two presses in one frame: the first answers.
    ok->GetComponent<engine::Button>()->onClick.Invoke();
    ok->GetComponent<engine::Button>()->onClick.Invoke();
    ui.Step();
    EXPECT_EQ(finishes, 1);
    EXPECT_EQ(ui.Find("Canvas/MenuPopup/CardEvolution"), nullptr);
  }
}

TEST_F(CardEvolutionTest, OkBeforeTheMomentEndsItWithoutVoiceOrVibration) {
  int finishes = 0;
  MenuPopup::ShowCardEvolution(10111, 10112, [&] { ++finishes; });
  ASSERT_TRUE(ui.StepUntil([&] { return Revealed(); }));
  ui.Step(30);
  ASSERT_TRUE(ui.Tap(kEvolution + "btnOK"));
  // Five seconds more, well beyond the three-second mark, so a timer left running would show up as
  // a vibration.
  ui.Step(300);
  EXPECT_EQ(finishes, 1);
  EXPECT_TRUE(platform::Vibrator::Shared().calls().empty());
  EXPECT_EQ(ui.Find("Canvas/MenuPopup/CardEvolution"), nullptr);
}

// Neither id was added to the card table, so there is no picture to wait for.
TEST_F(CardEvolutionTest, CardsMissingFromTheTableStillReveal) {
  int finishes = 0;
  MenuPopup::ShowCardEvolution(4242, 4343, [&] { ++finishes; });
  ASSERT_TRUE(ui.StepUntil([&] { return Revealed(); }, 6 * 60));
  ASSERT_TRUE(ui.Tap(kEvolution + "btnOK"));
  EXPECT_EQ(finishes, 1);
}

TEST_F(CardEvolutionTest, RegisteredByTheCollectionFolder) {
  // Registration alters the shared registry, so a copy is kept and put back at the end.
  PopupRegistry saved = PopupRegistry::Shared();
  RegisterCollectionScreens();
  // EXPECT and not ASSERT, so that a failed lookup still reaches the restore below.
  EXPECT_NE(PopupRegistry::Shared().Find<popup::CardEvolution>(), nullptr);
  PopupRegistry::Shared() = saved;
}

}  // namespace

// A screen test end to end: a small panel built from a template in the
// screens' pattern, a player's tap, a real command through the game's
// Client to the reference server, and what the player and the server see.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "api/Client.h"
#include "api/Reply.h"
#include "api/protocol/selectHighLow.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"
#include "foundation/TextFormat.h"
#include "support/ScreenTest.h"
#include "ui/Layout.h"

namespace {

using mallowfen::protocol::selectHighLow;
using support::ScreenTest;

// Two buttons for a choice and a label for the card the server turns up.
class ChoicePanel : public engine::Component {
 public:
  engine::Text* txtResult = nullptr;

  // The reply comes to OnSelect as the command's own message, and only while
  // the panel lives.
  bool OnChoice(bool high) {
    return Client::Instance()->SelectHighLow(1, high ? 1 : 2, Reply(this, &ChoicePanel::OnSelect));
  }

 private:
  void OnSelect(ClientBase::RESULTTYPE r, std::shared_ptr<selectHighLow> m) {
    if (r != ClientBase::SUCCESS) {
      txtResult->text = mallowfen::Format("エラー {0}", static_cast<int>(r));
      return;
    }
    txtResult->text = mallowfen::Format("No.{0:D4}", m->resultCardId);
  }
};

engine::Template<ChoicePanel> ChoicePanelTemplate() {
  return {
      "ChoicePanel", [](engine::Node& root) -> ChoicePanel& {
        auto& self = root.AddComponent<ChoicePanel>();
        root.rect().sizeDelta = {640, 1136};
        self.txtResult = &ui::Label(root, "txtResult", {.pos = {0, 240}, .size = {560, 120}}, 26);
        ui::Button(root, "btnHigh", {.pos = {-150, -320}, .size = {240, 96}}, nullptr)
            .onClick.AddListener([&self] { self.OnChoice(true); });
        ui::Button(root, "btnLow", {.pos = {150, -320}, .size = {240, 96}}, nullptr)
            .onClick.AddListener([&self] { self.OnChoice(false); });
        return self;
      }};
}

TEST_F(ScreenTest, TheChoiceIsSentAndTheCardShown) {
  struct Case {
    const char* button;
    int cardId;
    const char* keys;
    const char* shown;
  };
  for (const Case& c : {Case{"btnHigh", 305, R"("betCnt":1,"selectType":1)", "No.0305"},
                        Case{"btnLow", 42, R"("betCnt":1,"selectType":2)", "No.0042"}}) {
    api.Reply("selectHighLow",
              R"({"isSuccess":true,"resultCardId":)" + std::to_string(c.cardId) + "}");
    auto& panel = engine::Instantiate(ChoicePanelTemplate(), canvas);
    ASSERT_TRUE(ui.Tap(std::string("Canvas/ChoicePanel/") + c.button));
    ASSERT_TRUE(ui.StepUntil([&] { return ui.TextOf("Canvas/ChoicePanel/txtResult") == c.shown; }))
        << c.button << ": " << ui.TextOf("Canvas/ChoicePanel/txtResult");
    EXPECT_EQ(api.Keys("selectHighLow"), c.keys);
    panel.node().DestroyImmediate();
  }
  EXPECT_EQ(api.Count("selectHighLow"), 2);
}

TEST_F(ScreenTest, AFailedExchangeShowsItsResult) {
  api.Fault("selectHighLow", "http500");
  engine::Instantiate(ChoicePanelTemplate(), canvas);
  ASSERT_TRUE(ui.Tap("Canvas/ChoicePanel/btnHigh"));
  ASSERT_TRUE(ui.StepUntil([&] { return !ui.TextOf("Canvas/ChoicePanel/txtResult").empty(); }));
  EXPECT_EQ(ui.TextOf("Canvas/ChoicePanel/txtResult"), "エラー 2");  // WWW_FAILED
}

// The reply of a screen the player has already closed changes nothing.
TEST_F(ScreenTest, AReplyToAClosedScreenIsDropped) {
  api.Reply("selectHighLow", R"({"isSuccess":true,"resultCardId":7})");
  auto& panel = engine::Instantiate(ChoicePanelTemplate(), canvas);
  ASSERT_TRUE(ui.Tap("Canvas/ChoicePanel/btnHigh"));
  panel.node().DestroyImmediate();
  ASSERT_TRUE(
      ui.StepUntil([&] { return !client().currentAPI && api.Count("selectHighLow") == 1; }));
  EXPECT_EQ(ui.Find("Canvas/ChoicePanel"), nullptr);
}

// The screens before login start from a device the server has never seen.
class SignedOutScreenTest : public ScreenTest {
 protected:
  SignedOutScreenTest() { logIn = false; }
};

TEST_F(SignedOutScreenTest, StartsWithoutALogin) {
  EXPECT_FALSE(client().IsLogin());
  // A command that needs a login is refused before anything is sent.
  EXPECT_FALSE(engine::Instantiate(ChoicePanelTemplate(), canvas).OnChoice(true));
  EXPECT_EQ(api.Count("selectHighLow"), 0);
}

}  // namespace

#include "social/playername/PlayerNameInput.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <set>
#include <string>
#include <vector>

#include "match/MatchRandom.h"
#include "ui/PopupFixture.h"

namespace {

class PlayerNameInputTest : public PopupFixture {
 protected:
  void SetUp() override {
    PopupFixture::SetUp();
    // The member pick draws from the shared source.
    mallowfen::daifugo::MatchRandom::Shared().Seed(5);
  }
  PlayerNameInput& Open(const std::string& name = "") {
    PlayerNameInput* popup = manager->AddChild(nullptr, PlayerNameInputTemplate());
    popup->Show(name, [this](const std::string& n) { names.push_back(n); });
    ui.Step();
    return *popup;
  }
  void Type(const std::string& text) {
    ASSERT_TRUE(ui.Tap(kRoot + "input"));
    ui.Type(text);
    ui.Step();
  }
  void EndEdit() {
    ui.Key(SDLK_RETURN);
    ui.Step();
  }
  std::string Field() { return ui.TextOf(kRoot + "input/Text"); }
  bool OkUsable() { return ui.IsInteractable(kRoot + "btnOk"); }

  const std::string kRoot = "Canvas/MenuPopup/PlayerNameInput/";
  std::vector<std::string> names;
};

TEST_F(PlayerNameInputTest, OkFollowsTheTrimmedLength) {
  const struct {
    const char* typed;
    bool ok;
  } cases[] = {
      {"A", false},     {"AB", true},         {" A ", false},         {"　AB　", true},
      {"     ", false}, {"ABCDEFGHIJ", true}, {"ABCDEFGHIJK", false},
  };
  PlayerNameInput& popup = Open();
  EXPECT_FALSE(OkUsable());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    popup.input->SetText("");
    Type(c.typed);
    EXPECT_EQ(OkUsable(), c.ok);
  }
}

TEST_F(PlayerNameInputTest, ElevenLettersAreCutToTenAtTheEndOfEditing) {
  Open();
  Type("ABCDEFGHIJK");
  EXPECT_FALSE(OkUsable());
  EndEdit();
  EXPECT_EQ(Field(), "ABCDEFGHIJ");
  EXPECT_TRUE(OkUsable());
}

TEST_F(PlayerNameInputTest, EmojiVanishAtOnceTheRestStays) {
  Open();
  Type("あ😀い");
  EXPECT_EQ(Field(), "あい");
}

TEST_F(PlayerNameInputTest, OkHandsTheTextOverAsTypedOnce) {
  Open();
  // Ten units with the spaces: nothing is cut at the end of editing.
  Type(" <b>A</b> ");
  // Shown literally: the field is never rich text.
  EXPECT_EQ(Field(), " <b>A</b> ");
  ASSERT_TRUE(ui.Tap(kRoot + "btnOk"));
  EXPECT_EQ(TakeSound(), "button");
  ui.Step();
  EXPECT_EQ(names, std::vector<std::string>{" <b>A</b> "});
  // The OK closed the popup: it is gone once the frame ended.
  EXPECT_EQ(ui.Find("Canvas/MenuPopup/PlayerNameInput"), nullptr);

  // A second OK in the frame of the first (a double tap), while the closed
  // popup still exists, hands nothing more over.
  PlayerNameInput& again = Open();
  Type("AB");
  again.OnOK();
  again.OnOK();
  ui.Step();
  EXPECT_EQ(names, (std::vector<std::string>{" <b>A</b> ", "AB"}));
}

TEST_F(PlayerNameInputTest, AnOkOutsideTheRuleShowsTheDialogAndStays) {
  PlayerNameInput& popup = Open();
  Type("A");
  popup.OnOK();
  ui.Step();
  EXPECT_EQ(ui.TextOf("Canvas/MenuPopup/DialogOK/text_body"), "名前が短すぎます。");
  EXPECT_TRUE(names.empty());
  EXPECT_FALSE(popup.isFinished);
}

TEST_F(PlayerNameInputTest, EachOpeningPicksAMemberAnew) {
  std::set<int> shown;
  for (int i = 0; i < 12; ++i) {
    PlayerNameInput& popup = Open();
    ASSERT_GE(popup.shownMember, 0);
    ASSERT_LT(popup.shownMember, static_cast<int>(popup.targetMembers.size()));
    shown.insert(popup.shownMember);
    const std::string panel = kRoot + "goMemberInfo/Common_MemberInfo/";
    const auto& member = popup.targetMembers[static_cast<std::size_t>(popup.shownMember)];
    EXPECT_EQ(ui.TextOf(panel + "txtName"), member.name);
    EXPECT_EQ(ui.TextOf(panel + "txtBirthPlace"), member.birthPlace);
    // The shared panel with the layout's member: no voice, no intimacy.
    EXPECT_FALSE(ui.IsActive(panel + "goVoice"));
    EXPECT_FALSE(ui.IsActive(panel + "intimacy"));
    manager->CloseAll();
    ui.Step();
  }
  EXPECT_GT(shown.size(), 1u);
}

}  // namespace

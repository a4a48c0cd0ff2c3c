// The profile's name change against the reference server.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "app/account/AccountFixture.h"

namespace {

constexpr const char* kRoot = "Canvas/MenuPopup/AccountChangeName";

class AccountChangeNameTest : public AccountScreen {
 protected:
  std::string P(const std::string& rest) { return std::string(kRoot) + "/" + rest; }
  engine::InputField& Input() { return *ui.Find(P("input"))->GetComponent<engine::InputField>(); }
};

TEST_F(AccountChangeNameTest, TrimmedLengthsDecideAndTheNameGoesOutAsTyped) {
  Player().playerName = "<b>ゲスト</b>";
  MenuPopup::ShowAccountChangeName();
  ui.Step();
  EXPECT_EQ(ui.TextOf(P("oldName")), "<b>ゲスト</b>") << "a player's name is plain text";
  struct Case {
    const char* typed;
    bool usable;
  };
  // The length counts after trimming and has to be at least two: one letter between spaces is
  // refused, two are accepted, and so are ten. The last row is refused like the first, so the
  // characters around its one letter are trimmed too.
  for (const Case& c : {Case{" あ ", false}, Case{"   ", false}, Case{" あい ", true},
                        Case{"あいうえおかきくけこ", true},
                        Case{"\xE3\x80\x80"
                             "あ\xE3\x80\x80",
                             false}}) {
    Input().SetText(c.typed);
    ui.Step();
    EXPECT_EQ(ui.IsInteractable(P("btn_OK")), c.usable) << c.typed;
  }
  // An emoji loses both of its UTF-16 units at once.
  Input().SetText("あ\xF0\x9F\x98\x80い");
  EXPECT_EQ(Input().text(), "あい");
  Input().SetText(" あい ");
  ui.Step();
  ASSERT_TRUE(ui.Tap(P("btn_OK")));
  ASSERT_TRUE(ui.StepUntil([&] {
    return ui.TextOf("Canvas/MenuPopup/DialogOK/text_body") == "プレイヤー名が変更されました。";
  }));
  // Trimming only decides whether the button works. The request carries both spaces as typed, with
  // the letters written as JSON escapes.
  EXPECT_EQ(api.Keys("changeName"), R"("playerName":" \u3042\u3044 ")");
  EXPECT_EQ(ui.Find(kRoot), nullptr);
}

TEST_F(AccountChangeNameTest, ANameLongerThanTenIsCutWhenEditingEnds) {
  MenuPopup::ShowAccountChangeName();
  ui.Step();
  ASSERT_TRUE(ui.Tap(P("input")));
  // Twelve characters are typed and ten remain. Return ends the editing, and the text is read only
  // after that, so the test allows a longer text while typing.
  ui.Type("あいうえおかきくけこさし");
  ui.Key(SDLK_RETURN);
  ui.Step(2);
  EXPECT_EQ(Input().text(), "あいうえおかきくけこ");
}

}  // namespace

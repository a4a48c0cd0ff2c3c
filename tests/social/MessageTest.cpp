// The idol-message composer and the header's box: tabs, words, the limit,
// the tab strip, what is sent, and what the box shows and sends.
#include "social/message/Message.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/GameData.h"
#include "data/master/MasterData.h"
#include "data/master/MstIdolMessageWord.h"
#include "data/master/MstIdolMessageWordType.h"
#include "data/model/userData.h"
#include "engine/canvas/Selectable.h"
#include "engine/canvas/Text.h"
#include "engine/scene/SceneManager.h"
#include "social/message/MessageConfirm.h"
#include "social/message/MessageExample.h"
#include "social/message/MessageInfo.h"
#include "social/message/MessagePopups.h"
#include "social/message/MessageText.h"
#include "support/ScreenTest.h"
#include "ui/MenuPopup.h"
#include "ui/PopupLayer.h"

namespace {

class MessageTest : public support::ScreenTest {
 protected:
  // PopupLayer::Build puts the popup manager on the test's canvas. The two popups the composer
  // opens are then registered with what has to run on opening: the example list loads its data,
  // and the confirmation gets its text and the callback for the answer.
  void SetUp() override {
    ScreenTest::SetUp();
    PopupLayer layer = PopupLayer::Build(canvas);
    manager = &layer.menuPopup;
    manager->templates.Register<MessagePopups::MessageExample>(
        MessageExampleTemplate(), [](MessageExample& p) { p.LoadScriptable(); });
    manager->templates.Register<MessagePopups::MessageConfirm>(
        MessageConfirmTemplate(),
        [](MessageConfirm& p, std::string text, PopupOkCancelDelegate answer) {
          p.Show(text, std::move(answer));
        });
  }
  // Words() leaves its tables in the shared MasterData, so both pointers are cleared here and the
  // next test starts without them.
  void TearDown() override {
    MasterData::Instance()->mstIdolMessageWordTypeList.reset();
    MasterData::Instance()->mstIdolMessageWordList.reset();
    ScreenTest::TearDown();
  }
  // `types` word types, each with words wordType * 10 + 1..3; word 12 has a
  // space.
  void Words(int types) {
    // Words(2) gives types 1 and 2 with the words 11, 12, 13 and 21, 22, 23, in that order. The
    // tests rely on it: page p, item n is word (p + 1) * 10 + n + 1.
    auto t = std::make_shared<MstIdolMessageWordTypeList>();
    auto w = std::make_shared<MstIdolMessageWordList>();
    for (int i = 1; i <= types; ++i) {
      auto type = std::make_shared<MstIdolMessageWordType>();
      type->wordType = i;
      type->wordTypeName = "type" + std::to_string(i);
      t->push_back(type);
      for (int k = 1; k <= 3; ++k) {
        auto word = std::make_shared<MstIdolMessageWord>();
        word->wordId = i * 10 + k;
        word->wordType = i;
        // The sum is compared first, so just id 12 gets the text with a space; id 23 becomes
        // "w23".
        word->word = i * 10 + k == 12 ? "a b" : "w" + std::to_string(i * 10 + k);
        w->push_back(word);
      }
    }
    MasterData::Instance()->mstIdolMessageWordTypeList = t;
    MasterData::Instance()->mstIdolMessageWordList = w;
  }
  // Words() has to run before this, since the tabs and word pages come from its tables. The frame
  // after Show lets the popup settle before a test looks up its nodes. The reference is good only
  // until the popup is closed and destroyed.
  Message& Open() {
    Message* m = manager->AddChild(nullptr, MessageTemplate());
    m->Show();
    ui.Step();
    return *m;
  }
  static constexpr const char* kRoot = "Canvas/MenuPopup/Message/";
  MenuPopup* manager = nullptr;
};

// Four tabs fit the strip, at -180, -60, 60 and 180. Every further tab lets the strip travel
// another 120 to the left, so the least x is -(tabs - 4) * 120: 5 tabs give -120, 6 give -240, and
// up to 4 tabs it stays at 0.
TEST_F(MessageTest, TabsSitAt120ApartAndTheArrowsStopAtTheStripsEnds) {
  struct Case {
    int tabs;
    float leftmost;  // the least x the strip reaches with OnLeft
  };
  for (Case c : {Case{2, 0}, Case{4, 0}, Case{5, -120}, Case{6, -240}}) {
    Words(c.tabs);
    Message& m = Open();
    ASSERT_EQ(m.messageToggles.size(), static_cast<std::size_t>(c.tabs));
    EXPECT_EQ(m.messageToggles[0]->node().transform().localPosition.x, -180);
    EXPECT_EQ(m.messageToggles[1]->node().transform().localPosition.x, -60);
    EXPECT_EQ(m.messageToggles[0]->txtTitle->text, "type1");
    // Right first: the strip is at its right end.
    m.OnRight();
    // isClicked is set while a move runs. Still false here, it shows that the press at the end
    // started no move at all.
    EXPECT_FALSE(m.isClicked);
    // Six tabs need two moves, so four presses also try the arrow at the far end. Each press waits
    // for the move before it, because the flag has to be down before the next one starts.
    for (int i = 0; i < 4; ++i) {
      m.OnLeft();
      ui.StepUntil([&] { return !m.isClicked; });
    }
    EXPECT_EQ(m.tsGroup->transform().localPosition.x, c.leftmost) << c.tabs;
    // The closed composer needs frames to go away; otherwise the next case would open beside it
    // under the same path.
    m.Close();
    ui.Step(2);
  }
}

TEST_F(MessageTest, WordsUpToTheLimitAreSentInOrderWithSpacesKeptTogether) {
  Words(2);
  Message& m = Open();
  // With no word chosen there is nothing to send, so the button starts out unusable.
  EXPECT_FALSE(ui.IsInteractable(std::string(kRoot) + "btnSend"));
  const std::string page0 = std::string(kRoot) + "goScrollParent/page0/content/";
  ASSERT_TRUE(ui.Tap(page0 + "item1/btnWord"));  // 12 "a b"
  ASSERT_TRUE(ui.Tap(page0 + "item0/btnWord"));  // 11
  ASSERT_TRUE(ui.Tap(page0 + "item0/btnWord"));  // 11
  ui.Step();
  // Ids are joined by "|" in the order of the taps, not of the table, and a repeated word counts
  // each time.
  EXPECT_EQ(m.WordIds(), "12|11|11");
  // The space inside word 12 is shown as a no-break space, so a line break can't split the word.
  EXPECT_EQ(m.txtInput->text, "a\u00A0bw11w11");
  EXPECT_TRUE(ui.IsInteractable(std::string(kRoot) + "btnSend"));
  // Deleting takes the last word off: the second 11 goes, the first stays.
  m.OnDeleteMessage();
  EXPECT_EQ(m.WordIds(), "12|11");
  // Page 1, then to the limit and one more.
  m.OnChangePage(1);
  const std::string page1 = std::string(kRoot) + "goScrollParent/page1/content/";
  ui.Step();
  // Two words are left, so three taps on word 23 reach the limit of five. The fourth is refused:
  // the ids stay as they are and a dialog opens instead.
  for (int i = 0; i < 4; ++i)
    ASSERT_TRUE(ui.Tap(page1 + "item2/btnWord"));
  ui.Step();
  EXPECT_EQ(m.WordIds(), "12|11|23|23|23");
  EXPECT_TRUE(ui.IsActive("Canvas/MenuPopup/DialogOK"));
  EXPECT_EQ(m.txtWordCount->text,
            "入力可能ワード数：<color=#FF8D00FF>5</color> <color=#333333FF>/ 5</color>");
  // Six deletions for five words: the last one meets an empty list and has to leave it empty.
  for (int i = 0; i < 6; ++i)
    m.OnDeleteMessage();
  EXPECT_EQ(m.WordIds(), "");
}

TEST_F(MessageTest, AFailedPostKeepsTheComposerAndItsWordsAndASentOneClosesIt) {
  Words(2);
  Message& m = Open();
  // The Ref turns false once the popup is destroyed, so the end of the test can watch for the
  // closing without touching `m`, which is then no longer valid.
  engine::Ref<Message> alive(&m);
  // These are item positions on page 0, not word ids: 0, 0, 1 are the words 11, 11, 12.
  for (int id : {0, 0, 1}) {
    const std::string path =
        std::string(kRoot) + "goScrollParent/page0/content/item" + std::to_string(id) + "/btnWord";
    ASSERT_TRUE(ui.Tap(path));
  }
  // This answer arrives but reports a failure, so the post ends in the net error dialog and not in
  // the composer's closing.
  api.Reply("postMessage", R"({"resultType":1,"resultCode":1,"nextSceneType":1,"dialogMsg":"no"})");
  ASSERT_TRUE(ui.Tap(std::string(kRoot) + "btnSend"));
  ASSERT_TRUE(ui.Tap("Canvas/MenuPopup/MessageConfirm/btnOk"));
  ASSERT_TRUE(ui.StepUntil([&] { return ui.IsActive("Canvas/MenuPopup/DialogNetError"); }));
  EXPECT_EQ(api.Keys("postMessage"), R"("wordIds":"11|11|12")");
  ASSERT_TRUE(ui.Tap("Canvas/MenuPopup/DialogNetError/buttonClose"));
  ui.Step(2);
  // After the error dialog is dismissed the player must be able to send again without retyping, so
  // popup, words and page are all as before.
  ASSERT_TRUE(alive);
  EXPECT_EQ(m.WordIds(), "11|11|12");
  EXPECT_EQ(m.page, 0);
  // An empty object counts as success. The second send closes the composer, and the count of two
  // covers the failed post and this one.
  api.Reply("postMessage", "{}");
  ASSERT_TRUE(ui.Tap(std::string(kRoot) + "btnSend"));
  ASSERT_TRUE(ui.Tap("Canvas/MenuPopup/MessageConfirm/btnOk"));
  ASSERT_TRUE(ui.StepUntil([&] { return !alive; }));
  EXPECT_EQ(api.Count("postMessage"), 2);
}

// Six tabs leave room for two moves, so the first OnLeft goes from 0 to -120. Three frames later
// it is still under way when the example popup hides the composer.
TEST_F(MessageTest, AMoveCutShortByAChildPopupEndsAtItsTarget) {
  Words(6);
  Message& m = Open();
  m.OnLeft();
  ui.Step(3);
  ASSERT_TRUE(m.isClicked);
  m.OnExample();  // stacked: hides the composer within the move
  ui.Step(2);
  // A hidden composer can't finish its move frame by frame. It has to jump to the target and drop
  // the flag; a flag left set would keep the arrows dead after the return, and a strip left
  // partway would put the tabs off their 120 grid.
  EXPECT_FALSE(m.isClicked);
  EXPECT_EQ(m.tsGroup->transform().localPosition.x, -120);
  // The arrows answer again once the composer is back.
  if (auto* example = dynamic_cast<MessageExample*>(manager->goStack.back().get()))
    example->Close();
  ui.Step(2);
  // At -120 there is room to the right, so this press starts a move and the flag goes up at once.
  m.OnRight();
  EXPECT_TRUE(m.isClicked);
}

TEST_F(MessageTest, ExamplesAreSortedAndTheUnusedLeftOut) {
  MessageExample* e = manager->AddChild(nullptr, MessageExampleTemplate());
  // Empty data gives null, not an empty list, so a caller has to check the result.
  auto data = ScriptableExampleMessage::Parse(std::vector<std::uint8_t>{});
  EXPECT_EQ(data, nullptr);
  // The entries come as 3, 1, 2 with number 2 unused, so the rows must be 1 and then 3. Neither
  // file order nor a plain sort without the filter would pass.
  const std::string json =
      R"({"lstInfo":[{"no":3,"exampleMessage":"c","isUse":true},{"no":1,"exampleMessage":"a b","isUse":true},{"no":2,"exampleMessage":"x","isUse":false}]})";
  data = ScriptableExampleMessage::Parse(std::vector<std::uint8_t>(json.begin(), json.end()));
  ASSERT_NE(data, nullptr);
  e->SetExamples(data);
  ui.Step();
  ASSERT_EQ(e->goParent->childCount(), 2u);
  EXPECT_EQ(ui.TextOf("Canvas/MenuPopup/MessageExample/scroll/content/item0/txtMsg"), "a\u00A0b");
  EXPECT_EQ(ui.TextOf("Canvas/MenuPopup/MessageExample/scroll/content/item1/txtMsg"), "c");
}

TEST_F(MessageTest, TheBoxCutsALongMessageOnCodePointsAndShowsTheButtonsByAccount) {
  auto& user = *GameData::Instance()._userData;
  MessageInfo& box = engine::Instantiate(MessageInfoTemplate(), canvas);
  // Without a message nothing is filled and a good sends nothing.
  user.idolMessage.reset();
  // Account and permission both allow a good, so the missing message is the one thing that can
  // hold the request back.
  user.isCanReviewIdolMsg = true;
  user.userType = 1;
  box.ShowMessageInfo();
  box.OnGood();
  ui.Step(3);
  EXPECT_EQ(api.Count("reviewMessage"), 0);

  user.idolMessage = std::make_shared<userData::oshiIdolMessage>();
  user.idolMessage->messageId = 5;
  user.idolMessage->message = "short one";
  user.idolMessage->postDt = "12/29 10:00";
  user.idolMessage->goodCnt = 3;
  box.ShowMessageInfo();
  EXPECT_EQ(box.txtMessage->text, "short\u00A0one");
  EXPECT_FALSE(box.goMessageAll->activeSelf());
  EXPECT_EQ(box.txtTime->text, "12/29 10:00投稿");
  EXPECT_EQ(box.txtGoogCount->text, "3");
  EXPECT_TRUE(box.btnGood->node().activeSelf());
  EXPECT_FALSE(box.btnTweet->node().activeSelf());

  // This makes 80 code points in 280 bytes: four for each emoji and three for each kana. A cut by
  // bytes could therefore fall inside a character.
  std::string longText;
  for (int i = 0; i < 40; ++i)
    longText += "😀あ";
  user.idolMessage->message = longText;
  box.ShowMessageInfo();
  const std::string shown = box.txtMessage->text;
  // Asserted first because size() is unsigned: a shorter text would make size() - 3 wrap around
  // and substr throw.
  ASSERT_GE(shown.size(), 3u);
  EXPECT_EQ(shown.substr(shown.size() - 3), "...");
  EXPECT_TRUE(box.goMessageAll->activeSelf());
  // Whole code points only, the emoji included.
  const std::string kept = shown.substr(0, shown.size() - 3);
  EXPECT_EQ(longText.compare(0, kept.size(), kept), 0);
  // Counting the code points of the kept part and taking that many from the full text gives the
  // same bytes back only if the cut fell between two characters.
  EXPECT_EQ(messagetext::FirstCodePoints(longText, messagetext::CodePoints(kept)), kept);

  // Type 2 gets the tweet button in place of the good button, even though the review permission is
  // still set.
  user.userType = 2;
  box.ShowMessageInfo();
  EXPECT_FALSE(box.btnGood->node().activeSelf());
  EXPECT_TRUE(box.btnTweet->node().activeSelf());
  user.userType = 1;
  // Type 1 without the permission gets neither button.
  user.isCanReviewIdolMsg = false;
  box.ShowMessageInfo();
  EXPECT_FALSE(box.btnGood->node().activeSelf());
  EXPECT_FALSE(box.btnTweet->node().activeSelf());
}

TEST_F(MessageTest, AGoodRefillsTheBoxAndAFailedOneLeavesIt) {
  auto& user = *GameData::Instance()._userData;
  user.userType = 1;
  user.isCanReviewIdolMsg = true;
  user.idolMessage = std::make_shared<userData::oshiIdolMessage>();
  user.idolMessage->messageId = 77;
  user.idolMessage->message = "m";
  user.idolMessage->goodCnt = 3;
  MessageInfo& box = engine::Instantiate(MessageInfoTemplate(), canvas);
  box.ShowMessageInfo();
  // After a failed request the count stays at 3 and the button stays up, so the same good can be
  // tried again below.
  api.Fault("reviewMessage", "http500");
  box.OnGood();
  ASSERT_TRUE(ui.StepUntil([&] { return ui.IsActive("Canvas/MenuPopup/DialogNetError"); }));
  EXPECT_EQ(box.txtGoogCount->text, "3");
  EXPECT_TRUE(box.btnGood->node().activeSelf());
  // The reply carries new user data: the count rises to 4 and the permission is withdrawn, which
  // is why the button goes away with the refill.
  api.Reply(
      "reviewMessage",
      R"({"userData":{"isCanReviewIdolMsg":false,"oshiIdolMessage":{"messageId":77,"message":"m","postDt":"d","goodCnt":4}}})");
  box.OnGood();
  // The reply comes some frames after OnGood, so the test waits for the new count before it looks
  // at the button.
  ASSERT_TRUE(ui.StepUntil([&] { return box.txtGoogCount->text == "4"; }));
  EXPECT_FALSE(box.btnGood->node().activeSelf());
  EXPECT_EQ(api.Keys("reviewMessage"), R"("messageId":77)");
}

}  // namespace

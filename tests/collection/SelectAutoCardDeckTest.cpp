// The automatic proposals against the reference server, its replies
// scripted: the rows, the preview, what OK and cancel do to the working copy.
#include <gtest/gtest.h>

#include <string>

#include "api/Client.h"
#include "collection/deck/DeckUI.h"
#include "collection/deck/SelectAutoCardDeck.h"
#include "data/GameData.h"
#include "data/model/userIdolCard.h"
#include "data/model/userInfo.h"
#include "engine/scene/Template.h"
#include "foundation/TextFormat.h"
#include "support/ScreenTest.h"
#include "ui/MenuPopup.h"
#include "ui/PopupLayer.h"

namespace {

// Opens the proposal popup over a working copy of the player's decks and follows one choice from
// the scripted reply to the callback's answer. Opening the popup sends the request, so each test
// sets its reply first. Rows and preview come from that reply; OK may replace one deck in
// GameData::changedCardDeck and answers whether it did, while cancel answers false. Tests compare
// the copy as text before and after, which shows a change in any deck's id, favourite or card
// serials.
const std::string kPopup = "Canvas/MenuPopup/SelectAutoCardDeck/window/";

// Two proposals for deck 2. Cards 901 and 902 add up to 1000 + 500 = 1500, shown as 15.0, and card
// 903 alone gives 2000, shown as 20.0. Serial 999 is missing from the card list on purpose, and
// the second name carries a colour tag that the row must show as plain text.
constexpr const char* kProposals = R"({"intimacyLevel": 1,
  "userIdolCardDeckList": [
    {"autoSelectDeckName": "A", "cardDeckId": 2, "cardSerialNo": 901,
     "cardSerialNoN": 901, "cardSerialNoR": 902},
    {"autoSelectDeckName": "<color=red>B</color>", "cardDeckId": 2, "cardSerialNo": 903,
     "cardSerialNoN": 903, "cardSerialNoSEC": 999}],
  "userIdolCardList": [
    {"cardSerialNo": 901, "cardId": 10111, "memberId": 1, "suicidePctg": 1000},
    {"cardSerialNo": 902, "cardId": 10121, "memberId": 1, "suicidePctg": 500},
    {"cardSerialNo": 903, "cardId": 10211, "memberId": 2, "suicidePctg": 2000}]})";

class SelectAutoCardDeckTest : public support::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    PopupLayer layer = PopupLayer::Build(canvas);
    manager = &layer.menuPopup;
    // The working copy, as the collection tab makes it.
    auto copy = std::make_shared<GameData::LocalChangedCardDeck>();
    copy->deckId = 1;
    copy->decks = std::make_shared<userIdolCardDeckList>();
    // Each deck is copied into an object of its own, so that replacing or editing one in the
    // working copy leaves the player's stored decks alone.
    for (const auto& d : *GameData::Instance()._userInfo->userIdolCardDeckList) {
      auto c = std::make_shared<userIdolCardDeck>();
      c->Copy(*d);
      copy->decks->push_back(c);
    }
    GameData::Instance().changedCardDeck = copy;
  }
  void TearDown() override {
    // The singleton outlives the test, so the copy is taken off it here.
    GameData::Instance().changedCardDeck.reset();
    ScreenTest::TearDown();
  }

  // The working copy in short: "id:oshi[serials]" per deck.
  static std::string Copy() {
    std::string text;
    for (const auto& d : *GameData::Instance().changedCardDeck->decks) {
      // For example, deck 2 with favourite 903 and slots 903, 0, 0, 0, 0 reads "2:903[903 0 0 0 0
      // ] ". A null slot prints -1, which keeps it apart from an empty one.
      text += mallowfen::Format("{0}:{1}[", d->cardDeckId, d->oshiCardSerialNo);
      for (const auto& c : *d->userIdolCardList)
        text += mallowfen::Format("{0} ", c ? c->cardSerialNo : -1);
      text += "] ";
    }
    return text;
  }
  SelectAutoCardDeck& Open(int deckType, int deckId) {
    SelectAutoCardDeck* popup = manager->AddChild(nullptr, SelectAutoCardDeckTemplate());
    // Answers are collected in the fixture, not in the popup, so they can still be read after it
    // closes, and a second answer would show as a second element.
    popup->ShowAutoDeck(deckType, deckId, [this](bool changed) { answers.push_back(changed); });
    return *popup;
  }

  MenuPopup* manager = nullptr;
  std::vector<bool> answers;
};

TEST_F(SelectAutoCardDeckTest, TheFirstIsShownASwitchRecomputesAndOkReplacesThatDeckOnce) {
  api.Reply("getAutoSelectDeckList", kProposals);
  const std::string before = Copy();
  Open(1, 2);
  // Rows count from 0, so item1 is the second proposal and its presence means both rows are built.
  ASSERT_TRUE(ui.StepUntil([&] { return ui.IsActive(kPopup + "content/item1"); }));
  EXPECT_NE(api.Keys("getAutoSelectDeckList").find("\"setCardDeckId\":2"), std::string::npos);
  EXPECT_EQ(ui.TextOf(kPopup + "content/item1/btnSelect/txtSelectTitle"), "<color=red>B</color>");
  // The first proposal is previewed without a tap: 15.0 from its two cards.
  EXPECT_EQ(ui.TextOf(kPopup + "deckNormal/total/txt"), "15.0");
  EXPECT_EQ(ui.TextOf(kPopup + "deckNormal/deckNum/now"), "2");
  EXPECT_EQ(ui.TextOf(kPopup + "deckNormal/deckNum/max"), "3");
  EXPECT_FALSE(ui.IsActive(kPopup + "deckSec"));
  ASSERT_TRUE(ui.Tap(kPopup + "content/item1/btnSelect"));
  ui.Step();
  // The total is worked out afresh for the second proposal; adding to the old one would give 35.0.
  EXPECT_EQ(ui.TextOf(kPopup + "deckNormal/total/txt"), "20.0");
  // The SEC serial the reply does not hold is an empty slot.
  EXPECT_EQ(ui.TextOf(kPopup + "deckNormal/slots/item4/CardDeckItemUI/levelBack/txtLevel"), "-");

  ASSERT_TRUE(ui.Tap(kPopup + "btnOk"));
  // A second tap straight after the first, its result left unchecked because the button may no
  // longer take it. What counts is that only one answer arrives.
  ui.Tap(kPopup + "btnOk");
  ui.Step(2);
  EXPECT_EQ(answers, std::vector<bool>{true});
  auto decks = GameData::Instance().changedCardDeck->decks;
  auto deck = decks->FindById(2);
  // The favourite comes from the proposal's cardSerialNo, and the member from that card's entry in
  // the reply.
  EXPECT_EQ(deck->oshiCardSerialNo, 903);
  EXPECT_EQ(deck->memberId, 2);
  EXPECT_EQ(deck->deckType, 1);
  ASSERT_EQ(deck->userIdolCardList->size(), 5u);
  EXPECT_EQ((*deck->userIdolCardList)[0]->cardSerialNo, 903);
  // The slot of the unknown serial 999 is stored as an empty card, so the deck keeps its five
  // slots.
  EXPECT_EQ((*deck->userIdolCardList)[4]->cardSerialNo, 0);
  // The other decks as they were, and deck 2 in its place.
  EXPECT_EQ((*decks)[1], deck);
  const std::string after = Copy();
  // Cuts the text before deck 2 and from deck 3 on. The search is unambiguous because a colon
  // follows only a deck id, while serials are followed by a space. It needs deck 2 not to be first
  // and deck 3 to exist.
  EXPECT_EQ(after.substr(0, after.find(" 2:")), before.substr(0, before.find(" 2:")));
  EXPECT_EQ(after.substr(after.find(" 3:")), before.substr(before.find(" 3:")));

  // The editor shows the total the preview showed.
  GameData::Instance().changedCardDeck->deckId = 2;
  DeckUI& panel = engine::Instantiate(DeckUITemplate(true), canvas);
  panel.Initialize({{2, 1}}, nullptr, nullptr, true);
  panel.Show(2, 3);
  // TotalR() counts in tenths, so 200 is the 20.0 of the preview.
  EXPECT_EQ(panel.TotalR(), 200);
}

TEST_F(SelectAutoCardDeckTest, CancelLeavesTheWorkingCopy) {
  api.Reply("getAutoSelectDeckList", kProposals);
  const std::string before = Copy();
  Open(1, 2);
  ASSERT_TRUE(ui.StepUntil([&] { return ui.IsActive(kPopup + "content/item1"); }));
  ASSERT_TRUE(ui.Tap(kPopup + "btnCancel"));
  ui.Step(2);
  // Cancelling still answers, with false, so the caller learns that the popup is done.
  EXPECT_EQ(answers, std::vector<bool>{false});
  EXPECT_EQ(Copy(), before);
}

TEST_F(SelectAutoCardDeckTest, FailedEmptyAndOtherKindRepliesChangeNothing) {
  const std::string before = Copy();
  struct Case {
    const char* what;
    const char* reply;
    int deckType, deckId;
    // Whether the reply must bring up the network error dialog.
    bool dialog;
  };
  for (const Case& c : {
           Case{"failure",
                R"({"resultType": 1, "resultCode": 1, "nextSceneType": 1, "dialogMsg": "x"})", 1, 2,
                true},
           Case{"no proposals", R"({"userIdolCardDeckList": []})", 1, 2, false},
           // A secondary popup whose proposal names a normal deck.
           Case{"another kind", kProposals, 2, 101, false},
       }) {
    SCOPED_TRACE(c.what);
    answers.clear();
    // Requests add up over the cases, so each one waits for a count above its own starting point.
    const int sent = api.Count("getAutoSelectDeckList");
    api.Reply("getAutoSelectDeckList", c.reply);
    Open(c.deckType, c.deckId);
    ASSERT_TRUE(ui.StepUntil(
        [&] { return api.Count("getAutoSelectDeckList") > sent && !client().currentAPI; }));
    // The client being idle does not mean the popup has dealt with the reply yet; these frames let
    // it do so.
    ui.Step(10);
    EXPECT_EQ(ui.IsActive("Canvas/MenuPopup/DialogNetError"), c.dialog);
    // The dialog is closed first so that the tap on OK below reaches the popup.
    if (c.dialog) {
      EXPECT_FALSE(ui.IsActive(kPopup + "content/item0"));
      ASSERT_TRUE(ui.Tap("Canvas/MenuPopup/DialogNetError/buttonClose"));
      ui.Step(2);
    }
    // With no usable proposal OK has nothing to apply: it closes the popup and answers false, as
    // cancel does.
    ASSERT_TRUE(ui.Tap(kPopup + "btnOk"));
    ui.Step(2);
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_EQ(Copy(), before);
    // The popup has to be gone before the next case opens another under the same path.
    EXPECT_FALSE(ui.IsActive("Canvas/MenuPopup/SelectAutoCardDeck"));
  }
}

}  // namespace

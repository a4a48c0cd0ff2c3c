// The card detail popup: its texts, the buttons each opener and deck allows,
// the zoomed card, set, the home lock and the movie, against the server.

#include "collection/card/CardInformation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "collection/card/CardFixture.h"
#include "collection/card/CardView.h"
#include "data/GameData.h"
#include "foundation/ConstDefine.h"
#include "ui/Indicator.h"
#include "ui/MenuPopup.h"

namespace {

// Drives the card detail popup through the fixture's manager and UI driver, then reads back its
// nodes, texts and button states, the recorded requests and the scripted movie player. Most tests
// add master rows, open the popup with Open, step the UI, tap a button and wait until the effect
// shows. The master rows, the edited deck and the scripted replies must be in place before the
// step that reads them. The movie tests build on the same fixture and also depend on the player
// that opening a popup creates.
const std::string kPopup = "Canvas/MenuPopup/CardInformation/";

// Base fixture of both suites here. It adds no state of its own, so what the helpers see comes
// from CardFixture.
class CardInformationTest : public CardFixture {
 protected:
  // isSetActive asks for the deck buttons and isLock for the home-lock button, but the card and
  // the edited deck can still keep them hidden. A null popup is reported with EXPECT because
  // gtest's ASSERT macros cannot be used in a function that returns a value. The single step lets
  // callers read the popup straight away.
  CardInformation* Open(std::shared_ptr<userIdolCard> card, bool isSetActive = false,
                        CardInformation::OnFinish onFinish = nullptr, bool isLock = false) {
    CardInformation* popup = manager->AddChild(nullptr, CardInformationTemplate());
    EXPECT_NE(popup, nullptr);
    if (popup) popup->Show(std::move(card), isSetActive, std::move(onFinish), isLock);
    ui.Step();
    return popup;
  }
  // Shown within the popup (a dialog stacked over it hides the popup itself).
  bool Shown(const std::string& name) {
    // A node that does not exist counts as not shown, so a false result does not tell hidden from
    // absent. The name is a path below the popup, such as "nodeButton/btnSet".
    engine::Node* n = ui.Find(kPopup + name);
    return n && n->activeSelf();
  }
  static bool IndicatorUp() {
    // With no indicator created yet the answer is false. The request tests wait for this to turn
    // false, since a request is counted before its reply has been dealt with.
    Indicator* i = Indicator::Instance();
    return i && i->show;
  }
  // The zoomed card is looked up under the manager's node, beside the detail popup and not inside
  // it. Null means that no zoom is open.
  CardView* View() {
    engine::Node* n = manager->node().Find("CardView");
    return n ? n->GetComponent<CardView>() : nullptr;
  }
};

TEST_F(CardInformationTest, TextsOfNormalAndSuperCards) {
  AddMaster({.cardId = 10111});
  AddMaster({.cardId = 10112, .rarityType = 2, .isSuperBoostCard = true});
  // pctg is in hundredths of a percent, so 1250 reads 12.5 and 1234 reads 12.34, while 0 is drawn
  // as a dash. The second caption and period need both boost 2 and a master row with
  // isSuperBoostCard: 10111 with boost 2 and 10112 with boost 1 each keep the normal pair.
  struct Case {
    int cardId;
    int pctg;
    int boost;
    const char* pctgText;
    const char* caption;
    const char* period;
  } cases[] = {
      {10111, 0, 0, "ー", "特攻", "1/1 〜 1/31"},
      {10111, 1250, 2, "12.5％", "特攻", "1/1 〜 1/31"},  // boost 2 on a normal card
      {10112, 1234, 2, "12.34％", "超特攻", "1/10 〜 1/20"},
      {10112, 1000, 1, "10％", "特攻", "1/1 〜 1/31"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pctgText);
    CardInformation* popup = Open(Card(5, c.cardId, 3, c.pctg, c.boost));
    EXPECT_EQ(ui.TextOf(kPopup + "txtPctg"), c.pctgText);
    EXPECT_EQ(ui.TextOf(kPopup + "txtTitlePctg"), c.caption);
    EXPECT_EQ(ui.TextOf(kPopup + "txtSkillPeriod"), c.period);
    EXPECT_EQ(ui.TextOf(kPopup + "txtLevel"), "3");
    // The left number is the card's own experience, 30 at level 3, and the right one is the amount
    // listed for that level.
    EXPECT_EQ(ui.TextOf(kPopup + "txtExp"),
              "<color=#533700FF>30</color> <color=#8E7556FF>/ 300</color>");
    EXPECT_EQ(ui.TextOf(kPopup + "txtCardGet"), "ガチャで入手");
    // Each round closes its popup, so the fixed path finds the popup of the next case and not this
    // one.
    manager->Close(popup);
    ui.Step();
  }
}

TEST_F(CardInformationTest, MissingLevelOrCardOrMember) {
  AddMaster({.cardId = 10111});
  AddMaster({.cardId = 10999, .memberId = 77});
  // Level 120 has no row in the level table, so the right-hand amount falls back to 0 while the
  // card's own 1200 is still shown.
  Open(Card(5, 10111, 120));
  EXPECT_EQ(ui.TextOf(kPopup + "txtExp"),
            "<color=#533700FF>1200</color> <color=#8E7556FF>/ 0</color>");
  manager->CloseAll();
  ui.Step();
  int calls = 0;
  // 4242 has no master row, and 10999 has one whose member 77 is unknown. Either gap makes the
  // popup go away by itself.
  for (int id : {4242, 10999}) {
    // The returned pointer is left unused because this popup closes itself during the steps.
    Open(Card(5, id), true, [&](int64_t) { ++calls; });
    ui.Step();
    EXPECT_FALSE(ui.IsActive("Canvas/MenuPopup/CardInformation"));
  }
  // Closing for lack of data is not an answer, so the opener's callback stays silent for both
  // cards.
  EXPECT_EQ(calls, 0);
}

// Walks one rule at a time by changing the card, the edited deck or the arguments of Open.
// Visibility and interactability are checked apart, since several buttons stay visible while they
// cannot be pressed.
TEST_F(CardInformationTest, ButtonsFollowTheOpenerTheCardAndTheEditedDeck) {
  AddMaster({.cardId = 10111});
  AddMaster({.cardId = 10112,
             .rarityType = 2,
             .beforeEvolveCardId = 10111,
             .isBirthdayCard = true,
             .hasMovie = true});
  AddMaster({.cardId = 10113, .rarityType = 3, .beforeEvolveCardId = 10111});
  AddMaster({.cardId = 10118, .rarityType = 8});
  AddMaster({.cardId = 11310, .memberId = 13, .rarityType = 2});
  // The two cards differ in their master rows: b has an even rarity, a before card, the birthday
  // flag and a movie. That is why the before, movie and voice buttons are absent for a and present
  // for b.
  auto a = Card(1, 10111);
  auto b = Card(2, 10112);

  // One card in the deck: shown, not removable; the favourite likewise.
  EditDeck(1, 1, {a});
  Open(
      a, true, [](int64_t) {}, true);
  EXPECT_TRUE(Shown("nodeButton/btnRemove"));
  EXPECT_FALSE(Shown("nodeButton/btnSet"));
  // Removing a would leave the deck empty, so the button is drawn but cannot be pressed.
  EXPECT_FALSE(ui.IsInteractable(kPopup + "nodeButton/btnRemove"));
  EXPECT_TRUE(Shown("btnHomeLock"));
  EXPECT_FALSE(Shown("btnHomeUnLock"));
  EXPECT_FALSE(Shown("btnBefore"));  // odd rarity
  EXPECT_FALSE(Shown("btnMovie"));
  EXPECT_FALSE(Shown("btnVoice"));
  manager->CloseAll();
  // The last argument makes serial 1 the favourite. With two cards in the deck the only-card rule
  // no longer applies, so a is held back by being the favourite, and b, which is neither, can be
  // removed.
  EditDeck(1, 1, {a, b}, 1);
  Open(
      a, true, [](int64_t) {}, true);
  EXPECT_FALSE(ui.IsInteractable(kPopup + "nodeButton/btnRemove"));
  manager->CloseAll();
  Open(
      b, true, [](int64_t) {}, true);
  EXPECT_TRUE(ui.IsInteractable(kPopup + "nodeButton/btnRemove"));
  EXPECT_TRUE(Shown("btnBefore"));
  EXPECT_TRUE(Shown("btnMovie"));
  EXPECT_TRUE(Shown("btnVoice"));
  manager->CloseAll();

  // Odd rarity with a before card still has no before button; rarity 8
  // outside a secondary deck cannot be set.
  EditDeck(101, 2, {nullptr, nullptr, nullptr, nullptr, nullptr});
  Open(
      Card(3, 10113), true, [](int64_t) {}, true);
  EXPECT_FALSE(Shown("btnBefore"));
  // While a deck of type 2 is edited, a card of rarity 3 shows the set button without letting it
  // be pressed, even though all five slots are empty.
  EXPECT_FALSE(ui.IsInteractable(kPopup + "nodeButton/btnSet"));
  manager->CloseAll();
  Open(
      Card(4, 10118), true, [](int64_t) {}, true);
  EXPECT_TRUE(Shown("nodeButton/btnSet"));
  EXPECT_FALSE(ui.IsInteractable(kPopup + "nodeButton/btnSet"));
  manager->CloseAll();

  // A graduated member's card: neither deck nor home-lock buttons.
  Open(
      Card(6, 11310), true, [](int64_t) {}, true);
  EXPECT_FALSE(Shown("nodeButton"));
  EXPECT_FALSE(Shown("btnHomeLock"));
  EXPECT_FALSE(Shown("btnHomeUnLock"));
  manager->CloseAll();

  // From the card-get popup: serial 0, no movie, no deck or lock buttons.
  GameData::Instance().changedCardDeck.reset();
  // The defaults of Open ask for no deck or lock buttons. The movie button is a separate matter:
  // row 10112 has a movie and showed the button above with serial 2, so here serial 0 is what
  // hides it.
  Open(Card(0, 10112));
  EXPECT_FALSE(Shown("btnMovie"));
  EXPECT_FALSE(Shown("nodeButton"));
  EXPECT_FALSE(Shown("btnHomeLock"));
  manager->CloseAll();
  // No working copy: the deck buttons stay hidden even when asked for.
  Open(
      a, true, [](int64_t) {}, true);
  EXPECT_FALSE(Shown("nodeButton/btnSet"));
  EXPECT_FALSE(Shown("nodeButton/btnRemove"));
}

TEST_F(CardInformationTest, EditedDeckMissingShowsNoDeckButtons) {
  AddMaster({.cardId = 10111});
  EditDeck(1, 1, {});
  // The working copy now names deck 5 while its list holds deck 1. The lookup finds nothing, and
  // both deck buttons stay hidden although the opener asked for them.
  GameData::Instance().changedCardDeck->deckId = 5;
  Open(
      Card(1, 10111), true, [](int64_t) {}, true);
  EXPECT_FALSE(Shown("nodeButton/btnSet"));
  EXPECT_FALSE(Shown("nodeButton/btnRemove"));
}

TEST_F(CardInformationTest, SetAnswersOnceThenTheDialogClosesThePopup) {
  AddMaster({.cardId = 10111});
  EditDeck(1, 1, {});
  std::vector<int64_t> answers;
  // The callback receives the serial of the card to set, here 7. The popup itself only reports the
  // choice; changing the deck is up to the opener.
  Open(
      Card(7, 10111), true, [&](int64_t id) { answers.push_back(id); }, true);
  ASSERT_TRUE(ui.Tap(kPopup + "nodeButton/btnSet"));
  ui.Step();
  EXPECT_EQ(ui.TextOf("Canvas/MenuPopup/DialogOK/text_body"), "デッキにセットしました。");
  ASSERT_TRUE(ui.Tap("Canvas/MenuPopup/DialogOK/btnOK"));
  ASSERT_TRUE(ui.StepUntil([&] { return !ui.Find("Canvas/MenuPopup/CardInformation"); }));
  // Compared only after the popup has gone, so a second answer given while closing would show up
  // as an extra entry.
  EXPECT_EQ(answers, std::vector<int64_t>{7});
}

TEST_F(CardInformationTest, ZoomShowsTheBeforeCardAndHoldsTheButtonsUntilItCloses) {
  AddMaster({.cardId = 10111});
  AddMaster({.cardId = 10112, .rarityType = 2, .beforeEvolveCardId = 10111});
  int closes = 0;
  Open(Card(2, 10112), false, [&](int64_t) { ++closes; });
  // Switches the popup to the card before evolving. The zoom opened next has to follow that
  // choice, which is why 10111 is expected below and not the opened 10112.
  ASSERT_TRUE(ui.Tap(kPopup + "btnBefore"));
  EXPECT_TRUE(Shown("btnAfter"));
  ASSERT_TRUE(ui.Tap(kPopup + "btnZoom"));
  // The zoom-out button becomes active only some steps after the tap, so the test waits for it
  // before looking at the enlarged card.
  ASSERT_TRUE(
      ui.StepUntil([&] { return ui.IsActive("Canvas/MenuPopup/CardView/content/goZooOut"); }));
  CardView* view = View();
  ASSERT_NE(view, nullptr);
  Common_Card* big =
      ui.Find("Canvas/MenuPopup/CardView/content/goCard")->GetChild(0)->GetComponent<Common_Card>();
  ASSERT_NE(big, nullptr);
  ASSERT_NE(big->mst, nullptr);
  EXPECT_EQ(big->mst->cardId, 10111);
  EXPECT_TRUE(Shown("dark"));
  // Close is held while zoomed.
  ui.Find(kPopup + "btnClose")->GetComponent<engine::Button>()->onClick.Invoke();
  ui.Step();
  EXPECT_EQ(closes, 0);
  ASSERT_TRUE(ui.Tap("Canvas/MenuPopup/CardView/content/goZooOut"));
  ui.Step();
  EXPECT_FALSE(Shown("dark"));
  EXPECT_EQ(ui.Find("Canvas/MenuPopup/CardView"), nullptr);
  // The same call as before now gets through, which shows that closing the zoom releases the hold.
  // The opener is told once.
  ui.Find(kPopup + "btnClose")->GetComponent<engine::Button>()->onClick.Invoke();
  ui.Step();
  EXPECT_EQ(closes, 1);
}

TEST_F(CardInformationTest, HomeLockAsksSendsAndSwapsTheButtons) {
  AddMaster({.cardId = 10111});
  auto card = Card(9, 10111);
  Open(card, false, nullptr, true);
  // The server's own handling checks the serial; the reply is scripted.
  api.Fault("changeHomeLockCard", "http500");
  ASSERT_TRUE(ui.Tap(kPopup + "btnHomeLock"));
  ui.Step();
  EXPECT_EQ(ui.TextOf("Canvas/MenuPopup/DialogOKCancel/text_body"),
            "ホーム画面にロック設定しますか？");
  ASSERT_TRUE(ui.Tap("Canvas/MenuPopup/DialogOKCancel/btnOK"));
  // Both conditions are needed: the count shows that the request went out, and the lowered
  // indicator that its failure was handled.
  ASSERT_TRUE(ui.StepUntil([&] { return api.Count("changeHomeLockCard") == 1 && !IndicatorUp(); }));
  // A few more steps give a wrongly swapped button time to appear before the check.
  ui.Step(5);
  EXPECT_TRUE(Shown("btnHomeLock"));  // the failure keeps the buttons
  manager->CloseAll();
  ui.Step();
  Open(card, false, nullptr, true);
  api.Reply("changeHomeLockCard", "{}");
  ASSERT_TRUE(ui.Tap(kPopup + "btnHomeLock"));
  ui.Step();
  ASSERT_TRUE(ui.Tap("Canvas/MenuPopup/DialogOKCancel/btnOK"));
  // The swap waits for the server's reply, so the unlock button is awaited and not expected right
  // after OK.
  ASSERT_TRUE(ui.StepUntil([&] { return Shown("btnHomeUnLock"); }));
  EXPECT_FALSE(Shown("btnHomeLock"));
  EXPECT_EQ(api.Keys("changeHomeLockCard"), R"("cardSerialNo":9)");
}

// Adds a card with a movie and access to the scripted player. Its tests open the card with serial
// 3, because serial 0 would hide the movie button.
class CardMovieTest : public CardInformationTest {
 protected:
  void SetUp() override {
    CardInformationTest::SetUp();
    // A skip raised in the base SetUp returns only from that function, so this override has to
    // stop by itself before it touches the fixture.
    if (IsSkipped()) return;
    AddMaster({.cardId = 10119, .rarityType = 10, .hasMovie = true});
  }
  // The player of the popup opened last. Call it only after Open, as back() on an empty list is
  // undefined.
  engine::ScriptedVideoPlayer& Player() { return *players.back(); }
};

TEST_F(CardMovieTest, TheSameAddressPlaysTwiceAndTheMusicComesBack) {
  api.Reply("getIdolMovieUrl", R"({"movieUrl":"https://127.0.0.1/movie/10119.mp4"})", 2);
  Open(Card(3, 10119));
  ASSERT_EQ(players.size(), 1u);
  // Both rounds use one popup and one player. The second proves that an unchanged address is
  // prepared and played again, and that the first round left the button usable.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    ASSERT_TRUE(ui.Tap(kPopup + "btnMovie"));
    ASSERT_TRUE(ui.StepUntil([&] { return Shown("dark"); }));
    EXPECT_TRUE(Player().isPlaying());
    // The end of the movie is reached only when the player has stopped and the dark cover is gone.
    // The music is checked after that.
    ASSERT_TRUE(ui.StepUntil([&] { return !Player().isPlaying() && !Shown("dark"); }));
    EXPECT_EQ(audio->currentBGMName, "BGM_01");
  }
  EXPECT_EQ(Player().playbackCount(), 2);
  EXPECT_EQ(Player().url(), "https://127.0.0.1/movie/10119.mp4");
  // The address is not kept between plays: each tap asks the server again.
  EXPECT_EQ(api.Count("getIdolMovieUrl"), 2);
}

TEST_F(CardMovieTest, RefusedAddressesAndPlayerErrorsShowTheNetworkError) {
  for (const char* url : {"file:///etc/passwd", "/tmp/x.mp4", "rtmp://h/x", "concat:a|b", ""}) {
    SCOPED_TRACE(url);
    api.Reply("getIdolMovieUrl", std::string(R"({"movieUrl":")") + url + R"("})");
    Open(Card(3, 10119));
    ASSERT_TRUE(ui.Tap(kPopup + "btnMovie"));
    ASSERT_TRUE(ui.StepUntil([&] { return ui.IsActive("Canvas/MenuPopup/DialogOK"); }));
    EXPECT_EQ(ui.TextOf("Canvas/MenuPopup/DialogOK/text_body"), ConstDefine::TXT_NetworkError);
    // Zero prepares show that the address was turned down before it reached the player, so the
    // error does not come from a failed playback.
    EXPECT_EQ(Player().prepareCount(), 0);
    EXPECT_EQ(audio->currentBGMName, "BGM_01");
    manager->CloseAll();
    ui.Step();
  }
  api.Reply("getIdolMovieUrl", R"({"movieUrl":"https://127.0.0.1/movie/broken.mp4"})");
  Open(Card(3, 10119));
  // This address passes the check, so the error has to come from the player. The script is set
  // after Open, which creates the player, and before the tap that starts it.
  engine::ScriptedVideoPlayer::Script broken;
  broken.prepareError = "no such movie";
  Player().SetScript(broken);
  ASSERT_TRUE(ui.Tap(kPopup + "btnMovie"));
  ASSERT_TRUE(ui.StepUntil([&] { return ui.IsActive("Canvas/MenuPopup/DialogOK"); }));
  EXPECT_EQ(ui.TextOf("Canvas/MenuPopup/DialogOK/text_body"), ConstDefine::TXT_NetworkError);
  EXPECT_TRUE(Shown("btnMovie"));
}

TEST_F(CardMovieTest, ClosedMidMovieStopsItAndPlaysTheMusic) {
  api.Reply("getIdolMovieUrl", R"({"movieUrl":"https://127.0.0.1/movie/10119.mp4"})");
  CardInformation* popup = Open(Card(3, 10119));
  engine::ScriptedVideoPlayer::Script endless;
  // A length of -1 gives a movie that does not end by itself, so the close is what has to stop it.
  endless.length = -1;
  Player().SetScript(endless);
  ASSERT_TRUE(ui.Tap(kPopup + "btnMovie"));
  ASSERT_TRUE(ui.StepUntil([&] { return Player().isPlaying(); }));
  // With the music stopped here, finding BGM_01 afterwards points to the close path having started
  // it again.
  audio->StopBGM();
  manager->Close(popup);
  ui.Step(2);
  EXPECT_EQ(audio->currentBGMName, "BGM_01");
  EXPECT_FALSE(IndicatorUp());
}

TEST_F(CardMovieTest, MovieRequestFailureKeepsTheButton) {
  api.Fault("getIdolMovieUrl", "http500");
  Open(Card(3, 10119));
  ASSERT_TRUE(ui.Tap(kPopup + "btnMovie"));
  ASSERT_TRUE(ui.StepUntil([&] { return api.Count("getIdolMovieUrl") == 1 && !IndicatorUp(); }));
  ui.Step(5);
  // After a failed request the button must be both visible and pressable, so the player can try
  // again without reopening the popup.
  EXPECT_TRUE(ui.Find(kPopup + "btnMovie")->GetComponent<engine::Button>()->interactable());
  EXPECT_TRUE(Shown("btnMovie"));
  EXPECT_EQ(Player().prepareCount(), 0);
}

}  // namespace

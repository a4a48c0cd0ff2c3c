/*
 * Plays the card-deck block of the second result screen against hand-made results: the experience
 * number built up bonus by bonus, the intimacy lines, evolution popups, reward notices and the
 * bonus detail. The fixture puts master cards and a played deck into the data singletons before a
 * test calls Open. After that, time passes through the frame stepper, and the tests read the node
 * tree by path, taking the OK button as the sign that the screen has run through. Tests that open
 * several screens destroy each one before the next, since all of them use the same paths.
 */
#include "ingame/views/Result2/Result2_Element_Carddeck.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "collection/deck/CardDeckItemResult.h"
#include "collection/deck/CardDeckResult.h"
#include "data/GameData.h"
#include "data/master/MasterData.h"
#include "data/master/MstIdolCard.h"
#include "data/model/userData.h"
#include "data/model/userIdolCard.h"
#include "data/model/userInfo.h"
#include "engine/canvas/Selectable.h"
#include "engine/scene/Node.h"
#include "ingame/Result2Fixture.h"
#include "ingame/views/Result2/Result2_Detail.h"
#include "services/BuiltinResources.h"
#include "ui/AbstractPopup.h"
#include "ui/Layout.h"
#include "ui/number/ImageNumber.h"

namespace {

using mallowfen::daifugo::GameResult;
using mallowfen::daifugo::Result2_Detail;
using mallowfen::daifugo::Result2_Element_Carddeck;

// A stand-in for the evolution popup of the collection: it keeps the two
// cards it was opened with and finishes on its OK.
class TestEvolution : public AbstractPopup {
 public:
  int bef = 0;
  int aft = 0;
  std::function<void()> onFinish;
  void OnOK() {
    // The callback is moved into a local first, so it stays alive while it runs even if it
    // destroys this popup. With no callback set, OK does nothing.
    if (auto f = std::move(onFinish)) f();
  }
};

// Pairs the node name with a builder. The name matters: the tests find the popup under
// Canvas/MenuPopup by it, and tap its button as btnOK.
engine::Template<TestEvolution> TestEvolutionTemplate() {
  return {"TestEvolution", [](engine::Node& root) -> TestEvolution& {
            ui::Fill().ApplyTo(root.rect());
            auto& self = root.AddComponent<TestEvolution>();
            ui::Button(root, "btnOK", {.size = {200, 80}}, nullptr).onClick.AddListener([&self] {
              self.OnOK();
            });
            return self;
          }};
}

// The card-deck block on the second result screen, with a played deck of
// the cards 1001..1003 (1001 evolves into 2001, 1002 into 2002).
class Result2CarddeckTest : public Result2Fixture {
 protected:
  void SetUp() override {
    Result2Fixture::SetUp();
    auto cards = std::make_shared<MstIdolCardList>();
    // The evolved cards 2001 and 2002 need master entries too, because the tests read the cell's
    // mstCard after an evolution and expect those ids.
    for (int id : {1001, 1002, 1003, 2001, 2002}) {
      auto m = std::make_shared<MstIdolCard>();
      m->cardId = id;
      m->memberId = 1;
      m->maxLevel = 50;
      cards->push_back(m);
    }
    MasterData::Instance()->mstIdolCardList = cards;
    GameData& data = GameData::Instance();
    data._userData = std::make_shared<userData>();
    // The user's cardDeckId and the id of the single deck below are both 1, so the chosen deck is
    // the one in the list.
    data._userData->cardDeckId = 1;
    data._userInfo = std::make_shared<userInfo>();
    data._userInfo->userIdolCardDeckList = std::make_shared<userIdolCardDeckList>();
    auto deck = std::make_shared<userIdolCardDeck>();
    deck->cardDeckId = 1;
    deck->userIdolCardList = std::make_shared<userIdolCardList>();
    int serial = 1;
    for (int id : {1001, 1002, 1003}) {
      auto c = std::make_shared<userIdolCard>();
      c->cardSerialNo = serial++;
      c->cardId = id;
      c->level = 1;
      deck->userIdolCardList->push_back(c);
    }
    data._userInfo->userIdolCardDeckList->push_back(deck);
  }
  void TearDown() override {
    // The list hangs on a singleton that outlives the test, so it is dropped here, before the base
    // class takes down the rest.
    MasterData::Instance()->mstIdolCardList.reset();
    Result2Fixture::TearDown();
  }

  // Builds one card's level-up record with two steps, 10 and then 40 of 100, both at level 1, so
  // the gauge moves without crossing a level. An evolvedId of 0 leaves evolveCardInfo null, which
  // means the card does not evolve.
  static std::shared_ptr<cardLevelUpInfo> Record(int cardId, int evolvedId = 0) {
    auto r = std::make_shared<cardLevelUpInfo>();
    r->cardId = cardId;
    r->cardLevelUpList =
        std::make_shared<std::vector<std::shared_ptr<cardLevelUpInfo::CardLevelUp>>>();
    for (int exp : {10, 40}) {
      auto l = std::make_shared<cardLevelUpInfo::CardLevelUp>();
      l->level = 1;
      l->exp = exp;
      l->maxExp = 100;
      r->cardLevelUpList->push_back(l);
    }
    if (evolvedId != 0) {
      r->evolveCardInfo = std::make_shared<cardLevelUpInfo::EvolveCardInfo>();
      r->evolveCardInfo->cardId = evolvedId;
      r->evolveCardInfo->level = 1;
      r->evolveCardInfo->maxExp = 100;
    }
    return r;
  }

  // A result with level-up records for the three deck cards.
  static std::shared_ptr<GameResult> DeckResult(int evolve1001 = 0, int evolve1002 = 0) {
    auto r = NewResult();
    r->cardLevelUpInfoList = std::make_shared<cardLevelUpInfoList>();
    r->cardLevelUpInfoList->push_back(Record(1001, evolve1001));
    r->cardLevelUpInfoList->push_back(Record(1002, evolve1002));
    r->cardLevelUpInfoList->push_back(Record(1003));
    // Start and total are both 100; a test that wants the number to move sets factors and a
    // matching total itself.
    r->getCardExp = 100;
    r->getTotalCardExp = 100;
    return r;
  }

  // Path of a node inside the block; an empty rest gives the block itself, which Element relies
  // on.
  std::string Deck(const std::string& rest) const {
    return Block("Result2_Element_Carddeck", rest);
  }
  // Needs an open screen: the node found is dereferenced without a check.
  std::int64_t Shown() {
    return ui.Find(Deck("number_get_pt"))->GetComponent<ImageNumber>()->value();
  }
  Result2_Element_Carddeck* Element() {
    engine::Node* n = ui.Find(Deck(""));
    return n ? n->GetComponent<Result2_Element_Carddeck>() : nullptr;
  }

  static constexpr const char* kLabels[] = {"tx_bonustime", "tx_ikusei1", "tx_ikusei2",
                                            "tx_ikusei3",   "tx_honnin",  "tx_rankbonus",
                                            "tx_campaign"};
  // The label shown now ("" for none).
  std::string Label() {
    // Returns the first active label in the order of the array, so two labels active at once would
    // be reported as one.
    for (const char* l : kLabels)
      if (ui.IsActive(Deck(std::string("labels/") + l))) return l;
    return "";
  }

  // What one build-up showed. The first value is read before any frame, so values has one entry
  // more than changeFrames: values[i + 1] appeared in frame changeFrames[i].
  struct Seen {
    std::vector<std::int64_t> values;
    std::vector<std::string> labels;  // each label that showed, in order
    std::vector<int> changeFrames;
    bool bonusSound = false;
  };
  // Watches the number until the deck panel's gauges start (the count-up
  // sound of the build-up's end).
  Seen WatchBuildUp() {
    Seen s;
    s.values.push_back(Shown());
    // OK ends the watch. The limit of 600 stops a build-up that does not finish, and the caller's
    // comparisons then fail instead of the test hanging.
    for (int frame = 1; frame < 600 && !OkShown(); ++frame) {
      frames.Step();
      if (sound->se_bonus.IsPlaying()) s.bonusSound = true;
      // Only changes are recorded, so a bonus that leaves the number as it was adds no entry.
      if (Shown() != s.values.back()) {
        s.values.push_back(Shown());
        s.changeFrames.push_back(frame);
      }
      const std::string l = Label();
      // Gaps without a label are passed over and repeats of the last one are dropped, so a label
      // that stays up for many frames counts once.
      if (!l.empty() && (s.labels.empty() || s.labels.back() != l)) s.labels.push_back(l);
    }
    return s;
  }
};

// 100 through bonus time x2, ticket x3, the in-person factor 1 (skipped at
// no cost), the player rank x1.5 and no campaign to the server's 950.
TEST_F(Result2CarddeckTest, TheExperienceIsBuiltUpBonusByBonusToTheServersTotal) {
  auto r = DeckResult();
  r->timeBonusFactor = 2;
  r->cardTicketFactor = 3;
  r->honninBonusFactor = 1;
  r->playerRankBonusFactor = 1.5f;
  r->cardExpUpCampaignFactor = 1.0f;
  // The factors alone reach 100 x 2 x 3 x 1.5 = 900, so the last step to 950 can come only from
  // the server's total.
  r->getTotalCardExp = 950;
  Open(r);
  const Seen s = WatchBuildUp();
  EXPECT_EQ(s.values, (std::vector<std::int64_t>{100, 200, 600, 900, 950}));
  // Three labels for four changes: the factor of 1 shows none, and neither does the final move to
  // the total.
  EXPECT_EQ(s.labels, (std::vector<std::string>{"tx_bonustime", "tx_ikusei2", "tx_rankbonus"}));
  // Guards the indexes below. At 60 frames a second the first change is due at 36 + 6 = 42, with
  // two frames of tolerance.
  ASSERT_EQ(s.changeFrames.size(), 4u);
  // 0.6 s, then each bonus 0.1 s in; half a second between bonuses, none
  // lost to the skipped one; the total 0.4 s after the last bonus's end.
  EXPECT_NEAR(s.changeFrames[0], 42, 2);
  EXPECT_NEAR(s.changeFrames[1] - s.changeFrames[0], 30, 2);
  EXPECT_NEAR(s.changeFrames[2] - s.changeFrames[1], 30, 2);
  EXPECT_NEAR(s.changeFrames[3] - s.changeFrames[2], 24, 2);
  EXPECT_TRUE(OkShown());
}

TEST_F(Result2CarddeckTest, TicketsOtherThanTwoThreeOrTenShowNoLabelAndCampaignJumpsToTheTotal) {
  // Ticket factors 2, 3 and 10 have a label each (3 is covered by the test above). A factor of 5
  // still raises 100 to 500, but silently. In the campaign case 100 x 1.2 would be 120, yet the
  // number goes straight to the total of 130 and 120 does not appear.
  struct Case {
    int ticket;
    float campaign;
    int total;
    std::vector<std::int64_t> values;
    std::vector<std::string> labels;
  } cases[] = {
      {5, 1.0f, 500, {100, 500}, {}},
      {2, 1.0f, 200, {100, 200}, {"tx_ikusei1"}},
      {10, 1.0f, 1000, {100, 1000}, {"tx_ikusei3"}},
      {1, 1.2f, 130, {100, 130}, {"tx_campaign"}},
  };
  for (const Case& c : cases) {
    auto r = DeckResult();
    r->cardTicketFactor = c.ticket;
    r->cardExpUpCampaignFactor = c.campaign;
    r->getTotalCardExp = c.total;
    auto& screen = Open(r);
    const Seen s = WatchBuildUp();
    EXPECT_EQ(s.values, c.values) << c.ticket;
    EXPECT_EQ(s.labels, c.labels) << c.ticket;
    EXPECT_TRUE(s.bonusSound) << c.ticket;
    // The next round opens a screen under the same path, so this one has to be gone before the
    // lookups run again.
    screen.node().DestroyImmediate();
    frames.Step();
  }
}

TEST_F(Result2CarddeckTest, IntimacyLines) {
  // An unchanged level is written once, a raised one as before and after with an arrow. The gained
  // experience is shown as it comes: 150 stays "+150 Exp" beside a bonus of 20, which gets a line
  // of its own.
  struct Case {
    int before, after, exp, bonus;
    const char* desc;
    const char* point;
  } cases[] = {
      {3, 3, 12, 0, "親密度Lv.3", "+12 Exp"},
      {3, 4, 150, 20, "親密度Lv.3 → 親密度Lv.4", "+150 Exp"},
  };
  for (const Case& c : cases) {
    auto r = DeckResult();
    r->beforeIntimacyLv = c.before;
    r->afterIntimacyLv = c.after;
    r->getIntimacyExp = c.exp;
    r->getBonusIntimacyExp = c.bonus;
    // Honnin and campaign are on and birthday is off, so an icon tied to the wrong flag is
    // noticed. With a bonus of 0 the whole bonus line is hidden, and the icons are not looked at.
    r->isDispHonninIconByIntimacy = true;
    r->isDispBirthdayIconByIntimacy = false;
    r->isDispCampaignIconByIntimacy = true;
    auto& screen = Open(r);
    EXPECT_EQ(ui.TextOf(Deck("intimacyNormal/intimacyNormal_Desc")), c.desc);
    EXPECT_EQ(ui.TextOf(Deck("intimacyNormal/intimacyNormal_Point")), c.point);
    EXPECT_EQ(ui.IsActive(Deck("intimacyBonus")), c.bonus > 0);
    if (c.bonus > 0) {
      EXPECT_EQ(ui.TextOf(Deck("intimacyBonus/intimacyBonus_Point")), "+20 Exp");
      EXPECT_TRUE(ui.IsActive(Deck("intimacyBonus/intimacyBonus_Honnin")));
      EXPECT_FALSE(ui.IsActive(Deck("intimacyBonus/intimacyBonus_Birthday")));
      EXPECT_TRUE(ui.IsActive(Deck("intimacyBonus/intimacyBonus_Campaign")));
    }
    screen.node().DestroyImmediate();
    frames.Step();
  }
}

// Two evolved cards: the second popup opens only after the first one's OK,
// and each cell turns into its evolved card when its popup finishes.
TEST_F(Result2CarddeckTest, TwoEvolutionsFollowOneAnother) {
  std::vector<TestEvolution*> opened;
  // The setup keeps the done callback instead of calling it, so the screen waits until the test
  // taps OK.
  MenuPopup::Instance()->templates.Register<popup::CardEvolution>(
      TestEvolutionTemplate(), [&](TestEvolution& p, int bef, int aft, PopupDoneDelegate done) {
        p.bef = bef;
        p.aft = aft;
        p.onFinish = std::move(done);
        opened.push_back(&p);
      });
  Open(DeckResult(2001, 2002));
  const std::string popup = "Canvas/MenuPopup/TestEvolution";
  ASSERT_TRUE(ui.StepUntil([&] { return ui.IsActive(popup); }));
  ASSERT_EQ(opened.size(), 1u);
  // The first popup's fields are read while it is still open; after its OK the stored pointer must
  // not be used, though counting the entries remains fine.
  EXPECT_EQ(opened[0]->bef, 1001);
  EXPECT_EQ(opened[0]->aft, 2001);
  CardDeckResult* deck = Element()->cardDeckResult.get();
  ASSERT_NE(deck, nullptr);
  ASSERT_EQ(deck->deckCards.size(), 3u);
  // The popup is already open, but the cell still holds the old card.
  EXPECT_EQ(deck->deckCards[0]->mstCard->cardId, 1001);
  // Two seconds are ample for a second popup that did not wait.
  frames.Step(120);
  EXPECT_EQ(opened.size(), 1u);  // still waiting for the first OK
  EXPECT_FALSE(OkShown());
  ASSERT_TRUE(ui.Tap(popup + "/btnOK"));
  EXPECT_EQ(deck->deckCards[0]->mstCard->cardId, 2001);
  // The setup runs when the popup is opened, which may come before it is active. Hence the
  // separate wait for the active node before the next tap.
  ASSERT_TRUE(ui.StepUntil([&] { return opened.size() == 2; }));
  EXPECT_EQ(opened[1]->bef, 1002);
  EXPECT_EQ(opened[1]->aft, 2002);
  EXPECT_EQ(deck->deckCards[1]->mstCard->cardId, 1002);
  ASSERT_TRUE(ui.StepUntil([&] { return ui.IsActive(popup); }));
  ASSERT_TRUE(ui.Tap(popup + "/btnOK"));
  EXPECT_EQ(deck->deckCards[1]->mstCard->cardId, 2002);
  ASSERT_TRUE(ui.StepUntil([&] { return OkShown(); }));
  EXPECT_EQ(opened.size(), 2u);
  EXPECT_EQ(ui.Find(popup), nullptr);
}

// Until the collection registers the evolution popup none opens; the cells
// still turn into their evolved cards and the screen goes on.
TEST_F(Result2CarddeckTest, WithoutTheEvolutionPopupTheCellsStillEvolve) {
  // A precondition: a registration left over from another test would open a popup here and hold up
  // the screen.
  ASSERT_EQ(MenuPopup::Instance()->templates.Find<popup::CardEvolution>(), nullptr);
  Open(DeckResult(2001, 2002));
  ASSERT_TRUE(ui.StepUntil([&] { return OkShown(); }));
  CardDeckResult* deck = Element()->cardDeckResult.get();
  ASSERT_NE(deck, nullptr);
  EXPECT_EQ(deck->deckCards[0]->mstCard->cardId, 2001);
  EXPECT_EQ(deck->deckCards[1]->mstCard->cardId, 2002);
  // Card 1003 has no evolution in its record, so its cell must stay as it was.
  EXPECT_EQ(deck->deckCards[2]->mstCard->cardId, 1003);
}

TEST_F(Result2CarddeckTest, EachIntimacyRewardGetsItsNoticeInTurn) {
  auto r = DeckResult();
  for (int level : {4, 5}) {
    GameResult::IntimacyLvUpReward w;
    // The reward type doubles as the level here and selects the icon: type 4 is expected to show
    // icon_shinmitudo_04.
    w.rewardType = level;
    w.rewardMessage = "親密度Lv." + std::to_string(level) + "の報酬";
    r->intimacyLvUpRewardList.push_back(w);
  }
  Open(r);
  const std::string notice = "Canvas/MenuPopup/ResultItemGet";
  for (int level : {4, 5}) {
    ASSERT_TRUE(ui.StepUntil([&] { return ui.IsActive(notice); }));
    EXPECT_EQ(ui.TextOf(notice + "/panel/text_body"),
              "親密度Lv." + std::to_string(level) + "の報酬");
    EXPECT_EQ(
        ui.SpriteName(notice + "/panel/icon_item"),
        BuiltinResources::LoadSprite("iconItem/icon_shinmitudo_0" + std::to_string(level))->name);
    EXPECT_FALSE(OkShown());
    ASSERT_TRUE(ui.Tap(notice + "/panel/btn_ok"));
    // Gives the closed notice a frame to go away. The next one has the same path, and the wait
    // above could otherwise match the old node.
    frames.Step();
  }
  ASSERT_TRUE(ui.StepUntil([&] { return OkShown(); }));
}

// The detail button works only once the screen has been presented; its
// popup lists each bonus, those that did not apply as "- 倍".
TEST_F(Result2CarddeckTest, TheDetailListsTheBonusesOnceTheScreenIsPresented) {
  auto r = DeckResult();
  r->getCardExp = 1234;
  // Not every factor treats 1 alike: a ticket factor of 1 is listed as "- 倍", while a honnin
  // factor of 1 is listed as "1 倍". The time bonus counts as not applied at 0.
  r->cardTicketFactor = 1;
  r->honninBonusFactor = 1;
  r->timeBonusFactor = 0;
  r->playerRankBonusFactor = 1.25f;
  r->cardExpUpCampaignFactor = 2.0f;
  Open(r);
  frames.Step();
  EXPECT_FALSE(ui.IsInteractable(Deck("btn_detail")));
  ASSERT_TRUE(ui.StepUntil([&] { return OkShown(); }));
  EXPECT_TRUE(ui.IsInteractable(Deck("btn_detail")));
  ASSERT_TRUE(ui.Tap(Deck("btn_detail")));
  const std::string d = "Canvas/MenuPopup/Result2_Detail/panel/";
  ASSERT_NE(ui.Find(d + "value_kihon"), nullptr);
  struct Line {
    const char* name;
    const char* value;
    bool enabled;
  } lines[] = {
      {"kihon", "1,234", true},        {"ikusei_ticket", "- 倍", false},
      {"bonus_honnin", "1 倍", true},  {"bonus_time", "- 倍", false},
      {"bonus_rank", "1.25 倍", true}, {"bonus_campaign", "2 倍", true},
  };
  // The expected colours come from the popup itself, so a change of palette does not break the
  // test.
  auto* detail = ui.Find("Canvas/MenuPopup/Result2_Detail")->GetComponent<Result2_Detail>();
  for (const Line& l : lines) {
    EXPECT_EQ(ui.TextOf(d + "value_" + l.name), l.value) << l.name;
    const engine::Color colour =
        ui.Find(d + "value_" + l.name)->GetComponent<engine::Text>()->color();
    const engine::Color want = l.enabled ? detail->color_value_enable : detail->color_value_disable;
    EXPECT_EQ(colour.r, want.r) << l.name;
    EXPECT_EQ(colour.g, want.g) << l.name;
  }
  // A picture of the detail, for a look by eye.
  const std::filesystem::path dir =
      std::filesystem::path(DAIFUGO_BINARY_DIR) / "test-artifacts" / "ingame";
  std::filesystem::create_directories(dir);
  EXPECT_TRUE(ui.Screenshot((dir / "result2_detail.png").string()));
  ASSERT_TRUE(ui.Tap("Canvas/MenuPopup/Result2_Detail/panel/btn_close"));
  frames.Step();
  EXPECT_EQ(ui.Find("Canvas/MenuPopup/Result2_Detail"), nullptr);
}

// Rounding comes before trimming: 1.0004 becomes 1.000 and then "1". Zeros before the decimal
// point must survive, as in "10", and 1.2f, which has no exact binary form, must still read "1.2".
TEST(Result2DetailFormat, FactorsHaveThreeDecimalsAtMostWithoutTrailingZeros) {
  struct Case {
    float factor;
    const char* text;
  } cases[] = {{1.25f, "1.25"}, {2.0f, "2"},    {1.5f, "1.5"}, {1.125f, "1.125"},
               {10.0f, "10"},   {1.0004f, "1"}, {1.2f, "1.2"}};
  for (const Case& c : cases)
    EXPECT_EQ(Result2_Detail::TrimmedFactor(c.factor), c.text);
}

TEST_F(Result2CarddeckTest, AGrossFactorDoesNotWrapTheNumberAround) {
  auto r = DeckResult();
  // 2,000,000,000 x 4 is 8,000,000,000, far above the 32-bit limit of 2,147,483,647. Wrapped to 32
  // bits it would come out as -589,934,592, which the check for a positive second value catches.
  r->getCardExp = 2000000000;
  r->timeBonusFactor = 4;
  r->getTotalCardExp = 5;
  Open(r);
  const Seen s = WatchBuildUp();
  ASSERT_GE(s.values.size(), 2u);
  EXPECT_GT(s.values[1], 0);
  // The server's total wins even when it lies far below the built-up number.
  EXPECT_EQ(s.values.back(), 5);
}

}  // namespace

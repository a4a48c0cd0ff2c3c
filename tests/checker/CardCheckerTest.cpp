// The card checker: period keys, the date filter ("after", not "on"), the
// period choice, the entries' texts, the info popup's before / after
// buttons, paging at the ends and the zoom of the card before evolution.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "checker/out/CardCheckerInfo.h"
#include "checker/out/CardCheckerList.h"
#include "checker/out/CardCheckerListElement.h"
#include "collection/card/CardView.h"
#include "data/GameData.h"
#include "data/master/MasterData.h"
#include "data/master/MstIdolCard.h"
#include "data/master/MstIdolMember.h"
#include "engine/canvas/Dropdown.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "services/audio/AudioManager.h"
#include "support/ScreenTest.h"
#include "ui/MenuPopup.h"
#include "ui/PopupLayer.h"
#include "ui/card/Common_Card.h"

namespace {

using namespace OutGameChecker;

TEST(CardCheckerKeyTest, PeriodTextsBecomeKeysOrNone) {
  struct Case {
    std::string text;
    std::optional<std::string> key;
  };
  const Case cases[] = {
      {"2020.01.31", "20200131"},
      {"2020.1.5", "20200105"},
      // The day takes every digit of its part: a closing time lengthens it.
      {"2020.03.01 18:00まで", "20200311800"},
      {"20200.01.01", "202000101"},
      {" 2020.01.31", "20200131"},
      {"2020.x.31", std::nullopt},
      {"2020.01.まで", std::nullopt},
      {"2020.01", std::nullopt},
      // A day past what an int holds: no key, no crash.
      {"2020.01.99999999999", std::nullopt},
      {"99999999999.01.01", std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CardCheckerList::ParseString(c.text), c.key) << c.text;
}

class CardCheckerTest : public support::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    if (IsSkipped()) return;
    AudioManager::SetOutput(AudioManager::Output::Frames);
    audio = &engine::SceneManager::CreateRoot("AudioManager").AddComponent<AudioManager>();
    GameData::Instance().enableDownloadBundle = false;
    MasterData& m = *MasterData::Instance();
    savedCards = m.mstIdolCardList;
    m.mstIdolCardList = std::make_shared<MstIdolCardList>();
    member = std::make_shared<MstIdolMember>();
    member->memberId = 12;
    // Normal cards (odd rarity) in master order, an evolved one, another member's.
    Card(1, 1, "2020/01/31 23:59まで");
    Card(2, 3, "2020/02/01 13:59まで");
    Card(3, 5, "2020/03/01 18:00まで");
    Card(4, 1, "");
    Card(5, 3, "2020/02/01 13:59まで");
    Card(6, 7, "2020/01/99999999999 まで");
    Card(7, 9, "2026/12/01 10:00 〜 2027/01/31 23:59");
    Card(8, 2, "2020/12/31 23:59まで", 1);
    Card(9, 2, "2020/12/31 23:59まで");
    Card(99, 1, "2021/01/01 13:59まで", 0, 13);
    PopupLayer layer = PopupLayer::Build(canvas);
    manager = &layer.menuPopup;
  }

  void TearDown() override {
    if (MasterData* m = MasterData::Instance()) m->mstIdolCardList = savedCards;
    ScreenTest::TearDown();
  }

  void Card(int id, int rarity, std::string period, int before = 0, int memberId = 12) {
    auto c = std::make_shared<MstIdolCard>();
    c->cardId = id;
    c->memberId = memberId;
    c->rarityType = rarity;
    c->beforeEvolveCardId = before;
    c->sucidePeriod = std::move(period);
    c->cardName = "カード" + std::to_string(id);
    c->seasonId = id % 3 + 1;
    c->takingWay = "ガチャ";
    MasterData::Instance()->mstIdolCardList->push_back(c);
  }

  CardCheckerList& List(bool isNormal, const std::string& filter) {
    auto* list = manager->AddChild(nullptr, CardCheckerListTemplate());
    list->Show(member, isNormal, filter);
    ui.Step();
    return *list;
  }

  std::vector<int> Listed(const CardCheckerList& list) {
    std::vector<int> ids;
    for (const auto& item : list.cardItems)
      if (item && item->mstCard) ids.push_back(item->mstCard->cardId);
    return ids;
  }

  static std::vector<std::string> Options(const engine::Dropdown& dd) {
    std::vector<std::string> texts;
    for (const auto& o : dd.options)
      texts.push_back(o.text);
    return texts;
  }

  static int Shown(const CardCheckerInfo& info) {
    return info.mstIdolCard ? info.mstIdolCard->cardId : 0;
  }

  AudioManager* audio = nullptr;
  MenuPopup* manager = nullptr;
  std::shared_ptr<MstIdolMember> member;
  std::shared_ptr<MstIdolCardList> savedCards;
};

TEST_F(CardCheckerTest, TheDateFilterListsCardsEndingAfterTheDate) {
  struct Case {
    std::string filter;
    std::vector<int> listed;
  };
  const Case cases[] = {
      // No filter: every normal card of the member, in master order.
      {"", {1, 2, 3, 4, 5, 6, 7}},
      // 2020/01/31 23:59 is on the day, not after it; 13:59 of the next day
      // is; 18:00 keeps its digits (a longer key); the undated card, the
      // day past an int and the range with four "/" are out.
      {"2020/01/31", {2, 3, 5}},
      {"2020/02/01", {3}},
      // A filter that keeps nothing lists nothing (not everything).
      {"2099/01/01", {}},
  };
  for (const Case& c : cases) {
    CardCheckerList& list = List(true, c.filter);
    EXPECT_EQ(Listed(list), c.listed) << c.filter;
    list.Close();
    ui.Step();
  }
  EXPECT_EQ(Listed(List(false, "")), (std::vector<int>{8, 9}));
}

TEST_F(CardCheckerTest, ThePeriodChoiceListsOnePeriodOrAll) {
  CardCheckerList& list = List(true, "2020/02/01");
  EXPECT_EQ(Options(*list.dropFilter),
            (std::vector<std::string>{"全て表示", "2020/01/31 23:59まで", "2020/02/01 13:59まで",
                                      "2020/03/01 18:00まで", "", "2020/01/99999999999 まで",
                                      "2026/12/01 10:00 〜 2027/01/31 23:59"}));
  EXPECT_EQ(ui.TextOf("Canvas/MenuPopup/CardCheckerList/dropFilter/Label"), "全て表示");
  list.dropFilter->SetValue(2);
  ui.Step();
  EXPECT_EQ(Listed(list), (std::vector<int>{2, 5}));
  EXPECT_EQ(ui.TextOf("Canvas/MenuPopup/CardCheckerList/scroll/content/item1/txtData"),
            "シーズン:<color=#FFF000>3\n5</color>");
  // The empty period's option does nothing; "全て表示" lists every card.
  list.dropFilter->SetValue(4);
  EXPECT_EQ(Listed(list), (std::vector<int>{2, 5}));
  list.dropFilter->SetValue(0);
  EXPECT_EQ(Listed(list), (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
  list.OnRefineCards(99);
  EXPECT_EQ(Listed(list).size(), 7u);
}

TEST_F(CardCheckerTest, ATappedEntryOpensTheInfoPagingThroughTheListedCards) {
  List(true, "2020/01/31");
  const std::string entry =
      "Canvas/MenuPopup/CardCheckerList/scroll/content/item1/node/Common_Card";
  ASSERT_TRUE(ui.Find(entry));
  audio->seButton.Stop();
  ASSERT_TRUE(ui.Tap(entry));
  ui.Step();
  engine::Node* node = ui.Find("Canvas/MenuPopup/CardCheckerInfo");
  ASSERT_TRUE(node);
  auto* info = node->GetComponent<CardCheckerInfo>();
  EXPECT_TRUE(audio->seButton.IsPlaying());
  EXPECT_EQ(Shown(*info), 3);
  EXPECT_EQ(info->mstIdolCards.size(), 3u);
  EXPECT_EQ(ui.TextOf("Canvas/MenuPopup/CardCheckerInfo/txtCardId"), "3");
  EXPECT_EQ(ui.TextOf("Canvas/MenuPopup/CardCheckerInfo/txtSkillPeriod"), "2020/03/01 18:00まで");
  // The ends: nothing, and no sound.
  struct Step {
    bool isNext;
    int shown;
    bool sound;
  };
  const Step steps[] = {
      {false, 2, true}, {false, 2, false}, {true, 3, true}, {true, 5, true}, {true, 5, false}};
  for (const Step& s : steps) {
    audio->seButton.Stop();
    info->OnCardChange(s.isNext);
    EXPECT_EQ(Shown(*info), s.shown);
    EXPECT_EQ(audio->seButton.IsPlaying(), s.sound);
  }
}

TEST_F(CardCheckerTest, BeforeAndAfterEvolutionAndTheZoomOfTheCardShown) {
  auto find = [](int id) { return MasterData::Instance()->mstIdolCardList->FindByCardId(id); };
  auto* info = manager->AddChild(nullptr, CardCheckerInfoTemplate());
  // A normal card, and an evolved card without a card before it: no button.
  info->Show(find(1), {find(1), find(8), find(9)});
  EXPECT_FALSE(info->btnBefore->activeSelf());
  info->Show(find(9), {find(1), find(8), find(9)});
  EXPECT_FALSE(info->btnBefore->activeSelf());
  info->Show(find(8), {find(1), find(8), find(9)});
  EXPECT_TRUE(info->btnBefore->activeSelf());
  EXPECT_FALSE(info->btnAfter->activeSelf());
  ASSERT_TRUE(ui.Tap("Canvas/MenuPopup/CardCheckerInfo/btnBefore"));
  EXPECT_FALSE(info->btnBefore->activeSelf());
  EXPECT_TRUE(info->btnAfter->activeSelf());
  // The zoom shows the card before evolution while its picture is shown.
  ASSERT_TRUE(ui.Tap("Canvas/MenuPopup/CardCheckerInfo/btnZoom"));
  ui.Step();
  engine::Node* view = ui.Find("Canvas/MenuPopup/CardView");
  ASSERT_TRUE(view);
  auto* card = view->GetComponent<CardView>()->goCard->GetChild(0)->GetComponent<Common_Card>();
  ASSERT_TRUE(card && card->mst);
  EXPECT_EQ(card->mst->cardId, 1);
  ASSERT_TRUE(ui.StepUntil([&] { return info->goDark->activeSelf(); }));
  view->GetComponent<CardView>()->OnClose();
  ui.Step();
  EXPECT_FALSE(info->goDark->activeSelf());
  // Back after evolution; paging resets the buttons.
  ASSERT_TRUE(ui.Tap("Canvas/MenuPopup/CardCheckerInfo/btnAfter"));
  EXPECT_TRUE(info->btnBefore->activeSelf());
  ASSERT_TRUE(ui.Tap("Canvas/MenuPopup/CardCheckerInfo/btnBefore"));
  info->OnCardChange(true);
  EXPECT_EQ(Shown(*info), 9);
  EXPECT_FALSE(info->btnBefore->activeSelf());
  EXPECT_FALSE(info->btnAfter->activeSelf());
}

}  // namespace

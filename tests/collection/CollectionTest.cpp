// The collection tab against the reference server: the groups and tiles of
// the reply, the stock columns, and the decks committed when it is left.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>

#include "api/Client.h"
#include "collection/Collection.h"
#include "collection/CollectionItem.h"
#include "data/GameData.h"
#include "data/master/MasterData.h"
#include "data/master/MstIdolMember.h"
#include "data/model/userCollection.h"
#include "data/model/userData.h"
#include "data/model/userIdolCard.h"
#include "data/model/userInfo.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"
#include "services/image/ImageLoder.h"
#include "support/ScreenTest.h"
#include "ui/MenuPopup.h"
#include "ui/PopupLayer.h"

namespace {

// Drives the collection tab through opening and leaving, with the shared working copy
// GameData::changedCardDeck as the thread between the two. Show(true) leads to that copy being
// made, a test then edits the copy or picks another deck id, and Show(false) compares it with the
// player's decks, sends what differs and drops the copy. The fixture fills the member table before
// a tab opens, because groups and tiles depend on it. One test without a screen checks the stock
// counting alone.
TEST(CollectionItemStocks, RarityTypesCountInTheirColumnsAndOthersNowhere) {
  userCollection record;
  record.userCardCntList =
      std::make_shared<std::vector<std::shared_ptr<userCollection::userCardCnt>>>();
  // Pairs of rarity type and count. Type 3 lands in column 1 and type 10 in column 4, giving {0,
  // 2, 0, 0, 1}; types 0, 11 and -1 must be dropped without touching a column.
  for (auto [rarity, count] :
       {std::pair{3, 2}, std::pair{10, 1}, std::pair{0, 5}, std::pair{11, 7}, std::pair{-1, 9}}) {
    auto e = std::make_shared<userCollection::userCardCnt>();
    e->rarityType = rarity;
    e->cardCnt = count;
    record.userCardCntList->push_back(e);
  }
  EXPECT_EQ(CollectionItem::CountStocks(record), (std::array<int, 5>{0, 2, 0, 0, 1}));
  EXPECT_EQ(CollectionItem::CountStocks(userCollection{}), (std::array<int, 5>{}));
}

class CollectionTest : public support::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    ImageLoder::Ensure();
    PopupLayer::Build(canvas);
    // The server's members, team 3 left out of the table.
    auto members = std::make_shared<MstIdolMemberList>();
    // Pairs of member id and team. Members 1 and 2 share team 1, and member 7 sits in team 5, for
    // which the group test expects neither a group nor a tile.
    for (auto [id, team] :
         {std::pair{1, 1}, std::pair{2, 1}, std::pair{4, 2}, std::pair{10, 99}, std::pair{7, 5}}) {
      auto m = std::make_shared<MstIdolMember>();
      m->memberId = id;
      m->memberName = "m" + std::to_string(id);
      m->teamType = team;
      members->push_back(m);
    }
    MasterData::Instance()->mstIdolMemberList = members;
  }
  void TearDown() override {
    // The copy hangs on the GameData singleton, so a test that ends with the tab still open would
    // leave it behind, and the wait in Open() could then end at once on a stale copy.
    GameData::Instance().changedCardDeck.reset();
    ScreenTest::TearDown();
  }

  Collection& Open() {
    Collection& tab = engine::Instantiate(CollectionTemplate(), canvas);
    tab.Show(true);
    // The working copy appearing is the sign that the tab has finished loading. EXPECT is used
    // because ASSERT needs a function returning void, and this one returns the tab.
    EXPECT_TRUE(ui.StepUntil([&] { return GameData::Instance().changedCardDeck != nullptr; }));
    ui.Step();
    return tab;
  }
  // The player's stored decks, as opposed to the working copy that the tab edits.
  static const std::shared_ptr<userIdolCardDeckList>& Decks() {
    return GameData::Instance()._userInfo->userIdolCardDeckList;
  }
};

TEST_F(CollectionTest, GroupsFollowTheTeamOrderAndUnknownTeamsGetNoTile) {
  Collection& tab = Open();
  // Five members in four teams give three groups: 1, 2 and 99, with team 5 left out.
  ASSERT_EQ(tab.collectionItemGroups.size(), 3u);
  EXPECT_EQ(tab.collectionItemGroups[0]->team, 1);
  EXPECT_EQ(tab.collectionItemGroups[1]->team, 2);
  EXPECT_EQ(tab.collectionItemGroups[2]->team, 99);
  // No graduated member in the table: no graduated tile.
  EXPECT_EQ(tab.collectionItems.size(), 4u);
  for (const auto& item : tab.collectionItems)
    EXPECT_FALSE(item->isArchive);
}

TEST_F(CollectionTest, ADeckSwitchAloneSendsOnlyTheSelectedIdAndAnEmptyDeckNothing) {
  ASSERT_GE(Decks()->size(), 2u);
  Collection& tab = Open();
  const int inUse = GameData::Instance()._userData->cardDeckId;
  // Picks an id that differs from the one in use: 2 when deck 1 is in use, otherwise 1.
  const int other = inUse == 1 ? 2 : 1;
  tab.ChangeDeckId(other);
  tab.Show(false);
  ASSERT_TRUE(ui.StepUntil([&] { return api.Count("setIdolCardDeck") == 1; }));
  // The whole key text is compared, so a request that also carried deck contents would fail here.
  EXPECT_EQ(api.Keys("setIdolCardDeck"), "\"setCardDeckId\":" + std::to_string(other));
  EXPECT_EQ(GameData::Instance().changedCardDeck, nullptr);

  // A deck without cards cannot be switched to: nothing is sent.
  ui.StepUntil([&] { return GameData::Instance()._userData->cardDeckId == other; });
  tab.Show(true);
  ASSERT_TRUE(ui.StepUntil([&] { return GameData::Instance().changedCardDeck != nullptr; }));
  // Read after the tab is open again, so the last check compares with the id in use just before
  // the refused switch.
  const int before = GameData::Instance()._userData->cardDeckId;
  // A deck the player does not have counts as empty.
  tab.ChangeDeckId(98);
  tab.Show(false);
  // Nothing can be waited for when no request is expected, so ten frames give a wrong one time to
  // show. The count is cumulative: it stays at the 1 from the first switch.
  for (int i = 0; i < 10; ++i)
    ui.Step();
  EXPECT_EQ(api.Count("setIdolCardDeck"), 1);
  EXPECT_EQ(GameData::Instance()._userData->cardDeckId, before);
}

TEST_F(CollectionTest, OneChangedSlotSendsThatDeckAloneAndAShortDeckIsPadded) {
  Collection& tab = Open();
  auto& copy = GameData::Instance().changedCardDeck;
  for (const auto& deck : *copy->decks)
    EXPECT_GE(deck->userIdolCardList->size(), 5u);
  // Deck 2's first slot emptied (the copy of the same id, wherever it is).
  std::shared_ptr<userIdolCardDeck> deck2;
  for (const auto& d : *copy->decks)
    if (d->cardDeckId == 2) deck2 = d;
  ASSERT_NE(deck2, nullptr);
  auto& slots = *deck2->userIdolCardList;
  std::size_t filled = 0;
  // Serial number 0 marks an empty slot; the loop finds the first slot that holds a card.
  while (filled < slots.size() && slots[filled]->cardSerialNo == 0)
    ++filled;
  // Without a filled slot the index would be past the end of the list in the lines below.
  ASSERT_LT(filled, slots.size());
  const int64_t removed = slots[filled]->cardSerialNo;
  // An empty slot is a default card object, not a null pointer.
  slots[filled] = std::make_shared<userIdolCard>();
  // The favourite must be a card of the deck, so it is cleared when its card is the one taken out.
  if (deck2->oshiCardSerialNo == removed) deck2->oshiCardSerialNo = 0;
  // Reversing the copy makes a comparison by position see changes in decks that have none; only
  // matching by id finds deck 2 alone.
  std::reverse(copy->decks->begin(), copy->decks->end());
  tab.Show(false);
  ASSERT_TRUE(ui.StepUntil([&] { return api.Count("setIdolCardDeck") == 1; }));
  const std::string keys = api.Keys("setIdolCardDeck");
  EXPECT_NE(keys.find("\"cardDeckId\":2"), std::string::npos) << keys;
  EXPECT_EQ(keys.find("\"cardDeckId\":1"), std::string::npos) << keys;
  EXPECT_EQ(keys.find("\"cardDeckId\":3"), std::string::npos) << keys;
}

TEST_F(CollectionTest, AFailedCommitPutsTheFavouriteBackAndALateReplyBuildsNothing) {
  Collection& tab = Open();
  auto& user = GameData::Instance()._userData;
  const int member = user->memberId;
  const auto oshi = user->oshiCard;
  auto& copy = GameData::Instance().changedCardDeck;
  // Only the deck in use is changed: its member moves on by one and its favourite is cleared,
  // which makes leaving the tab alter the user's favourite data too.
  for (const auto& d : *copy->decks)
    if (d->cardDeckId == user->cardDeckId) d->memberId = member + 1, d->oshiCardSerialNo = 0;
  // Set before the tab is left, since leaving is what sends the request.
  api.Fault("setIdolCardDeck", "http500");
  tab.Show(false);
  // The new member is applied at once, before the reply; the failure then has to bring back both
  // the member and the favourite card saved above.
  EXPECT_EQ(user->memberId, member + 1);
  ASSERT_TRUE(ui.StepUntil([&] { return ui.IsActive("Canvas/MenuPopup/DialogNetError"); }));
  EXPECT_EQ(user->memberId, member);
  EXPECT_EQ(user->oshiCard, oshi);

  // Shown and left before the collection info arrives.
  MenuPopup::Instance()->CloseAll();
  // Opening the tab has already asked for the list, so the wait below looks for one request more
  // than this count.
  const int asked = api.Count("getCollectionInfoList");
  tab.Show(true);
  // No frame runs between showing and leaving, so the reply can only be handled once the tab is
  // hidden.
  tab.Show(false);
  ASSERT_TRUE(ui.StepUntil(
      [&] { return api.Count("getCollectionInfoList") == asked + 1 && !client().currentAPI; }));
  // Extra frames after the client has gone idle, so that anything built late from the reply would
  // be there to see.
  for (int i = 0; i < 20; ++i)
    ui.Step();
  EXPECT_EQ(GameData::Instance().changedCardDeck, nullptr);
  EXPECT_TRUE(tab.collectionItems.empty());
}

}  // namespace

// The glowstick and stamp deck editors against the reference server, one
// table of cases run for both kinds: opening, paging, slots and items, what
// closing sends, failures, and icon answers that come late.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "collection/cheer/CyalumeSelect.h"
#include "collection/cheer/SyutampSelect.h"
#include "data/GameData.h"
#include "data/master/MasterData.h"
#include "data/master/MstCyalume.h"
#include "data/master/MstStamp.h"
#include "data/model/userData.h"
#include "data/model/userIcon.h"
#include "data/model/userInfo.h"
#include "data/model/userStampDeck.h"
#include "engine/audio/AudioClip.h"
#include "engine/canvas/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "foundation/TextFormat.h"
#include "services/audio/AudioManager.h"
#include "services/image/ImageLoder.h"
#include "support/ScreenTest.h"
#include "ui/MenuPopup.h"
#include "ui/PopupLayer.h"

namespace {

// The glowstick side: items 501.., the deck in use userData::cyalumeDeckId.
struct Glowsticks {
  using Popup = CyalumeSelect;
  static engine::Template<CyalumeSelect> Template() { return CyalumeSelectTemplate(); }
  static constexpr const char* kName = "CyalumeSelect";
  static constexpr const char* kCommand = "setCyalumeDeck";
  // The colon belongs to the key, so a test can append a deck number and search the sent keys for
  // the pair as it stands, for example "cyalumeDeckId":2.
  static constexpr const char* kInUseKey = "\"cyalumeDeckId\":";
  // The request numbers its slots from 1 by a suffix on this key, so the first slot of a starter
  // deck is sent as "cyalumeId1":501.
  static constexpr const char* kIdKey = "cyalumeId";
  static constexpr const char* kSlot = "cyalumeDeck";
  // Goes out as targetType when the new marks are reset; the two kinds differ in it, so a reset
  // sent for the wrong kind fails the comparison.
  static constexpr int kFlag = 7;
  // Counts from 1, in step with the master records that SetUp makes: Item(1) is 501 and Item(5) is
  // 505.
  static int Item(int n) { return 500 + n; }
  // A reference, so that a test can both set the deck before opening and read what the editor or a
  // reply has written. It is looked up on each call, which keeps it right even if _userData is
  // replaced by a new object.
  static int& InUse() { return GameData::Instance()._userData->cyalumeDeckId; }
  // Gives 0 both for a slot without a component and for a slot that holds no item, so an emptied
  // slot compares as 0 in Deck().
  static int SlotId(const Popup& p, int i) {
    const auto* s = p.cyalumeDeck[static_cast<std::size_t>(i)].get();
    return s && s->cyalume ? s->cyalume->cyalumeId : 0;
  }
  static std::size_t CellCount(const Popup& p) { return p.cyalumeItems.size(); }
  // Removes the deck by id, not by position, so the order of the stored list does not matter. It
  // has to run before Open() for the editor to find the deck missing.
  static void DropStoredDeck(int id) {
    auto& list = *GameData::Instance()._userInfo->userCyalumeDeckList;
    std::erase_if(list, [id](const auto& d) { return d->cyalumeDeckId == id; });
  }
  // Sets the mark on every owned item alike. With false no reset request is due at closing, so a
  // test can count the deck request by itself.
  static void MarkNew(bool isNew) {
    for (auto& owned : *GameData::Instance()._userInfo->userCyalumeList)
      owned->isNew = isNew;
  }
};

// The stamp side: items 1.., the deck in use userData::stampDeckId.
struct Stamps {
  using Popup = SyutampSelect;
  static engine::Template<SyutampSelect> Template() { return SyutampSelectTemplate(); }
  static constexpr const char* kName = "SyutampSelect";
  static constexpr const char* kCommand = "setStampDeck";
  static constexpr const char* kInUseKey = "\"deckId\":";
  static constexpr const char* kIdKey = "stampId";
  static constexpr const char* kSlot = "syutampDeck";
  static constexpr int kFlag = 4;
  static int Item(int n) { return n; }
  static int& InUse() { return GameData::Instance()._userData->stampDeckId; }
  static int SlotId(const Popup& p, int i) {
    const auto* s = p.syutampDeck[static_cast<std::size_t>(i)].get();
    return s && s->mst ? s->mst->stampId : 0;
  }
  // Counts the cells that were built, which is not the number of items owned: an owned item
  // without a master record gets none.
  static std::size_t CellCount(const Popup& p) { return p.syutanmpItems.size(); }
  static void DropStoredDeck(int id) {
    auto& list = *GameData::Instance()._userInfo->userStampDeckList;
    std::erase_if(list, [id](const auto& d) { return d->deckId == id; });
  }
  static void MarkNew(bool isNew) {
    for (auto& owned : *GameData::Instance()._userInfo->userStampList)
      owned->isNew = isNew;
  }
};

// The base depends on the template argument, so the TYPED_TEST bodies must write this-> before the
// fixture's members; a bare name would not be looked up there.
template <class Kind>
class CheerDeckSelectTest : public support::ScreenTest {
 protected:
  using Popup = typename Kind::Popup;

  // The base runs first because it provides the canvas that the popup layer is built on. The audio
  // output is chosen before the component is added, so the component never starts on another one.
  void SetUp() override {
    ScreenTest::SetUp();
    ImageLoder::Ensure();
    AudioManager::SetOutput(AudioManager::Output::Offline);
    audio = &engine::SceneManager::CreateRoot("AudioManager").AddComponent<AudioManager>();
    PopupLayer::Build(canvas);
    // The master tables know items 1..5 of each kind; the player owns six
    // (the server's starter items), the sixth without a master record.
    auto cyalumes = std::make_shared<MstCyalumeList>();
    auto stamps = std::make_shared<MstStampList>();
    for (int n = 1; n <= 5; ++n) {
      auto c = std::make_shared<MstCyalume>();
      c->cyalumeId = 500 + n;
      cyalumes->push_back(c);
      auto s = std::make_shared<MstStamp>();
      s->stampId = n;
      stamps->push_back(s);
    }
    MasterData::Instance()->mstCyalumeList = cyalumes;
    MasterData::Instance()->mstStampList = stamps;
    auto& owned = *GameData::Instance()._userInfo->userCyalumeList;
    // Adds the sixth item only when the server's list is shorter. The master tables stop at 505,
    // so 506 is the owned item that must not get a cell.
    if (owned.size() < 6) {
      auto extra = std::make_shared<userCyalume>();
      extra->cyalumeId = 506;
      extra->cyalumeCnt = 3;
      owned.push_back(extra);
    }
  }

  // The check is an EXPECT because ASSERT macros work only in functions returning void. One frame
  // is stepped so that the editor is laid out before it is tapped. The reference must not be used
  // after the popup has closed.
  Popup& Open() {
    Popup* popup = MenuPopup::Instance()->AddChild(nullptr, Kind::Template());
    EXPECT_NE(popup, nullptr);
    ui.Step();
    return *popup;
  }
  std::string Root() const { return std::string("Canvas/MenuPopup/") + Kind::kName + "/"; }
  std::string SlotPath(int i) const { return Root() + "deck/" + Kind::kSlot + std::to_string(i); }
  // Cells count from 0 while items count from 1, so CellPath(0) is the cell of Item(1).
  std::string CellPath(int i) const {
    return Root() + "scroll/goParent/" + mallowfen::Format("item{0}", i);
  }
  // Root() ends in a slash for joining child paths; it is cut off here to find the editor's own
  // node.
  bool IsOpen() const { return ui.Find(Root().substr(0, Root().size() - 1)) != nullptr; }
  std::vector<int> Deck(const Popup& p) const {
    std::vector<int> ids;
    for (int i = 0; i < 5; ++i)
      ids.push_back(Kind::SlotId(p, i));
    return ids;
  }
  // Stops the sound after reading it, so each call answers only for the time since the last one. A
  // test calls it once beforehand to discard an earlier tap's sound.
  bool ButtonPlayed() {
    const bool played = audio->IsPlaying(audio->seButton.clip);
    audio->StopSE();
    return played;
  }
  // The predicate is never true, so the 30 frames always pass in full. That leaves time for a
  // second request that is sent only after the first reply. A failed tap ends this helper, not the
  // test that called it.
  void Close() {
    ASSERT_TRUE(ui.Tap(Root() + "btnClose"));
    // Frames spent waiting for a reply do not count: every reply is in.
    ui.StepUntil([] { return false; }, 30);
  }
  // The API error dialog over the editor is shown, then closed.
  void DismissErrorDialog() {
    const char* path = "Canvas/MenuPopup/DialogNetError";
    ASSERT_TRUE(ui.StepUntil([&] { return ui.IsActive(path); }));
    MenuPopup::Instance()->Close(ui.Find(path)->template GetComponent<AbstractPopup>());
    ui.Step();
  }

  AudioManager* audio = nullptr;
};

using Kinds = ::testing::Types<Glowsticks, Stamps>;
TYPED_TEST_SUITE(CheerDeckSelectTest, Kinds);

// The three values lie below, just above and well under the valid ids 1 to 3. Opening itself
// corrects the stored id, before anything is sent. deckNo counts from 0, so deck 1 is page 0.
TYPED_TEST(CheerDeckSelectTest, ADeckInUseOutsideTheThreeOpensDeckOne) {
  for (int inUse : {0, 4, -2}) {
    SCOPED_TRACE(inUse);
    TypeParam::InUse() = inUse;
    auto& popup = this->Open();
    EXPECT_EQ(popup.deckNo, 0);
    EXPECT_EQ(popup.selectDeckIdBuf, 1);
    EXPECT_EQ(TypeParam::InUse(), 1);
    EXPECT_EQ(this->ui.TextOf(this->Root() + "page/txtDeckNow"), "1");
    EXPECT_EQ(this->ui.TextOf(this->Root() + "page/txtDeckMax"), "3");
    // Five master items listed, the sixth owned item has no record.
    EXPECT_EQ(TypeParam::CellCount(popup), 5u);
    // The editor is removed before the next round, otherwise the following Open() would meet a
    // second one under the same path.
    MenuPopup::Instance()->CloseAll();
    this->ui.Step();
  }
}

// From deck 3 a step right wraps to 1; two steps left then go over 3 to 2, which is deckNo 1.
TYPED_TEST(CheerDeckSelectTest, PagingWrapsBothWays) {
  TypeParam::InUse() = 3;
  auto& popup = this->Open();
  EXPECT_EQ(this->ui.TextOf(this->Root() + "page/txtDeckNow"), "3");
  ASSERT_TRUE(this->ui.Tap(this->Root() + "btnRight"));
  EXPECT_EQ(this->ui.TextOf(this->Root() + "page/txtDeckNow"), "1");
  EXPECT_TRUE(this->ButtonPlayed());
  ASSERT_TRUE(this->ui.Tap(this->Root() + "btnLeft"));
  ASSERT_TRUE(this->ui.Tap(this->Root() + "btnLeft"));
  EXPECT_EQ(this->ui.TextOf(this->Root() + "page/txtDeckNow"), "2");
  EXPECT_EQ(popup.deckNo, 1);
}

TYPED_TEST(CheerDeckSelectTest, SlotsTakeItemsEmptyAgainAndKeepDuplicates) {
  TypeParam::InUse() = 1;
  auto& popup = this->Open();
  const int a = TypeParam::Item(1);
  // Kept as the reference for the whole test: it shows that a tap without a slot changes nothing,
  // and later that deck 2 is free of the edits made to deck 1.
  const std::vector<int> stored = this->Deck(popup);
  ASSERT_EQ(stored[0], a);  // the server's starter decks hold items 1..5

  // No slot chosen: the sound alone.
  this->ButtonPlayed();
  ASSERT_TRUE(this->ui.Tap(this->CellPath(2) + "/btnItem"));
  EXPECT_TRUE(this->ButtonPlayed());
  EXPECT_EQ(this->Deck(popup), stored);
  // -1 means that no slot is chosen; an item tap does not choose one by itself.
  EXPECT_EQ(popup.deckItemNo, -1);

  // Slot 0 chosen, its own item tapped: emptied; tapped again: back.
  ASSERT_TRUE(this->ui.Tap(this->SlotPath(0)));
  EXPECT_EQ(popup.deckItemNo, 0);
  EXPECT_TRUE(this->ui.IsActive(this->SlotPath(0) + "/imgFrame"));
  ASSERT_TRUE(this->ui.Tap(this->CellPath(0) + "/btnItem"));
  EXPECT_EQ(TypeParam::SlotId(popup, 0), 0);
  EXPECT_FALSE(this->ui.IsActive(this->SlotPath(0) + "/imgBack"));
  // The item stood in slot 0 alone, so taking it out also clears the mark on its cell. The mark
  // follows the whole deck shown, not just the slot in hand.
  EXPECT_FALSE(popup.IsSet(a));
  EXPECT_FALSE(this->ui.IsActive(this->CellPath(0) + "/imgSet"));
  ASSERT_TRUE(this->ui.Tap(this->CellPath(0) + "/btnItem"));
  EXPECT_EQ(TypeParam::SlotId(popup, 0), a);
  EXPECT_TRUE(this->ui.IsActive(this->SlotPath(0) + "/imgBack"));
  EXPECT_TRUE(popup.IsSet(a));

  // A second tap on the selected slot keeps it selected.
  ASSERT_TRUE(this->ui.Tap(this->SlotPath(0)));
  EXPECT_EQ(popup.deckItemNo, 0);
  EXPECT_TRUE(this->ui.IsActive(this->SlotPath(0) + "/imgFrame"));

  // Slot 0's item put into slot 3 stands in both.
  ASSERT_TRUE(this->ui.Tap(this->SlotPath(3)));
  EXPECT_FALSE(this->ui.IsActive(this->SlotPath(0) + "/imgFrame"));
  EXPECT_TRUE(this->ui.IsActive(this->SlotPath(3) + "/imgFrame"));
  ASSERT_TRUE(this->ui.Tap(this->CellPath(0) + "/btnItem"));
  // Putting an item in a second slot neither moves it nor swaps it. For the glowsticks 501 to 505
  // the deck becomes 501, 502, 503, 501, 505.
  EXPECT_EQ(this->Deck(popup), (std::vector<int>{a, stored[1], stored[2], a, stored[4]}));

  // The selection stays across pages; the page shows its own deck.
  ASSERT_TRUE(this->ui.Tap(this->Root() + "btnRight"));
  EXPECT_EQ(popup.deckItemNo, 3);
  // Deck 2 is a starter deck with the same items, so equality here means that the edits in slot 3
  // stayed with deck 1.
  EXPECT_EQ(this->Deck(popup), stored);
  MenuPopup::Instance()->CloseAll();
}

// Turning the page is the only change made, yet it is enough for the deck request: the deck on
// show at closing becomes the one in use.
TYPED_TEST(CheerDeckSelectTest, AnotherDeckShownAtCloseSendsAllThreeWithItInUse) {
  TypeParam::InUse() = 1;
  TypeParam::MarkNew(false);
  this->Open();
  ASSERT_TRUE(this->ui.Tap(this->Root() + "btnRight"));
  this->Close();
  ASSERT_EQ(this->api.Count(TypeParam::kCommand), 1);
  const std::string keys = this->api.Keys(TypeParam::kCommand);
  // rfind from position 0 can match only at the very start, so this demands that the deck in use
  // comes first in the request.
  EXPECT_EQ(keys.rfind(std::string(TypeParam::kInUseKey) + "2", 0), 0u) << keys;
  // The comma closes the number, so that deck 1 could not be matched by an id such as 10.
  for (int deck = 1; deck <= 3; ++deck)
    EXPECT_NE(keys.find(std::string(TypeParam::kInUseKey) + std::to_string(deck) + ","),
              std::string::npos)
        << keys;
  // Slot and item numbers run together in the starter decks: for the glowsticks slot 3 is looked
  // for as "cyalumeId3":503.
  for (int slot = 1; slot <= 5; ++slot)
    EXPECT_NE(keys.find(mallowfen::Format("\"{0}{1}\":{2}", std::string(TypeParam::kIdKey), slot,
                                          TypeParam::Item(slot))),
              std::string::npos)
        << keys;
  EXPECT_EQ(this->api.Count("resetNewFlg"), 0);
  EXPECT_FALSE(this->IsOpen());
  EXPECT_EQ(TypeParam::InUse(), 2);  // from the reply's userData
}

// Apart from the dropped deck this is the same run as the unchanged case, which sends nothing. The
// one request therefore comes from the missing deck 3 and not from an edit.
TYPED_TEST(CheerDeckSelectTest, AStoredDeckMissingIsAlwaysSent) {
  TypeParam::InUse() = 1;
  TypeParam::MarkNew(false);
  TypeParam::DropStoredDeck(3);
  this->Open();
  this->Close();
  EXPECT_EQ(this->api.Count(TypeParam::kCommand), 1);
  EXPECT_FALSE(this->IsOpen());
}

TYPED_TEST(CheerDeckSelectTest, NothingChangedSendsOnlyTheNewMarkResetWhenThereAreNew) {
  TypeParam::InUse() = 1;
  TypeParam::MarkNew(false);
  this->Open();
  this->Close();
  EXPECT_EQ(this->api.Count(TypeParam::kCommand), 0);
  EXPECT_EQ(this->api.Count("resetNewFlg"), 0);
  EXPECT_FALSE(this->IsOpen());

  // The second half changes only the marks, so the reset must go out on its own, without the deck
  // request.
  TypeParam::MarkNew(true);
  auto& popup = this->Open();
  EXPECT_TRUE(popup.hasNew);
  EXPECT_TRUE(this->ui.IsActive(this->CellPath(0) + "/imgNew"));
  this->Close();
  EXPECT_EQ(this->api.Count(TypeParam::kCommand), 0);
  // The whole text is compared, not searched: for the glowsticks it is
  // "targetType":7,"targetId":0, one reset for the kind and not one for each item.
  EXPECT_EQ(this->api.Keys("resetNewFlg"),
            mallowfen::Format("\"targetType\":{0},\"targetId\":0", TypeParam::kFlag));
  EXPECT_FALSE(this->IsOpen());
}

// Closing works in two steps, first the decks and then the new marks, and the editor goes away
// only when both are through. The test fails each step once and then lets the rest succeed.
TYPED_TEST(CheerDeckSelectTest, FailuresLeaveTheEditorOpenWithItsEdits) {
  TypeParam::InUse() = 1;
  TypeParam::MarkNew(true);
  auto& popup = this->Open();
  ASSERT_TRUE(this->ui.Tap(this->SlotPath(1)));
  // Item 1 now stands in slots 0 and 1, which gives the deck request something to send.
  ASSERT_TRUE(this->ui.Tap(this->CellPath(0) + "/btnItem"));
  const std::vector<int> edited = this->Deck(popup);

  // The fault is used up by one request: the next Close() gets the decks through without anything
  // being cleared.
  this->api.Fault(TypeParam::kCommand, "http500");
  this->Close();
  EXPECT_EQ(this->api.Count(TypeParam::kCommand), 1);
  // The reset waits for the decks to be accepted, so a failed deck request leaves it unsent.
  EXPECT_EQ(this->api.Count("resetNewFlg"), 0);
  ASSERT_TRUE(this->IsOpen());
  EXPECT_EQ(this->Deck(popup), edited);
  this->DismissErrorDialog();

  // The decks go through, the reset fails: still open.
  this->api.Fault("resetNewFlg", "http500");
  this->Close();
  // The counts run from the start of the test and include failed requests, so this 2 is one
  // failure and one success.
  EXPECT_EQ(this->api.Count(TypeParam::kCommand), 2);
  EXPECT_EQ(this->api.Count("resetNewFlg"), 1);
  ASSERT_TRUE(this->IsOpen());
  this->DismissErrorDialog();

  // Now the decks are the server's: only the reset goes, and it closes.
  this->Close();
  EXPECT_EQ(this->api.Count(TypeParam::kCommand), 2);
  EXPECT_EQ(this->api.Count("resetNewFlg"), 2);
  EXPECT_FALSE(this->IsOpen());
}

// Unlike btnClose, CloseAll commits nothing. The frames stepped afterwards would bring a late
// request to light. The id in use stays 1 because paging alone does not write it to the player's
// data.
TYPED_TEST(CheerDeckSelectTest, ClosingAllPopupsDropsTheEditsUnsent) {
  TypeParam::InUse() = 1;
  this->Open();
  ASSERT_TRUE(this->ui.Tap(this->Root() + "btnRight"));
  MenuPopup::Instance()->CloseAll();
  this->ui.StepUntil([] { return false; }, 30);
  EXPECT_FALSE(this->IsOpen());
  EXPECT_EQ(this->api.Count(TypeParam::kCommand), 0);
  EXPECT_EQ(this->api.Count("resetNewFlg"), 0);
  EXPECT_EQ(TypeParam::InUse(), 1);
}

// With packages on, a stamp slot's picture arrives later; an answer for the
// item the slot held before it was refilled is not drawn.
class SyutampDeckItemLoads : public support::ScreenTest {};

TEST_F(SyutampDeckItemLoads, AnAnswerForAnEarlierItemIsDropped) {
  ImageLoder& loader = ImageLoder::Ensure();
  GameData::Instance().enableDownloadBundle = true;
  // The entries are put into the loader under the names of the stamps' icons before the slot asks
  // for them. The test can then give each answer by hand, in the order it wants.
  auto first = std::make_shared<ImageLoder::Cache>("icon_shutamp_1");
  auto second = std::make_shared<ImageLoder::Cache>("icon_shutamp_2");
  loader.cacheList.Add(first);
  loader.cacheList.Add(second);
  SyutampDeckItem& slot = engine::Instantiate(SyutampDeckItemTemplate(), canvas);
  auto one = std::make_shared<MstStamp>();
  one->stampId = 1;
  auto two = std::make_shared<MstStamp>();
  two->stampId = 2;
  slot.SetSyutampData(one);
  slot.SetSyutampData(two);
  auto sprite = [] { return std::make_shared<engine::Sprite>(); };
  engine::SpritePtr late = sprite();
  // The slot has moved on to stamp 2, so the answer for stamp 1 must not even switch the picture
  // on.
  first->OnLoadSprite(late);
  EXPECT_FALSE(slot.imgSyutamp->node().activeSelf());
  engine::SpritePtr own = sprite();
  second->OnLoadSprite(own);
  EXPECT_TRUE(slot.imgSyutamp->node().activeSelf());
  EXPECT_EQ(slot.imgSyutamp->sprite(), own);
  EXPECT_EQ(slot.imgSyutamp->color().a, 1.0f);
  // Emptied before its answer: stays empty.
  auto third = std::make_shared<ImageLoder::Cache>("icon_shutamp_3");
  loader.cacheList.Add(third);
  auto three = std::make_shared<MstStamp>();
  three->stampId = 3;
  slot.SetSyutampData(three);
  slot.SetSyutampData(nullptr);
  third->OnLoadSprite(sprite());
  EXPECT_FALSE(slot.imgSyutamp->node().activeSelf());
  EXPECT_FALSE(slot.imgBack->node().activeSelf());
  // Loader and flag are shared by the whole process and this fixture does not reset them, so both
  // are put back for the tests that follow.
  loader.UnloadChache();
  GameData::Instance().enableDownloadBundle = false;
}

}  // namespace

// The card list's sort popup: the keys, the mark of the key in use, and the
// order each key gives, always from the list as the server sent it.

#include "collection/card/CardListSort.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "collection/card/CardFixture.h"
#include "engine/canvas/Image.h"
#include "ui/card/CardPctgText.h"

namespace {

// Opens the sort popup on a list of cards, taps a key or the close button and checks what the
// callback hands back. The popup answers through one callback with the chosen key and a newly
// ordered list, or with a null list when nothing changes. The list given to it must keep its
// order, because every sort starts from the server's order. The last test checks the percentage
// text on its own.
const std::string kSort = "Canvas/CardListSort/";

class CardListSortTest : public CardFixture {
 protected:
  // Collects what the callback delivers. The callback holds it by reference, so it has to outlive
  // the popup.
  struct Answer {
    int calls = 0;
    std::string condition;
    std::shared_ptr<userIdolCardList> cards;
  };
  CardListSort& Open(const std::string& condition, std::shared_ptr<userIdolCardList> list,
                     Answer& answer) {
    CardListSort& sort = engine::Instantiate(CardListSortTemplate(), canvas);
    sort.ShowSort(condition, std::move(list), [&answer](const std::string& c, auto cards) {
      ++answer.calls;
      answer.condition = c;
      answer.cards = std::move(cards);
    });
    ui.Step();
    return sort;
  }
  // Reduces a list to its serials, which lets an expected order be written as plain numbers.
  static std::vector<int64_t> Serials(const userIdolCardList& list) {
    std::vector<int64_t> out;
    for (const auto& c : list)
      out.push_back(c->cardSerialNo);
    return out;
  }
};

TEST_F(CardListSortTest, KeyInUseIsMarkedAndChoosingItChangesNothing) {
  auto list = std::make_shared<userIdolCardList>();
  Answer answer;
  Open("Season", list, answer);
  const char* names[] = {"Season", "特攻値", "レアリティ", "Lv"};
  for (int i = 0; i < 4; ++i) {
    const std::string item = kSort + "goParent/item" + std::to_string(i) + "/imgBg";
    EXPECT_EQ(ui.TextOf(item + "/txtCondition"), names[i]);
    // Only the key in use gets the tinted background; the other three are plain white.
    const engine::Color want =
        i == 0 ? engine::Color::FromRGBA8(255, 254, 213, 255) : engine::Color::white();
    EXPECT_EQ(ui.Find(item)->GetComponent<engine::Image>()->color(), want);
  }
  ASSERT_TRUE(ui.Tap(kSort + "goParent/item0/imgBg"));
  ui.Step();
  EXPECT_EQ(answer.calls, 1);
  EXPECT_EQ(answer.condition, "");
  // A null list tells the opener to keep what it has, even though a key was tapped.
  EXPECT_EQ(answer.cards, nullptr);
  EXPECT_EQ(ui.Find("Canvas/CardListSort"), nullptr);
}

TEST_F(CardListSortTest, EachKeyOrdersDescendingWithTiesByCardIdFromTheServersOrder) {
  AddMaster({.cardId = 10111, .rarityType = 10, .seasonId = 1});
  AddMaster({.cardId = 10211, .rarityType = 10, .seasonId = 6});
  AddMaster({.cardId = 10311, .rarityType = 9, .seasonId = 2});
  AddMaster({.cardId = 10411, .rarityType = 8, .seasonId = 2});
  auto list = std::make_shared<userIdolCardList>();
  // The server's order; serials name the entries.
  list->push_back(Card(1, 10411, 5, 1250));
  // One hundredth separates this entry from the next, so sorting by percentage must compare the
  // stored integers exactly.
  list->push_back(Card(2, 10211, 9, 1010));  // 10.10: before float x 100 made 1011 into 1010
  list->push_back(Card(3, 10111, 7, 1011));
  list->push_back(Card(0, 10311, 0, 0));  // not owned
  list->push_back(Card(4, 10311, 7, 1000));
  // type is both the item's position in the popup and its index in sortConditions. Equal keys go
  // by descending card id, and entries of the same card keep their given order: serials 0 and 4
  // are both 10311, so under rarity 0 stays ahead of 4.
  struct Case {
    int type;
    std::vector<int64_t> order;
  } cases[] = {
      {1, {1, 3, 2, 4, 0}},  // 12.5, 10.11, 10.10, 10, not owned last
      {2, {2, 3, 0, 4, 1}},  // rarity 10 (10211, 10111), 9 (in the server's order), 8
      {3, {2, 4, 3, 1, 0}},  // level 9, 7 (10311 before 10111), 5, 0
      {0, {2, 1, 0, 4, 3}},  // season 6, 2 (10411, then the two 10311 in order), 1
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    Answer answer;
    // Opened with another key in use, so every key is a change.
    Open(c.type == 0 ? "Lv" : "Season", list, answer);
    // The answer is checked against the table by the same index, which ties the visible position
    // of an item to the key it reports.
    ASSERT_TRUE(ui.Tap(kSort + "goParent/item" + std::to_string(c.type) + "/imgBg"));
    ui.Step();
    ASSERT_EQ(answer.calls, 1);
    EXPECT_EQ(answer.condition, CardListSort::sortConditions[static_cast<std::size_t>(c.type)]);
    ASSERT_NE(answer.cards, nullptr);
    EXPECT_EQ(Serials(*answer.cards), c.order);
    EXPECT_EQ(Serials(*list), (std::vector<int64_t>{1, 2, 3, 0, 4}));  // the given list stays
  }
}

TEST_F(CardListSortTest, CloseAnswersNothingOnce) {
  Answer answer;
  Open("Lv", std::make_shared<userIdolCardList>(), answer);
  ASSERT_TRUE(ui.Tap(kSort + "btnClose"));
  ui.Step();
  EXPECT_EQ(answer.calls, 1);
  EXPECT_EQ(answer.condition, "");
}

// Trailing zeros are dropped and leading ones kept: 1250 gives 12.5 and 5 gives 0.05. The sign
// survives the split, and the largest int is printed without overflow.
TEST(CardPctgTextTest, OnlyTheDecimalsNeeded) {
  struct Case {
    int hundredths;
    const char* text;
  } cases[] = {{1250, "12.5"}, {1000, "10"},    {1234, "12.34"}, {5, "0.05"},
               {0, "0"},       {1011, "10.11"}, {-150, "-1.5"},  {2147483647, "21474836.47"}};
  for (const Case& c : cases)
    EXPECT_EQ(CardPctgText(c.hundredths), c.text) << c.hundredths;
}

}  // namespace

/*
 * Checks the search for playable hands, and the hand and list types that hold its results. A field
 * state and a deck go into the finder, which fills a HandInfoList; the tests turn its lists into
 * offers and compare them exactly, so the order counts as well as the content. Jokers appear in
 * two forms: multiples keep the real ids 1001 and 1002, while stairs store the slot 1000 in the
 * joker's place. Later tests build hands directly to check the add, match and lookup rules, then
 * call the single searches and card checks.
 */
#include "match/DaifugoLogic.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "match/FinderTestUtil.h"

namespace mallowfen::daifugo::test {
namespace {

// Chooses the list to compare: all hands, or the stairs alone, which spares a case from listing
// the singles and multiples its deck also allows.
enum class Look { All, Kaidan };

struct FinderCase {
  std::string name;
  Field field;
  std::vector<int> deck;
  // No value makes the finder receive a null pointer. An empty vector is a real selection with
  // nothing in it, which the first turn may fill in.
  std::optional<std::vector<int>> selection;
  Look look;
  std::vector<Offer> expected;  // in the game's order
};

// Numbers start at 1 for the 3, so the 7 is number 5. The lock asks for the next number, 6, which
// is the 8; under revolution it asks for 4, which is the 6.
const Field kSingle7NumberLock =
    MakeField(HandType::SINGLE, 1, 5, false, DaifugoConst::FLAG_SHIBARI_NUMBER);
const Field kSingle7NumberLockKakumei =
    MakeField(HandType::SINGLE, 1, 5, true, DaifugoConst::FLAG_SHIBARI_NUMBER);

std::vector<FinderCase> Cases() {
  // In the stairs cases a joker does not replace a card the hand holds: 201, 202, 203 and a joker
  // give no 201, 1000, 203. It may stand past the 2, as in 112, 113, 1000. On a field of stairs
  // from number 2, each card has to be above 2, which rules out 202, 203, 204. With 103 and a
  // joker selected, the multiples stop at one more card, so all three 5s with the joker are not
  // offered.
  return {
      {"first turn offers the diamond 3 and the pair with it",
       Free(false, true),
       {101, 401, 202, 203},
       std::vector<int>{},
       Look::All,
       {S(401), M({101, 401})}},
      {"first turn without the diamond 3 is an ordinary lead",
       Free(false, true),
       {101, 102, 103},
       std::nullopt,
       Look::All,
       {S(101), S(102), S(103), K({101, 102, 103})}},
      {"first turn, a selection without the diamond 3 still needs it",
       Free(false, true),
       {101, 201, 401, 1001},
       std::vector<int>{101},
       Look::All,
       {M({101, 401})}},
      {"lone joker: only the spade 3, whatever is selected",
       MakeField(HandType::SPADE3, 1, 14),
       {101, 205, 1001},
       std::vector<int>{205},
       Look::All,
       {S(101)}},
      {"lone joker without the spade 3: nothing",
       MakeField(HandType::SPADE3, 1, 14),
       {205, 1001},
       std::nullopt,
       Look::All,
       {}},
      {"number lock on a 7: only 8s and jokers",
       kSingle7NumberLock,
       {104, 203, 206, 306, 207, 1001},
       std::nullopt,
       Look::All,
       {S(206), S(306), S(1001)}},
      {"number lock on a 7 under revolution: only 6s and jokers",
       kSingle7NumberLockKakumei,
       {104, 203, 206, 306, 207, 1001},
       std::nullopt,
       Look::All,
       {S(104), S(1001)}},
      {"revolution: a lower single beats",
       MakeField(HandType::SINGLE, 1, 5, true),
       {104, 105, 106, 1001},
       std::nullopt,
       Look::All,
       {S(104), S(1001)}},
      {"suit lock of spades on a single",
       MakeField(HandType::SINGLE, 1, 3, false, DaifugoConst::FLAG_SHIBARI_SUITE_SPADE),
       {102, 104, 204, 110, 1002},
       std::nullopt,
       Look::All,
       {S(104), S(110), S(1002)}},
      {"a selected single that does not beat is not offered",
       MakeField(HandType::SINGLE, 1, 5),
       {103, 110},
       std::vector<int>{103},
       Look::All,
       {}},
      {"both jokers and a 5: joker pairs once, the 5 with each joker",
       Free(),
       {103, 1001, 1002},
       std::nullopt,
       Look::All,
       {S(103), S(1001), S(1002), M({103, 1001}), M({103, 1002}), M({1001, 1002}),
        M({103, 1001, 1002})}},
      {"three 9s on a lower pair",
       MakeField(HandType::MULTI, 2, 2),
       {107, 207, 307},
       std::nullopt,
       Look::All,
       {M({107, 207}), M({107, 307}), M({207, 307})}},
      {"three 9s and a joker on a lower pair: six pairs, no lone-joker pair",
       MakeField(HandType::MULTI, 2, 2),
       {107, 207, 307, 1001},
       std::nullopt,
       Look::All,
       {M({107, 207}), M({107, 307}), M({107, 1001}), M({207, 307}), M({207, 1001}),
        M({307, 1001})}},
      {"number lock on a pair of 7s: only 8s with the joker",
       MakeField(HandType::MULTI, 2, 5, false, DaifugoConst::FLAG_SHIBARI_NUMBER),
       {106, 206, 107, 207, 1001},
       std::nullopt,
       Look::All,
       {M({106, 206}), M({106, 1001}), M({206, 1001})}},
      {"suit lock of spades and hearts on a pair",
       MakeField(HandType::MULTI, 2, 3, false, 6),
       {104, 204, 304, 105, 205},
       std::nullopt,
       Look::All,
       {M({104, 204}), M({105, 205})}},
      {"stairs 3-4-5 of hearts and a joker",
       Free(),
       {201, 202, 203, 1001},
       std::nullopt,
       Look::Kaidan,
       {K({201, 202, 203}), K({201, 202, 203, 1000}), K({202, 203, 1000})}},
      {"ace and 2 with both jokers: a run starting on a joker must end on one at the top",
       Free(),
       {112, 113, 1001, 1002},
       std::nullopt,
       Look::Kaidan,
       {K({1000, 112, 113, 1000}), K({112, 113, 1000})}},
      {"the 2 with both jokers",
       Free(),
       {113, 1001, 1002},
       std::nullopt,
       Look::Kaidan,
       {K({1000, 113, 1000})}},
      {"stairs under revolution run from the higher number down",
       Free(true),
       {201, 202, 203},
       std::nullopt,
       Look::Kaidan,
       {K({203, 202, 201})}},
      {"under revolution a run may start on a joker at the top",
       Free(true),
       {201, 1001, 1002},
       std::nullopt,
       Look::Kaidan,
       {K({1000, 201, 1000})}},
      {"stairs on stairs: every card above the field, locks ignored",
       MakeField(HandType::KAIDAN, 3, 2, false, DaifugoConst::FLAG_SHIBARI_SUITE_HEART),
       {103, 104, 105, 202, 203, 204},
       std::nullopt,
       Look::All,
       {K({103, 104, 105})}},
      {"3 and 5 of spades selected: only stairs with both",
       Free(),
       {101, 103, 203, 1001},
       std::vector<int>{101, 103},
       Look::All,
       {K({101, 1000, 103})}},
      {"3, joker, 5 selected: never a multiple of mixed numbers",
       Free(),
       {101, 103, 1001},
       std::vector<int>{101, 1001, 103},
       Look::All,
       {K({101, 1000, 103})}},
      {"a joker and a 5 selected, then more 5s",
       Free(),
       {103, 203, 303, 1001},
       std::vector<int>{103, 1001},
       Look::All,
       {M({103, 1001}), M({103, 203, 1001}), M({103, 303, 1001})}},
      {"a selection with a card not held finds nothing",
       Free(),
       {101, 102},
       std::vector<int>{103},
       Look::All,
       {}},
  };
}

TEST(DaifugoLogic, FinderEdgeCases) {
  for (const FinderCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    // The finder may write into the selection, so it gets a copy and the case stays as written.
    std::optional<std::vector<int>> selection = c.selection;
    DaifugoLogic::HandInfoList list;
    DaifugoLogic::FindSelectableCards(c.field, c.deck, selection ? &*selection : nullptr, list);
    const auto offers = c.look == Look::All ? Offers(list.handList()) : Offers(list.kaidanleList());
    EXPECT_EQ(offers, c.expected);
    // The split lists hold the same hands as the full list.
    EXPECT_EQ(list.singleList().size() + list.multiList().size() + list.kaidanleList().size(),
              list.handList().size());
  }
}

TEST(DaifugoLogic, FirstTurnPutsTheDiamond3IntoAnEmptySelection) {
  std::vector<int> selection;
  DaifugoLogic::HandInfoList list;
  // The finder adds 401 to the caller's own vector, then searches as if the player had picked it.
  // The pair of 101 and the joker is therefore not offered, as it lacks the diamond 3.
  DaifugoLogic::FindSelectableCards(Free(false, true), std::vector<int>{101, 401, 1001}, &selection,
                                    list);
  EXPECT_EQ(selection, (std::vector<int>{401}));
  EXPECT_EQ(Offers(list.handList()), (std::vector<Offer>{S(401), M({101, 401}), M({401, 1001})}));
}

// The player selects joker 1001, but the stairs hold the slot 1000 between 101 and 103. The lookup
// has to treat the two as equal, and it returns the hand with its slot still in place.
TEST(DaifugoLogic, FindBySelectedCountsARealJokerAgainstTheSlot) {
  std::vector<int> selection = {101, 103, 1001};
  DaifugoLogic::HandInfoList list;
  DaifugoLogic::FindSelectableCards(Free(), std::vector<int>{101, 103, 1001}, &selection, list);
  const DaifugoLogic::HandInfo* found = list.FindBySelected(&selection);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->cardList.ToVector(), (std::vector<int>{101, 1000, 103}));
  EXPECT_EQ(found->handType, HandType::KAIDAN);
  // A null selection is a normal input and finds no hand.
  EXPECT_EQ(list.FindBySelected(nullptr), nullptr);
  const std::vector<int> twoJokers = {101, 1001, 1002};
  EXPECT_EQ(list.FindBySelected(&twoJokers), nullptr);  // the stairs use one joker
}

TEST(DaifugoLogic, HandInfoContainsAndMatch) {
  DaifugoLogic::HandInfo stairs;
  stairs.handType = HandType::KAIDAN;
  for (int id : {101, 1000, 103})
    stairs.AddCard(id);
  // AddCard has already counted the joker in useJokerCnt; the card count is set here by hand.
  stairs.handCardNum = 3;
  EXPECT_EQ(stairs.useJokerCnt, 1);
  // Either joker fits the slot, but 102, the card the joker stands for, is not part of the hand.
  EXPECT_TRUE(stairs.Contains(1001));
  EXPECT_TRUE(stairs.Contains(1002));
  EXPECT_FALSE(stairs.Contains(102));
  // An empty list asks for nothing, so it is contained.
  EXPECT_TRUE(stairs.Contains(std::vector<int>{}));
  EXPECT_TRUE(stairs.Contains(std::vector<int>{103, 1002}));
  // A match ignores the order of the selection but needs the same number of cards. Thus 103, 1002,
  // 101 matches while 101, 103 does not, although the hand contains both.
  const std::vector<int> sel = {103, 1002, 101};
  EXPECT_TRUE(stairs.isMatch(&sel));
  const std::vector<int> shortSel = {101, 103};
  EXPECT_FALSE(stairs.isMatch(&shortSel));
  const std::vector<int> noJoker = {101, 102, 103};
  EXPECT_FALSE(stairs.isMatch(&noJoker));
  EXPECT_FALSE(stairs.isMatch(nullptr));
}

TEST(DaifugoLogic, HandInfoListAddRules) {
  DaifugoLogic::HandInfoList list;
  // Keeps the cards in the order given, so any sorting seen in the results was done by Add.
  auto hand = [](HandType t, std::vector<int> cards) {
    DaifugoLogic::HandInfo h;
    h.handType = t;
    for (int id : cards)
      h.AddCard(id);
    h.handCardNum = static_cast<int>(cards.size());
    return h;
  };
  list.Add(hand(HandType::KAIDAN, {101, 102, 103}));
  list.Add(hand(HandType::KAIDAN, {101, 102, 103}));  // stairs are never dropped
  // Dropped because the listed stairs start with 101. The single 102 is kept next, since 102
  // stands inside the stairs but does not lead a listed hand.
  list.Add(hand(HandType::SINGLE, {101}));            // same first card as a listed hand
  list.Add(hand(HandType::SINGLE, {102}));
  // Dropped too, as the single 102 is already listed.
  list.Add(hand(HandType::SPADE3, {102}));
  list.Add(hand(HandType::MULTI, {1001, 205}));
  list.Add(hand(HandType::MULTI, {205, 1001}));  // the same multiple once sorted
  // Kept beside the hand with 1001: the two jokers count as different cards in multiples.
  list.Add(hand(HandType::MULTI, {205, 1002}));
  // Neither this type nor UNKNOWN names a hand that can be played, so both are left out and five
  // of the ten hands remain.
  list.Add(hand(HandType::FREE, {301}));
  list.Add(hand(HandType::UNKNOWN, {302}));
  EXPECT_EQ(Offers(list.handList()), (std::vector<Offer>{K({101, 102, 103}), K({101, 102, 103}),
                                                         S(102), M({205, 1001}), M({205, 1002})}));
  EXPECT_EQ(list.Count(), 5);
  EXPECT_EQ(Offers(list.singleList()), (std::vector<Offer>{S(102)}));
  EXPECT_EQ(Offers(list.multiList()), (std::vector<Offer>{M({205, 1001}), M({205, 1002})}));
  EXPECT_EQ(list.multiList()[1].cardList.ToVector(), (std::vector<int>{205, 1002}));
  EXPECT_EQ(list.kaidanleList().size(), 2u);
  EXPECT_TRUE(list.Contains(1002));
  EXPECT_FALSE(list.Contains(301));
  // All the cards asked for have to be in one hand. The stairs hold 101 and 103; 101 and 205 are
  // both listed, but in different hands.
  EXPECT_TRUE(list.Contains(std::vector<int>{101, 103}));
  EXPECT_FALSE(list.Contains(std::vector<int>{101, 205}));

  DaifugoLogic::HandInfoList copy;
  // A copy made this way goes through the rules of Add again, and the same hands come out in the
  // same order.
  copy.AddList(&list);
  copy.AddList(static_cast<const DaifugoLogic::HandInfoList*>(nullptr));
  EXPECT_EQ(Offers(copy.handList()), Offers(list.handList()));
  EXPECT_EQ(Offers(copy.kaidanleList().ToVector()), Offers(list.kaidanleList()));
  // Adding a list to itself has to stop at the hands it held at the start, though it grows
  // meanwhile. The count goes from 5 to 7: the single and the two multiples are duplicates, while
  // the two stairs are accepted again.
  copy.AddList(&copy);  // only the stairs come again
  EXPECT_EQ(copy.Count(), list.Count() + 2);
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
  EXPECT_FALSE(list.Contains(101));
}

TEST(DaifugoLogic, ContainsWithSlotsAndUnknownIds) {
  DaifugoLogic::HandInfoList list;
  // The deck has 1001 only, but the stairs 201, 202, 1000 store the slot, so asking for 1002
  // succeeds as well.
  DaifugoLogic::FindSelectableCards(Free(), std::vector<int>{201, 202, 1001}, nullptr, list);
  EXPECT_TRUE(list.Contains(1002));  // a slot stands for either joker
  EXPECT_TRUE(list.Contains(std::vector<int>{201, 202, 1002}));
  DaifugoLogic::HandInfo odd;
  odd.handType = HandType::SINGLE;
  // 77 is not a card, yet Add accepts it and lookup finds it. The joker lookup after it shows that
  // such an id does not disturb the others.
  odd.AddCard(77);
  list.Add(odd);
  EXPECT_TRUE(list.Contains(77));
  EXPECT_TRUE(list.Contains(1001));
}

// The type follows from the cards alone, with no field given. Two jokers make a multiple, as do a
// leading joker and two cards of one number, while a slot in the hand goes with stairs.
TEST(DaifugoLogic, CheckHandType) {
  struct Row {
    std::vector<int> cards;
    HandType type;
  };
  const Row rows[] = {
      {{}, HandType::UNKNOWN},
      {{101}, HandType::SINGLE},
      {{1001}, HandType::SINGLE},
      {{101, 201}, HandType::MULTI},
      {{1001, 1002}, HandType::MULTI},
      {{1001, 105, 205}, HandType::MULTI},
      {{101, 1000, 103}, HandType::KAIDAN},
      {{1000, 112, 113, 1000}, HandType::KAIDAN},
  };
  for (const Row& r : rows)
    EXPECT_EQ(DaifugoLogic::CheckHandType(r.cards), r.type);
}

TEST(DaifugoLogic, CheckValidCard) {
  const Field first = Free(false, true);
  // On the first turn the diamond 3 passes and even a joker fails.
  EXPECT_TRUE(DaifugoLogic::CheckValidCard(first, 401));
  EXPECT_FALSE(DaifugoLogic::CheckValidCard(first, 101));
  EXPECT_FALSE(DaifugoLogic::CheckValidCard(first, 1001));
  EXPECT_TRUE(DaifugoLogic::CheckValidCard(Free(), 1001));
  const Field single = MakeField(HandType::SINGLE, 1, 13);  // a 2 on the field
  // An equal number does not beat the field, so a 2 on a 2 fails and a joker is needed.
  EXPECT_FALSE(DaifugoLogic::CheckValidCard(single, 113));
  EXPECT_TRUE(DaifugoLogic::CheckValidCard(single, 1002));
  // A field number of 0 lies below the lowest card, number 1, so the 3 passes.
  EXPECT_TRUE(DaifugoLogic::CheckValidCard(MakeField(HandType::SINGLE, 1, 0), 101));
}

// Each search replaces what the list held, which is why one list serves them all without a Clear
// between calls.
TEST(DaifugoLogic, SearchesInTheGameOrder) {
  const Field field = Free();
  DaifugoLogic::HandInfoList list;
  // The combinations run in hand order with the last place moving fastest: 305 is tried third
  // before the joker, then the second card moves on.
  DaifugoLogic::FindMultiHand(field, std::vector<int>{105, 205, 305, 1001}, 3, 3, list);
  EXPECT_EQ(Offers(list.handList()),
            (std::vector<Offer>{M({105, 205, 305}), M({105, 205, 1001}), M({105, 305, 1001}),
                                M({205, 305, 1001})}));
  // Sizes are clamped to 2..6.
  DaifugoLogic::FindMultiHand(field, std::vector<int>{105, 205}, -4, 1, list);
  EXPECT_EQ(Offers(list.handList()), (std::vector<Offer>{M({105, 205})}));
  // Suit 1 limits the search to spades, so the hearts are passed over. Runs come by starting card,
  // then by length, and a lower limit of 2 still gives no run shorter than three cards.
  DaifugoLogic::FindKaidanHand(field, std::vector<int>{101, 102, 103, 104, 201, 202, 203}, 1, 2, 4,
                               list);
  EXPECT_EQ(Offers(list.handList()),
            (std::vector<Offer>{K({101, 102, 103}), K({101, 102, 103, 104}), K({102, 103, 104})}));
  // Searches suit by suit, so the spade run comes before the heart run.
  DaifugoLogic::FindAllKaidanHand(field, std::vector<int>{101, 102, 103, 201, 202, 203}, 3, 3,
                                  list);
  EXPECT_EQ(Offers(list.handList()), (std::vector<Offer>{K({101, 102, 103}), K({201, 202, 203})}));
  DaifugoLogic::FindKaidanHand(field, std::vector<int>{101, 102, 103}, 10, 3, 3,
                               list);  // no suit 10
  EXPECT_EQ(list.Count(), 0);
  // Pairs are picked in the order of the input, then each pair is sorted. From 305, 105, 205 the
  // picks are 305 with 105, 305 with 205 and 105 with 205, which explains why the pair without 305
  // comes last.
  const DaifugoLogic::HandInfoList combos =
      DaifugoLogic::MakeMultiHand(std::vector<int>{305, 105, 205}, 2);
  EXPECT_EQ(Offers(combos.handList()),
            (std::vector<Offer>{M({105, 305}), M({205, 305}), M({105, 205})}));
}

TEST(DaifugoLogic, UnknownIdsInTheHandAreIgnored) {
  DaifugoLogic::HandInfoList list;
  // A repeated 101 counts as one card and makes no pair with itself. The slot 1000 is not a real
  // joker in a hand, so it adds no single and no pair either.
  DaifugoLogic::FindSelectableCards(Free(), std::vector<int>{0, 101, 101, 1000, 5000, -3, 114},
                                    nullptr, list);
  EXPECT_EQ(Offers(list.handList()), (std::vector<Offer>{S(101)}));
}

}  // namespace
}  // namespace mallowfen::daifugo::test

// The finder against its version before move records, list for list, over
// seeded random positions: every field kind, locks, revolution, the first
// turn, odd field values, selections (none, empty, parts of legal hands,
// cards not held) and hands with ids outside the pack.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "match/DaifugoLogic.h"
#include "match/FinderTestUtil.h"
#include "match/MatchRandom.h"
#include "match/reference/LegacyFinder.h"

namespace mallowfen::daifugo::test {
namespace {

using HandInfo = DaifugoLogic::HandInfo;
using HandInfoList = DaifugoLogic::HandInfoList;

// One random input for the finder. hasSelection decides whether the finder gets a pointer to
// selection or null, so an empty list and no list at all remain two different cases.
struct Case {
  Field field;
  std::vector<int> deck;
  bool hasSelection = false;
  std::vector<int> selection;
};

// Draws one case. The pack is shuffled in place and carried into the next call, and the draws
// share one generator, so adding or removing a single draw here changes every later case of a
// seeded run. The upper bound of Range is exclusive: Range(0, 54) indexes the 54 cards of the
// pack, which must therefore hold at least that many.
Case RandomCase(MatchRandom& rng, std::vector<int>& pack) {
  Case c;
  for (int i = 0; i < static_cast<int>(pack.size()); ++i)
    std::swap(pack[static_cast<std::size_t>(i)], pack[static_cast<std::size_t>(rng.Range(0, 54))]);
  // One case in eight gets an oversized hand of 15 to 54 cards, the rest get 0 to 14. The empty
  // hand is included, and 54 is the most the pack can supply.
  const int size = rng.Range(0, 8) == 0 ? rng.Range(15, 55) : rng.Range(0, 15);
  c.deck.assign(pack.begin(), pack.begin() + size);
  // These extra cards are added without looking whether the hand already has them, so a deck can
  // hold the same id twice.
  if (rng.Range(0, 3) == 0) c.deck.push_back(1001);
  if (rng.Range(0, 4) == 0) c.deck.push_back(1002);
  if (rng.Range(0, 5) == 0) c.deck.push_back(401);
  if (rng.Range(0, 5) == 0) c.deck.push_back(101);
  if (rng.Range(0, 20) == 0) c.deck.push_back(rng.Range(0, 2) ? 1000 : 514);  // not cards
  // About half the decks stay in shuffled order, so the finders are compared on unsorted hands
  // too.
  if (rng.Range(0, 2) == 0) DaifugoLogic::SortCards(c.deck);

  Field& f = c.field;
  f.isKakumei = rng.Range(0, 3) == 0;
  const int kind = rng.Range(0, 11);
  // Of the eleven kinds, 0 to 3 give an empty field and two each go to singles, multiples and
  // stairs. The last one is SPADE3 three times in four and UNKNOWN otherwise.
  f.handType = kind <= 3   ? HandType::FREE
               : kind <= 5 ? HandType::SINGLE
               : kind <= 7 ? HandType::MULTI
               : kind <= 9 ? HandType::KAIDAN
                           : (rng.Range(0, 4) ? HandType::SPADE3 : HandType::UNKNOWN);
  // The size is drawn without regard to the kind, so a SINGLE field may ask for four cards. One
  // time in ten it runs from 0 to 16 instead of 1 to 6.
  f.handCardNum = rng.Range(0, 10) == 0 ? rng.Range(0, 17) : rng.Range(1, 7);
  if (f.handType == HandType::FREE) {
    // The usual minimum on an empty field lies outside the numbers 1 to 13 on the side that lets
    // every card beat it: 0 normally, 15 under revolution. One time in six it is any value from -1
    // to 15.
    f.handMinNumber = rng.Range(0, 6) == 0 ? rng.Range(-1, 16) : (f.isKakumei ? 15 : 0);
    f.isFirstTurn = rng.Range(0, 3) == 0;
  } else {
    f.handMinNumber = rng.Range(0, 10) == 0 ? rng.Range(-1, 17) : rng.Range(1, 14);
  }
  if (rng.Range(0, 3) == 0) f.flagShibari |= DaifugoConst::FLAG_SHIBARI_NUMBER;
  // Shifting 2 by 0 to 3 sets one of the bits 2, 4, 8 or 16. The next line may set a second one or
  // hit the same bit again, so a field carries at most two of them.
  if (rng.Range(0, 3) == 0) f.flagShibari |= static_cast<std::uint8_t>(2 << rng.Range(0, 4));
  if (rng.Range(0, 8) == 0) f.flagShibari |= static_cast<std::uint8_t>(2 << rng.Range(0, 4));

  // Half the cases pass no selection, one in six an empty list and one in three a filled one.
  switch (rng.Range(0, 6)) {
    case 0:
    case 1:
    case 2:
      break;  // nothing selected
    case 3:
      c.hasSelection = true;  // an empty list of the caller's
      break;
    default: {
      c.hasSelection = true;
      const int n = rng.Range(1, 5);
      // An empty deck ends the loop at once, because there is no index to draw from it. The
      // selection then stays empty although hasSelection is true.
      for (int i = 0; i < n && !c.deck.empty(); ++i) {
        // One pick in twelve comes from the whole pack and may not be in the hand. The others come
        // from the deck, and since nothing is taken out, the same id can be selected twice.
        const int id =
            rng.Range(0, 12) == 0
                ? pack[static_cast<std::size_t>(rng.Range(0, 54))]
                : c.deck[static_cast<std::size_t>(rng.Range(0, static_cast<int>(c.deck.size())))];
        c.selection.push_back(id);
      }
      break;
    }
  }
  return c;
}

std::string Describe(const Case& c) {
  std::string s = DescribePosition(c.field, c.deck);
  // The word is printed for an empty selection as well, which tells it apart from a null one in a
  // failure message.
  if (c.hasSelection) {
    s += " selected";
    for (int id : c.selection)
      s += " " + std::to_string(id);
  }
  return s;
}

bool SameHand(const HandInfo& a, const HandInfo& b) {
  return a.handType == b.handType && a.handCardNum == b.handCardNum &&
         a.useJokerCnt == b.useJokerCnt && a.cardList == b.cardList;
}

// Positions of a sublist's hands in the whole list.
template <typename Refs>
std::vector<std::ptrdiff_t> Positions(const Refs& refs, const HandInfoList& list) {
  // Each position is a pointer difference, so the sublist must refer to the elements of handList()
  // themselves. With copies the subtraction would have no meaning.
  std::vector<std::ptrdiff_t> out;
  for (const HandInfo& h : refs)
    out.push_back(&h - list.handList().data());
  return out;
}

// The two lists hold the same hands in the same order, split alike, and
// answer the list's questions alike (also after more hands are added).
::testing::AssertionResult SameList(HandInfoList& now, HandInfoList& before, MatchRandom& rng) {
  // Equal counts come first because the loop below uses one index for both lists.
  if (now.Count() != before.Count())
    return ::testing::AssertionFailure()
           << "counts " << now.Count() << " and " << before.Count() << ": "
           << ::testing::PrintToString(Offers(now.handList())) << " against "
           << ::testing::PrintToString(Offers(before.handList()));
  for (int i = 0; i < now.Count(); ++i) {
    const HandInfo& a = now.handList()[static_cast<std::size_t>(i)];
    const HandInfo& b = before.handList()[static_cast<std::size_t>(i)];
    if (!SameHand(a, b))
      return ::testing::AssertionFailure()
             << "hand " << i << ": " << ::testing::PrintToString(Offers(now.handList()))
             << " against " << ::testing::PrintToString(Offers(before.handList())) << " (jokers "
             << a.useJokerCnt << "/" << b.useJokerCnt << ")";
  }
  // Comparing positions instead of contents also catches a sublist that points at a different but
  // equal hand.
  if (Positions(now.singleList(), now) != Positions(before.singleList(), before) ||
      Positions(now.multiList(), now) != Positions(before.multiList(), before) ||
      Positions(now.kaidanleList(), now) != Positions(before.kaidanleList(), before))
    return ::testing::AssertionFailure() << "split differently";
  for (int id : FullPack()) {
    if (now.Contains(id) != before.Contains(id))
      return ::testing::AssertionFailure() << "Contains(" << id << ") differs";
  }
  // A few more hands, duplicates of listed ones included: the lists keep agreeing.
  for (int k = 0; k < 3; ++k) {
    // The additions stay in both lists after this function returns, so a caller that needs the
    // plain search result again has to run the search again.
    HandInfo extra;
    if (now.Count() > 0 && rng.Range(0, 2) == 0) {
      // The hand is copied out first, so Add is not handed a reference into the very list it may
      // be growing.
      extra = now.handList()[static_cast<std::size_t>(rng.Range(0, now.Count()))];
    } else {
      const int n = rng.Range(1, 4);
      extra.handType = n == 1 ? HandType::SINGLE : HandType::MULTI;
      extra.handCardNum = n;
      // The cards share one number and differ in suit, with a joker one time in six, such as 207,
      // 407 and 1001. A card may come up twice.
      const int number = rng.Range(1, 14);
      for (int i = 0; i < n; ++i)
        extra.AddCard(rng.Range(0, 6) == 0 ? 1001 : rng.Range(1, 5) * 100 + number);
    }
    now.Add(extra);
    before.Add(extra);
    // If one list takes the hand and the other turns it away, the counts part here.
    if (now.Count() != before.Count())
      return ::testing::AssertionFailure()
             << "adding " << Offer{extra.handType, extra.cardList.ToVector()} << " differs";
    const std::vector<int> cards = extra.cardList.ToVector();
    if (now.Contains(std::span<const int>(cards)) != before.Contains(std::span<const int>(cards)))
      return ::testing::AssertionFailure() << "Contains(list) differs";
    const HandInfo* fa = now.FindBySelected(&cards);
    const HandInfo* fb = before.FindBySelected(&cards);
    // Pointers into two different lists can't be compared, so both must be null or both must lie
    // at the same offset in their own list.
    if ((fa == nullptr) != (fb == nullptr) ||
        (fa && (fa - now.handList().data()) != (fb - before.handList().data())))
      return ::testing::AssertionFailure() << "FindBySelected differs";
  }
  return ::testing::AssertionSuccess();
}

TEST(FinderLegacyTest, SameListsAsBeforeOverSeededPositions) {
  // The fixed seed makes a failing case repeatable. The lists below are reused for all the cases,
  // so results left over from an earlier search would show up as a difference.
  MatchRandom rng(0x5EED0031u);
  std::vector<int> pack = FullPack();
  HandInfoList now;
  HandInfoList before;
  DaifugoLogic::MoveList moves;
  DaifugoLogic::MoveList capped;
  for (int i = 0; i < 100000; ++i) {
    const Case c = RandomCase(rng, pack);
    // Each finder gets its own copy because it takes the selection by non-const pointer. The
    // copies are compared afterwards, so a change made by only one finder is noticed.
    std::vector<int> selNow = c.selection;
    std::vector<int> selBefore = c.selection;
    const bool freeForm = rng.Range(0, 6) == 0;  // the form that reads every field as empty
    if (freeForm) {
      DaifugoLogic::FindSelectableCardsFree(c.field, c.deck, c.hasSelection ? &selNow : nullptr,
                                            now);
      legacy::FindSelectableCardsFree(c.field, c.deck, c.hasSelection ? &selBefore : nullptr,
                                      before);
    } else {
      DaifugoLogic::FindSelectableCards(c.field, c.deck, c.hasSelection ? &selNow : nullptr, now);
      legacy::FindSelectableCards(c.field, c.deck, c.hasSelection ? &selBefore : nullptr, before);
    }
    ASSERT_EQ(selNow, selBefore) << Describe(c);
    ASSERT_TRUE(SameList(now, before, rng)) << Describe(c) << (freeForm ? " (free form)" : "");

    // With nothing selected the moves are the same hands in the same order.
    if (!c.hasSelection || c.selection.empty()) {
      Field field = c.field;
      // The moves search has no free form of its own, so the field is turned into an empty one to
      // ask the same question.
      if (freeForm) field.handType = HandType::FREE;
      std::vector<int> empty;
      // The old list is searched anew because SameList has added hands to it.
      legacy::FindSelectableCards(field, c.deck, &empty, before);
      DaifugoLogic::FindSelectableMoves(field, DaifugoLogic::HandMask(c.deck), moves);
      ASSERT_EQ(moves.Count(), before.Count()) << Describe(c);
      for (int k = 0; k < moves.Count(); ++k) {
        ASSERT_TRUE(SameHand(moves[static_cast<std::size_t>(k)].ToHandInfo(),
                             before.handList()[static_cast<std::size_t>(k)]))
            << Describe(c) << " move " << k;
      }
      // Capped in size, the same moves less the longer ones.
      const int maxCards = i % 7;
      // The cap runs through 0 to 6 with the case index and uses no random draw.
      DaifugoLogic::FindSelectableMoves(field, DaifugoLogic::HandMask(c.deck), capped, maxCards);
      int kept = 0;
      for (const DaifugoLogic::Move& m : moves) {
        if (m.count > maxCards) continue;
        // kept is the next expected index in the capped list. With sizes 1, 1, 2, 3 and a cap of
        // 2, three moves are matched in order and the last is skipped.
        ASSERT_LT(kept, capped.Count()) << Describe(c) << " cap " << maxCards;
        ASSERT_TRUE(SameHand(capped[static_cast<std::size_t>(kept)].ToHandInfo(), m.ToHandInfo()))
            << Describe(c) << " cap " << maxCards << " move " << kept;
        ++kept;
      }
      // Without this check, surplus moves at the end of the capped list would go unnoticed.
      ASSERT_EQ(kept, capped.Count()) << Describe(c) << " cap " << maxCards;
    }
  }
}

// What a single or a multiple is scored by: its number (0 for jokers
// alone), its size and its jokers.
std::tuple<int, int, int> NumberSizeJokers(const HandInfo& h) {
  // The last card that is not a joker sets the number, which is enough because a multiple has only
  // one: 207, 407 and 1001 give 7.
  int number = 0;
  for (int id : h.cardList) {
    if (!DaifugoConst::IsJoker(id)) number = DaifugoConst::GetCardNum(id);
  }
  return {number, h.handCardNum, h.useJokerCnt};
}

TEST(FinderLegacyTest, DistinctMovesAreTheFirstOfEachNumberSizeAndJokers) {
  // The same moves as the full search in the same order, less every single
  // or multiple that repeats an earlier one of its kind in number, size and
  // jokers; stairs all kept. Capped alike.
  MatchRandom rng(0xD157u);
  std::vector<int> pack = FullPack();
  DaifugoLogic::MoveList all;
  DaifugoLogic::MoveList distinct;
  int dropped = 0;
  for (int i = 0; i < 100000; ++i) {
    const Case c = RandomCase(rng, pack);
    // One case in four is capped at 0 to 6 cards; the others use the full limit.
    const int maxCards = rng.Range(0, 4) == 0 ? rng.Range(0, 7) : DaifugoLogic::MAX_HAND_CARDS;
    const std::uint64_t mask = DaifugoLogic::HandMask(c.deck);
    DaifugoLogic::FindSelectableMoves(c.field, mask, all, maxCards);
    DaifugoLogic::FindDistinctMoves(c.field, mask, distinct, maxCards);
    std::set<std::tuple<HandType, int, int, int>> seen;
    int kept = 0;
    for (const DaifugoLogic::Move& m : all) {
      const HandInfo h = m.ToHandInfo();
      if (h.handType != HandType::KAIDAN) {
        const auto [number, size, jokers] = NumberSizeJokers(h);
        // The insert fails when the key was seen before. Singles 107, 207 and 307 share one key,
        // so 107 is expected and the other two count as dropped. Stairs never reach this test.
        if (!seen.insert({h.handType, number, size, jokers}).second) {
          ++dropped;
          continue;
        }
      }
      ASSERT_LT(kept, distinct.Count()) << Describe(c) << " cap " << maxCards;
      ASSERT_TRUE(SameHand(distinct[static_cast<std::size_t>(kept)].ToHandInfo(), h))
          << Describe(c) << " cap " << maxCards << " move " << kept;
      ++kept;
    }
    ASSERT_EQ(kept, distinct.Count()) << Describe(c) << " cap " << maxCards;
  }
  // Guards against a run that passes because there was hardly anything to drop.
  EXPECT_GT(dropped, 100000);  // the positions do hold plays alike
}

}  // namespace
}  // namespace mallowfen::daifugo::test

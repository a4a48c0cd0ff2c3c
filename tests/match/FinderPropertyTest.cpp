// The finder against the independent rule checker over seeded random
// positions. DAIFUGO_FINDER_POSITIONS sets a larger count for a long run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "match/DaifugoLogic.h"
#include "match/FinderTestUtil.h"
#include "match/MatchRandom.h"
#include "rulecheck/RuleChecker.h"

namespace mallowfen::daifugo::test {
namespace {

using rulecheck::IsLegalPlay;

int PositionCount() {
  if (const char* env = std::getenv("DAIFUGO_FINDER_POSITIONS")) {
    const int n = std::atoi(env);
    if (n > 0) return n;
  }
  return 20000;
}

struct Position {
  Field field;
  std::vector<int> deck;
};

Position RandomPosition(MatchRandom& rng) {
  Position p;
  std::vector<int> pack = FullPack();
  for (int i = 0; i < static_cast<int>(pack.size()); ++i)
    std::swap(pack[i], pack[rng.Range(0, 54)]);
  // Jokers and spade 3 more often than a deal gives them, so their rules are met.
  const int size = rng.Range(1, 15);
  p.deck.assign(pack.begin(), pack.begin() + size);
  // Adds a card when the hand has room (at most 14) and lacks it.
  auto add = [&p](int id) {
    if (p.deck.size() < 14 && std::find(p.deck.begin(), p.deck.end(), id) == p.deck.end())
      p.deck.push_back(id);
    DaifugoLogic::SortCards(p.deck);
  };
  if (rng.Range(0, 4) == 0) add(1001);
  if (rng.Range(0, 6) == 0) add(1002);
  DaifugoLogic::SortCards(p.deck);

  Field& f = p.field;
  f.isKakumei = rng.Range(0, 3) == 0;
  switch (rng.Range(0, 5)) {
    case 0:
      f.handType = HandType::FREE;
      f.handMinNumber = f.isKakumei ? 15 : 0;
      f.isFirstTurn = rng.Range(0, 3) == 0;
      if (f.isFirstTurn && rng.Range(0, 2) == 0) add(401);
      return p;
    case 1:
      f.handType = HandType::SINGLE;
      f.handCardNum = 1;
      break;
    case 2:
      f.handType = HandType::MULTI;
      f.handCardNum = rng.Range(2, 5);
      break;
    case 3:
      f.handType = HandType::KAIDAN;
      f.handCardNum = rng.Range(3, 7);
      break;
    default:
      f.handType = HandType::SPADE3;
      f.handCardNum = 1;
      f.handMinNumber = 14;
      if (rng.Range(0, 2) == 0) add(101);
      return p;
  }
  f.handMinNumber = rng.Range(1, 14);
  if (rng.Range(0, 3) == 0) f.flagShibari |= DaifugoConst::FLAG_SHIBARI_NUMBER;
  if (rng.Range(0, 3) == 0) f.flagShibari |= static_cast<std::uint8_t>(2 << rng.Range(0, 4));
  if (rng.Range(0, 8) == 0) f.flagShibari |= static_cast<std::uint8_t>(2 << rng.Range(0, 4));
  return p;
}

std::string Describe(const Position& p) {
  std::string s = "field " + DescribePosition(p.field, p.deck);
  return s;
}

// A play as a set of ids, for comparing the finder's offers with the
// checker's enumeration.
std::vector<int> AsSet(std::vector<int> cards) {
  std::sort(cards.begin(), cards.end());
  return cards;
}

// Every single and multiple the rules allow, enumerated from the rules:
// each card alone, and every subset of two or more of one number's cards
// with jokers (or of the jokers alone).
std::set<std::pair<HandType, std::vector<int>>> LegalSinglesAndMultiples(const Position& p) {
  std::set<std::pair<HandType, std::vector<int>>> legal;
  for (int id : p.deck) {
    if (IsLegalPlay(p.field, p.deck, {id}, HandType::SINGLE))
      legal.insert({HandType::SINGLE, {id}});
  }
  std::vector<int> jokers;
  for (int id : p.deck) {
    if (id > 1000) jokers.push_back(id);
  }
  for (int n = 0; n <= 13; ++n) {
    std::vector<int> group;
    if (n > 0) {
      for (int id : p.deck) {
        if (id < 1000 && id % 100 == n) group.push_back(id);
      }
      if (group.empty()) continue;
    }
    group.insert(group.end(), jokers.begin(), jokers.end());
    const int m = static_cast<int>(group.size());
    for (int bits = 1; bits < (1 << m); ++bits) {
      std::vector<int> play;
      for (int i = 0; i < m; ++i) {
        if (bits & (1 << i)) play.push_back(group[i]);
      }
      if (play.size() >= 2 && IsLegalPlay(p.field, p.deck, play, HandType::MULTI)) {
        legal.insert({HandType::MULTI, AsSet(play)});
      }
    }
  }
  return legal;
}

// Stairs in their plain form, enumerated over positions 0..14 (position =
// number, or 14 - number under revolution): a held card that beats the
// field where there is one, else a joker; first entry a card, two cards or
// more, as many jokers as held at most; only those the checker calls legal.
std::set<std::pair<HandType, std::vector<int>>> LegalPlainStairs(const Position& p) {
  std::set<std::pair<HandType, std::vector<int>>> legal;
  if (p.field.handType != HandType::FREE && p.field.handType != HandType::KAIDAN) return legal;
  const int jokers = static_cast<int>(
      std::count_if(p.deck.begin(), p.deck.end(), [](int id) { return id > 1000; }));
  for (int suit = 1; suit <= 4; ++suit) {
    auto entry = [&](int position) {
      const int n = p.field.isKakumei ? 14 - position : position;
      const int id = suit * 100 + n;
      const bool beats = p.field.isKakumei ? n < p.field.handMinNumber : n > p.field.handMinNumber;
      const bool held =
          n >= 1 && n <= 13 && std::find(p.deck.begin(), p.deck.end(), id) != p.deck.end();
      return held && beats ? id : 1000;
    };
    for (int start = 0; start <= 14; ++start) {
      if (entry(start) == 1000) continue;
      for (int length = 3; start + length - 1 <= 14; ++length) {
        std::vector<int> play;
        int slots = 0;
        for (int q = start; q < start + length; ++q) {
          play.push_back(entry(q));
          slots += play.back() == 1000 ? 1 : 0;
        }
        if (slots > jokers || length - slots < 2) continue;
        if (IsLegalPlay(p.field, p.deck, play, HandType::KAIDAN))
          legal.insert({HandType::KAIDAN, play});
      }
    }
  }
  return legal;
}

// The hand's cards as the player would select them: slots replaced by the
// jokers held, in hand order.
std::vector<int> AsSelection(const DaifugoLogic::HandInfo& h, const std::vector<int>& deck) {
  std::vector<int> spare;  // jokers held that the hand does not name
  for (int id : deck) {
    if (id > 1000 && !std::count(h.cardList.begin(), h.cardList.end(), id)) spare.push_back(id);
  }
  std::vector<int> out;
  std::size_t next = 0;
  for (int id : h.cardList)
    out.push_back(id == 1000 && next < spare.size() ? spare[next++] : id);
  DaifugoLogic::SortCards(out);
  return out;
}

TEST(FinderProperty, OffersOnlyLegalPlaysAndEveryLegalSingleAndMultiple) {
  MatchRandom rng(20261227);
  const int count = PositionCount();
  DaifugoLogic::HandInfoList offered;
  DaifugoLogic::HandInfoList refined;
  int failures = 0;
  int firstTurnPositions = 0;
  for (int i = 0; i < count && failures < 10; ++i) {
    const Position p = RandomPosition(rng);
    DaifugoLogic::FindSelectableCards(p.field, p.deck, nullptr, offered);
    const bool firstTurnRule = p.field.handType == HandType::FREE && p.field.isFirstTurn &&
                               std::find(p.deck.begin(), p.deck.end(), 401) != p.deck.end();
    firstTurnPositions += firstTurnRule ? 1 : 0;

    // 1. Everything offered is legal.
    std::set<std::pair<HandType, std::vector<int>>> offeredSet;
    for (const auto& h : offered.handList()) {
      const std::vector<int> cards = h.cardList.ToVector();
      if (!IsLegalPlay(p.field, p.deck, cards, h.handType)) {
        ADD_FAILURE() << "illegal offer " << Offer{h.handType, cards} << " at " << Describe(p);
        ++failures;
      }
      offeredSet.insert({h.handType, h.handType == HandType::KAIDAN ? cards : AsSet(cards)});
    }

    // 2. Away from the first turn every legal single and multiple is offered.
    // On the first turn the finder offers less: the diamond 3 alone, the
    // pairs with it and the diamond stairs through it; the hand view reaches
    // the larger multiples by selecting, so there only "offered is legal"
    // holds.
    // The same for stairs in their plain form: each position holds the card
    // of the player's that beats the field, else a joker; the finder offers
    // every such run that starts on a card and holds two cards or more (a
    // run starting on a joker only when it ends on one at the top).
    if (!firstTurnRule) {
      for (const auto& legal : LegalPlainStairs(p)) {
        if (!offeredSet.count(legal)) {
          ADD_FAILURE() << "legal stairs not offered " << Offer{legal.first, legal.second} << " at "
                        << Describe(p);
          ++failures;
        }
      }
      for (const auto& legal : LegalSinglesAndMultiples(p)) {
        if (!offeredSet.count(legal)) {
          ADD_FAILURE() << "legal play not offered " << Offer{legal.first, legal.second} << " at "
                        << Describe(p);
          ++failures;
        }
      }
    }

    // 3. Selecting an offered hand's cards finds a legal hand for them, and
    // every hand offered for a selection contains it and is legal.
    if (offered.Count() == 0) continue;
    const auto& pick = offered.handList()[static_cast<std::size_t>(rng.Range(0, offered.Count()))];
    std::vector<int> selection = AsSelection(pick, p.deck);
    // Selected in hand order the hand is always found again; in tap order
    // (shuffled) a selection may find nothing, but never an illegal hand.
    const bool tapOrder = rng.Range(0, 2) == 0;
    if (tapOrder) {
      for (int k = static_cast<int>(selection.size()) - 1; k > 0; --k) {
        std::swap(selection[static_cast<std::size_t>(k)],
                  selection[static_cast<std::size_t>(rng.Range(0, k + 1))]);
      }
    }
    DaifugoLogic::FindSelectableCards(p.field, p.deck, &selection, refined);
    const DaifugoLogic::HandInfo* found = refined.FindBySelected(&selection);
    if ((found == nullptr && !tapOrder) || (found != nullptr && !found->isMatch(&selection))) {
      ADD_FAILURE() << "no hand for the selection of "
                    << Offer{pick.handType, pick.cardList.ToVector()} << " at " << Describe(p);
      ++failures;
    }
    // A selection of jokers alone on an empty field lists all stairs, with
    // or without a joker; FindBySelected still matches only hands that use
    // exactly the selected jokers.
    const bool jokersOnly =
        std::all_of(selection.begin(), selection.end(), [](int id) { return id > 1000; });
    const bool allStairsListed = p.field.handType == HandType::FREE && jokersOnly;
    for (const auto& h : refined.handList()) {
      const bool contains =
          h.Contains(selection) || (allStairsListed && h.handType == HandType::KAIDAN);
      if (!contains || !IsLegalPlay(p.field, p.deck, h.cardList.ToVector(), h.handType)) {
        ADD_FAILURE() << "bad refined offer " << Offer{h.handType, h.cardList.ToVector()} << " at "
                      << Describe(p);
        ++failures;
      }
    }
  }
  EXPECT_GT(firstTurnPositions, 0);
}

}  // namespace
}  // namespace mallowfen::daifugo::test

// The CPU players' choices: a seat's play among the legal hands by a fixed
// scoring rule, and the cards it gives in the trade.

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <utility>

#include "match/Game.h"
#include "match/Player.h"

namespace mallowfen::daifugo {

using Const = DaifugoConst;
using HandType = DaifugoConst::HandType;

// number:                                 3   4  5  6  7    8  9 10  J  Q  K  A   2  joker
const std::map<int, int> Player::PriorityTblA_Normal = {
    {1, 11}, {2, 10}, {3, 9},  {4, 8},  {5, 7},  {6, -10}, {7, 6},
    {8, 5},  {9, 4},  {10, 3}, {11, 2}, {12, 1}, {13, 0},  {14, -10}};
const std::map<int, int> Player::PriorityTblA_Kakumei = {
    {1, 0}, {2, 1}, {3, 2},  {4, 3},  {5, 4},   {6, -10}, {7, 5},
    {8, 6}, {9, 7}, {10, 8}, {11, 9}, {12, 10}, {13, 11}, {14, -10}};
const std::map<int, int> Player::PriorityTblB_Normal = {
    {1, 11}, {2, 10}, {3, 9},  {4, 8},  {5, 7},  {6, 12}, {7, 6},
    {8, 5},  {9, 4},  {10, 3}, {11, 2}, {12, 1}, {13, 0}, {14, -10}};
const std::map<int, int> Player::PriorityTblB_Kakumei = {
    {1, 0}, {2, 1}, {3, 2},  {4, 3},  {5, 4},   {6, 12},  {7, 5},
    {8, 6}, {9, 7}, {10, 8}, {11, 9}, {12, 10}, {13, 11}, {14, -10}};
const std::map<int, int> Player::PriorityTblC_Normal = {
    {1, 0}, {2, 1}, {3, 2},  {4, 3},  {5, 4},   {6, 12},  {7, 5},
    {8, 6}, {9, 7}, {10, 8}, {11, 9}, {12, 10}, {13, 12}, {14, 12}};
const std::map<int, int> Player::PriorityTblC_Kakumei = {
    {1, 12}, {2, 10}, {3, 9},  {4, 8},  {5, 7},  {6, 12}, {7, 6},
    {8, 5},  {9, 4},  {10, 3}, {11, 2}, {12, 1}, {13, 0}, {14, 12}};

namespace {

using Weights = std::array<int, Const::NUMBER_JOKER + 1>;

Weights ToArray(const std::map<int, int>& table) {
  Weights w{};
  for (const auto& [number, weight] : table) {
    if (number >= 0 && number <= Const::NUMBER_JOKER) w[static_cast<std::size_t>(number)] = weight;
  }
  return w;
}

// The six tables as arrays, in the order A, B, C and normal, revolution,
// built at start-up from the maps above (which this file defines first, so
// they are built before).
const std::array<Weights, 6> kTables = {
    ToArray(Player::PriorityTblA_Normal), ToArray(Player::PriorityTblA_Kakumei),
    ToArray(Player::PriorityTblB_Normal), ToArray(Player::PriorityTblB_Kakumei),
    ToArray(Player::PriorityTblC_Normal), ToArray(Player::PriorityTblC_Kakumei)};

// Which of the tables a hand of this many cards scores by.
std::size_t TableOf(std::size_t handSize, bool isKakumei) {
  const std::size_t size = handSize > 7 ? 0 : handSize >= 3 ? 2 : 4;
  return size + (isKakumei ? 1 : 0);
}

// The same weights by position in a hand mask (bit 4 * (number - 1) + suit),
// and 0 at bit 52 (a joker's, weighed apart).
using BitWeights = std::array<int, 53>;

const std::array<BitWeights, 6> kBitTables = [] {
  std::array<BitWeights, 6> t{};
  for (std::size_t k = 0; k < t.size(); ++k) {
    for (std::size_t bit = 0; bit < 52; ++bit)
      t[k][bit] = kTables[k][bit / 4 + 1];
  }
  return t;
}();

bool Helps(Const::Class c, bool isKakumei) {
  switch (c) {
    case Const::Class::Hinmin:
    case Const::Class::Daihinmin:
      return !isKakumei;
    case Const::Class::Daifugo:
    case Const::Class::Fugo:
      return isKakumei;
    default:
      return false;
  }
}

}  // namespace

bool Player::IsSpecialCard(int cardId, bool isKakumei) {
  if (Const::IsJoker(cardId)) return true;
  const int n = Const::GetCardNum(cardId);
  return n == Const::NUMBER_8 || n == (isKakumei ? Const::NUMBER_3 : Const::NUMBER_2);
}

bool Player::IsSpecialCard(int cardId) {
  return IsSpecialCard(cardId, Game::Instance().isKakumei);
}

namespace {

// The foul flags of a candidate, for a hand with restPlain cards that are not
// special. The candidate's suited cards are held ones; each joker or slot
// takes one held joker.
void SetFoulFlags(Player::ThinkHandInfo& t, int handSize, int restPlain, bool isKakumei,
                  HandType fieldType) {
  int restAll = handSize;
  bool anySpecial = false;
  for (int id : t.hand.cardList) {
    const bool special = Player::IsSpecialCard(id, isKakumei);
    anySpecial = anySpecial || special;
    --restAll;
    if (!special) --restPlain;
  }
  t.isHansokuHand = false;
  t.isHansokuNext = false;
  if (restAll > 0) {
    t.isHansokuNext = restPlain == 0;
  } else {
    t.isHansokuHand = anySpecial || fieldType == HandType::SPADE3;
  }
}

int PlainCards(const std::vector<int>& deck, bool isKakumei) {
  int plain = 0;
  for (int id : deck) {
    if (!Player::IsSpecialCard(id, isKakumei)) ++plain;
  }
  return plain;
}

}  // namespace

void Player::CheckThinkHand(ThinkHandInfo& thinkHand) const {
  const Game& game = Game::Instance();
  // Only cards of this hand count; a slot needs a held joker.
  ThinkHandInfo held = thinkHand;
  held.hand.cardList.clear();
  int jokers = CountJoker();
  for (int id : thinkHand.hand.cardList) {
    if (Const::IsJoker(id) ? jokers-- > 0 : HasCard(id)) held.hand.cardList.push_back(id);
  }
  SetFoulFlags(held, static_cast<int>(deck.size()), PlainCards(deck, game.isKakumei),
               game.isKakumei, game.handType);
  thinkHand.isHansokuHand = held.isHansokuHand;
  thinkHand.isHansokuNext = held.isHansokuNext;
}

void Player::SortThinkHand(std::vector<ThinkHandInfo>& thinkHandList) const {
  const Weights& w = kTables[TableOf(deck.size(), Game::Instance().isKakumei)];
  // Sorted by priority, highest first, equal priorities in their order:
  // keys of (priority, position) sorted, then the list rebuilt in that order.
  static thread_local std::vector<std::uint64_t> keys;
  static thread_local std::vector<ThinkHandInfo> sorted;
  keys.clear();
  for (std::size_t i = 0; i < thinkHandList.size(); ++i) {
    ThinkHandInfo& t = thinkHandList[i];
    int priority = 100 * static_cast<int>(t.hand.cardList.size());
    for (int id : t.hand.cardList)
      priority += w[static_cast<std::size_t>(Const::GetCardNum(id))];
    if (t.isHansokuHand) priority -= 1000;
    if (t.isHansokuNext) priority -= 500;
    t.priority = priority;
    // Higher priority first: order by the negated priority, biased to unsigned.
    const std::uint64_t rank =
        static_cast<std::uint32_t>(0x80000000u - static_cast<std::uint32_t>(priority));
    keys.push_back(rank << 32 | i);
  }
  std::sort(keys.begin(), keys.end());
  sorted.clear();
  for (std::uint64_t k : keys)
    sorted.push_back(thinkHandList[static_cast<std::size_t>(k & 0xffffffffu)]);
  thinkHandList.swap(sorted);
}

DaifugoLogic::HandInfo Player::ThinkOya(const std::vector<ThinkHandInfo>& thinkInfoList) {
  return thinkInfoList.empty() ? DaifugoLogic::HandInfo{} : thinkInfoList.front().hand;
}

std::optional<DaifugoLogic::HandInfo> Player::ThinkKo(
    const std::vector<ThinkHandInfo>& thinkInfoList) {
  if (thinkInfoList.empty() || thinkInfoList.front().priority < 0) return std::nullopt;
  return thinkInfoList.front().hand;
}

namespace {

// Scores compact moves as CheckThinkHand and SortThinkHand score the same
// hands, for one seat's hand and field.
class MoveScorer {
 public:
  MoveScorer(const std::vector<int>& deck, std::uint64_t handMask, bool isKakumei,
             HandType fieldType)
      : handSize_(static_cast<int>(deck.size())),
        special_(NumberBits(Const::NUMBER_8) |
                 NumberBits(isKakumei ? Const::NUMBER_3 : Const::NUMBER_2)),
        finishIsFoul_(fieldType == HandType::SPADE3),
        weights_(kBitTables[TableOf(deck.size(), isKakumei)]),
        jokerWeight_(kTables[TableOf(deck.size(), isKakumei)][Const::NUMBER_JOKER]) {
    // The plain cards held, from the mask when it holds every card of the
    // hand once (it always does in play).
    plain_ = std::popcount(handMask) == handSize_ ? std::popcount(handMask & kSuited & ~special_)
                                                  : PlainCards(deck, isKakumei);
  }

  int Score(const DaifugoLogic::Move& m) const {
    const std::uint64_t suited = m.cards & kSuited;
    int priority = 100 * m.count + m.jokers * jokerWeight_;
    if (m.handType == HandType::KAIDAN) {
      for (std::uint64_t b = suited; b; b &= b - 1)
        priority += weights_[static_cast<std::size_t>(std::countr_zero(b))];
    } else {
      // A single or a multiple: its suited cards (if any) share one number.
      priority += std::popcount(suited) *
                  weights_[static_cast<std::size_t>(std::countr_zero(suited | kJokerBit))];
    }
    // The foul flags, as SetFoulFlags sets them: what is left is only
    // special cards, or the hand goes out on a special card or a spade 3.
    const int specials = m.jokers + std::popcount(suited & special_);
    const int plainLeft = plain_ - (m.count - specials);
    const bool goesOut = m.count >= handSize_;
    const int foul =
        goesOut ? ((specials > 0 || finishIsFoul_) ? 1000 : 0) : (plainLeft == 0 ? 500 : 0);
    return priority - foul;
  }

 private:
  static constexpr std::uint64_t kSuited = (std::uint64_t{1} << 52) - 1;
  static constexpr std::uint64_t kJokerBit = std::uint64_t{1} << 52;
  static constexpr std::uint64_t NumberBits(int number) {
    return std::uint64_t{0xF} << ((number - 1) * 4);
  }

  int handSize_;
  std::uint64_t special_;
  bool finishIsFoul_;
  const BitWeights& weights_;
  int jokerWeight_;
  int plain_ = 0;
};

}  // namespace

std::vector<int> Player::Think() const {
  std::vector<int> cards;
  Think(cards);
  return cards;
}

void Player::Think(std::vector<int>& cards) const {
  cards.clear();
  const Game& game = Game::Instance();
  // The legal plays as compact moves (reused between calls, so a decision
  // allocates at most its answer), scored as SortThinkHand scores the
  // candidates: the best is the first of the highest priority, the one a
  // stable sort puts first. A single or a multiple scores by its numbers,
  // size and jokers alone, so of those only the first of each is looked
  // at. Plays of four cards or more count only where the class gains by
  // them; elsewhere they are not even looked for.
  static thread_local DaifugoLogic::MoveList legal;
  const std::uint64_t handMask = DaifugoLogic::HandMask(deck);
  const int maxCards = Helps(currentClass, game.isKakumei) ? DaifugoLogic::MAX_HAND_CARDS : 3;
  DaifugoLogic::FindDistinctMoves(DaifugoLogic::FieldState::FromGame(game), handMask, legal,
                                  maxCards);
  if (legal.Count() == 0) return;
  const MoveScorer scorer(deck, handMask, game.isKakumei, game.handType);
  const DaifugoLogic::Move* best = legal.begin();
  int bestPriority = scorer.Score(*best);
  for (const DaifugoLogic::Move* m = best + 1; m != legal.end(); ++m) {
    const int priority = scorer.Score(*m);
    if (priority > bestPriority) {
      best = m;
      bestPriority = priority;
    }
  }
  // Answering, a play of negative priority is worse than passing.
  if (game.handType != HandType::FREE && bestPriority < 0) return;
  int ids[DaifugoLogic::MAX_HAND_CARDS];
  cards.assign(ids, ids + best->CardIds(ids));
  if (best->jokers == 0) return;
  // Jokers and slots take the held jokers in hand order.
  int jokers = 0;
  for (int& id : cards) {
    if (!Const::IsJoker(id)) continue;
    id = GetJoker(jokers++);
    if (id == Const::NULL_CARD) {
      cards.clear();
      return;
    }
  }
}

std::vector<int> Player::ThinkTrade() const {
  TradeInfo req = FindTradeCard();
  const auto owed = static_cast<std::size_t>(std::max(req.cardNum, 0));
  // The forced cards, then the free choice, up to the number owed, in the
  // lists' own storage.
  std::vector<int> give = std::move(req.mustSelectList);
  if (give.empty()) {
    give = std::move(req.enableSelectList);
  } else {
    for (int id : req.enableSelectList) {
      if (give.size() >= owed) break;
      give.push_back(id);
    }
  }
  if (give.size() > owed) give.resize(owed);
  return give;
}

}  // namespace mallowfen::daifugo

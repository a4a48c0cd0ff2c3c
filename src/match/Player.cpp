#include "match/Player.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <utility>

#include "match/MatchRandom.h"

namespace mallowfen::daifugo {

using Const = DaifugoConst;

Player::Player(int index) : index(index) {}

void Player::Init() {
  afterClass = currentClass;
  state = STATE::INPLAY;
  ranking = 0;
  rankingLast = 0;
  deck.clear();
}

Player::USERTYPE Player::UserType() const {
  if (userType >= 1 && userType <= HONNIN_USERTYPE_MAX) return USERTYPE::HONNIN;
  if (userType >= GEININ_USERTYPE_MIN) return USERTYPE::GEININ;
  return USERTYPE::NORMAL;
}

void Player::AddCard(const std::vector<int>& cards) {
  // A hand of distinct cards that takes new ones is rebuilt from its mask.
  if (DaifugoLogic::ExchangeCards(deck, {}, cards)) return;
  deck.insert(deck.end(), cards.begin(), cards.end());
  SortDeck();
}

void Player::DropCard(const std::vector<int>& cards) {
  for (int id : cards) {
    const auto it = std::find(deck.begin(), deck.end(), id);
    if (it != deck.end()) deck.erase(it);
  }
  SortDeck();
}

void Player::ShuffleDeck(MatchRandom& random) {
  const int count = static_cast<int>(deck.size());
  for (int i = 0; i < count; ++i) {
    std::swap(deck[static_cast<std::size_t>(i)],
              deck[static_cast<std::size_t>(random.Range(0, count))]);
  }
}

void Player::ShuffleDeck() {
  ShuffleDeck(MatchRandom::Shared());
}

int Player::CountJoker() const {
  return static_cast<int>(std::count_if(deck.begin(), deck.end(), [](int id) {
    return id == Const::JOKER_1 || id == Const::JOKER_2;
  }));
}

int Player::CountNumber(int cardId) const {
  // By number code, so that a joker (1001 % 100 is 1) never counts as a 3.
  const int number = Const::GetCardNum(cardId);
  return static_cast<int>(std::count_if(
      deck.begin(), deck.end(), [number](int id) { return Const::GetCardNum(id) == number; }));
}

bool Player::HasCard(int cardId) const {
  return std::find(deck.begin(), deck.end(), cardId) != deck.end();
}

int Player::GetJoker(int index) const {
  if (index < 0) return Const::NULL_CARD;
  int seen = 0;
  for (int id : deck) {
    if (!Const::IsJoker(id)) continue;
    if (seen == index) return id;
    ++seen;
  }
  return Const::NULL_CARD;
}

DaifugoLogic::HandInfoList Player::FindSelectableCards(std::vector<int>* selectedCardList) const {
  return DaifugoLogic::FindSelectableCards(*this, selectedCardList);
}

Player::TradeInfo Player::FindTradeCard() const {
  TradeInfo info;
  switch (currentClass) {
    case Const::Class::Daifugo:
    case Const::Class::Fugo:
      // Free choice among the whole hand.
      info.cardNum = Const::GetTradeCardNum(currentClass);
      info.enableSelectList = deck;
      return info;
    case Const::Class::Hinmin:
    case Const::Class::Daihinmin: {
      // The strongest cards are owed: a whole number group is forced while it
      // fits in what is still owed; the group that does not fit is the choice.
      // Each group holds its cards in hand order.
      info.cardNum = Const::GetTradeCardNum(currentClass);
      std::array<int, Const::NUMBER_JOKER + 1> groupSize{};
      for (int id : deck) {
        const int n = Const::GetCardNum(id);
        if (n >= Const::NUMBER_3 && n <= Const::NUMBER_JOKER)
          ++groupSize[static_cast<std::size_t>(n)];
      }
      // Room for all that is owed, which is what a seat that gives takes.
      info.mustSelectList.reserve(static_cast<std::size_t>(info.cardNum));
      int owed = info.cardNum;
      for (int n = Const::NUMBER_JOKER; n >= Const::NUMBER_3 && owed > 0; --n) {
        const int c = groupSize[static_cast<std::size_t>(n)];
        if (c == 0) continue;
        std::vector<int>& into = owed < c ? info.enableSelectList : info.mustSelectList;
        owed -= c;
        // The group is looked for from the back, where a sorted hand holds
        // the strongest cards, and written from its last card on.
        const std::size_t first = into.size();
        into.resize(first + static_cast<std::size_t>(c));
        auto out = into.end();
        for (auto it = deck.end(); out != into.begin() + static_cast<std::ptrdiff_t>(first);) {
          --it;
          if (Const::GetCardNum(*it) == n) *--out = *it;
        }
      }
      return info;
    }
    default:
      return info;
  }
}

}  // namespace mallowfen::daifugo

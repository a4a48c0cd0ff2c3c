#include "rulecheck/RuleChecker.h"

#include <algorithm>

namespace mallowfen::daifugo::rulecheck {

namespace {

using HandType = DaifugoConst::HandType;

bool IsRealJoker(int id) {
  return id == 1001 || id == 1002;
}
bool IsAnyJoker(int id) {
  return id == 1000 || IsRealJoker(id);
}
int Number(int id) {
  return id % 100;
}
int Suit(int id) {
  return id / 100;
}
bool Holds(const std::vector<int>& deck, int id) {
  return std::find(deck.begin(), deck.end(), id) != deck.end();
}

// A suited card's strength against the number on the field: higher wins in
// normal play, lower under revolution; a number lock asks for exactly one
// step stronger. An empty field's 0 (or 15 under revolution) is beaten by all.
bool Beats(const DaifugoLogic::FieldState& f, int number, bool applyNumberLock) {
  const int m = f.handMinNumber;
  if (m <= 0) return true;
  const bool locked = applyNumberLock && (f.flagShibari & 1) != 0;
  if (f.isKakumei) return locked ? number == m - 1 : number < m;
  return locked ? number == m + 1 : number > m;
}

bool SuitAllowed(const DaifugoLogic::FieldState& f, int suit) {
  const int suitBits = f.flagShibari & 30;
  if (suitBits == 0) return true;
  return suit >= 1 && suit <= 4 && (suitBits & (1 << suit)) != 0;
}

// One suited card (or a joker) as a single or as a member of a multiple.
bool CardAnswers(const DaifugoLogic::FieldState& f, int id) {
  if (IsAnyJoker(id)) return true;
  return SuitAllowed(f, Suit(id)) && Beats(f, Number(id), true);
}

bool IsMultipleShape(const std::vector<int>& play) {
  if (play.size() < 2) return false;
  int number = -1;
  for (int id : play) {
    if (IsAnyJoker(id)) continue;
    if (number >= 0 && Number(id) != number) return false;
    number = Number(id);
  }
  return true;
}

// Three or more cards of one suit on consecutive positions (position =
// number, or 14 - number under revolution), in play order, jokers filling;
// positions 0..14.
bool IsStairsShape(const DaifugoLogic::FieldState& f, const std::vector<int>& play) {
  if (play.size() < 3) return false;
  int suit = -1;
  int start = -100;
  for (std::size_t i = 0; i < play.size(); ++i) {
    const int id = play[i];
    if (IsAnyJoker(id)) continue;
    if (suit >= 0 && Suit(id) != suit) return false;
    suit = Suit(id);
    const int position = f.isKakumei ? 14 - Number(id) : Number(id);
    const int s = position - static_cast<int>(i);
    if (start != -100 && s != start) return false;
    start = s;
  }
  if (suit < 0) return false;
  return start >= 0 && start + static_cast<int>(play.size()) - 1 <= 14;
}

}  // namespace

bool IsLegalPlay(const DaifugoLogic::FieldState& field, const std::vector<int>& deck,
                 const std::vector<int>& play, HandType declared) {
  if (play.empty()) return false;
  // The player holds every card, none twice, and enough jokers for the slots.
  int jokersUsed = 0;
  for (std::size_t i = 0; i < play.size(); ++i) {
    const int id = play[i];
    if (IsAnyJoker(id)) ++jokersUsed;
    if (id == 1000) continue;
    if (!Holds(deck, id)) return false;
    if (std::count(play.begin(), play.end(), id) != 1) return false;
    if (!IsRealJoker(id) && (Suit(id) < 1 || Suit(id) > 4 || Number(id) < 1 || Number(id) > 13))
      return false;
  }
  const int jokersHeld = static_cast<int>(std::count_if(deck.begin(), deck.end(), IsRealJoker));
  if (jokersUsed > jokersHeld) return false;

  switch (field.handType) {
    case HandType::SPADE3:
      return play.size() == 1 && play[0] == 101;
    case HandType::FREE: {
      // The first play of the match holds the diamond 3 (when the player has it).
      if (field.isFirstTurn && Holds(deck, 401) && !Holds(play, 401)) return false;
      if (declared == HandType::SINGLE) return play.size() == 1;
      if (declared == HandType::MULTI) return IsMultipleShape(play);
      if (declared == HandType::KAIDAN) return IsStairsShape(field, play);
      return false;
    }
    case HandType::SINGLE:
      return declared == HandType::SINGLE && play.size() == 1 && CardAnswers(field, play[0]);
    case HandType::MULTI:
      if (declared != HandType::MULTI || static_cast<int>(play.size()) != field.handCardNum)
        return false;
      if (!IsMultipleShape(play)) return false;
      return std::all_of(play.begin(), play.end(), [&](int id) { return CardAnswers(field, id); });
    case HandType::KAIDAN:
      // Stairs answer stairs of the same length; locks do not apply.
      if (declared != HandType::KAIDAN || static_cast<int>(play.size()) != field.handCardNum)
        return false;
      if (!IsStairsShape(field, play)) return false;
      return std::all_of(play.begin(), play.end(),
                         [&](int id) { return IsAnyJoker(id) || Beats(field, Number(id), false); });
    default:
      return false;
  }
}

}  // namespace mallowfen::daifugo::rulecheck

#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "match/DaifugoConst.h"
#include "match/DaifugoLogic.h"

namespace mallowfen::daifugo {

class MatchRandom;

// One seat of the match: who sits there, the class brought in, the hand and
// the seat's result.
class Player {
 public:
  enum class STATE : int {
    INPLAY = 0,
    HANSOKU = 1,     // out by a foul finish
    AGARI = 2,       // went out
    MIYAKOOCHI = 3,  // former Daifugo dropped to last
  };
  enum class USERTYPE : int {
    NORMAL = 0,
    HONNIN = 1,  // an idol's own account
    GEININ = 2,  // an entertainer account
  };

  // What a seat must or may give in the card trade.
  struct TradeInfo {
    int cardNum = 0;
    std::vector<int> mustSelectList;
    std::vector<int> enableSelectList;
  };

  // userType 1..999 is an idol's own account (the member's id), this and
  // above an entertainer account.
  static constexpr int HONNIN_USERTYPE_MAX = 999;
  static constexpr int GEININ_USERTYPE_MIN = 100000001;

  explicit Player(int index);

  int index;
  std::string playerName;
  std::string userId;
  int userType = 0;
  int iconId = 0;
  int syogoId = 0;
  int syogoCnt = 0;
  int oshiCardId = 0;
  float issuiRyoku = 0;
  DaifugoConst::Class currentClass = DaifugoConst::Class::Unknown;
  DaifugoConst::Class afterClass = DaifugoConst::Class::Unknown;
  int spoofingType = 0;
  bool isPassed = false;
  bool isTraded = false;
  bool isShowPassedFx = false;
  std::vector<int> deck;
  std::vector<int> exchange;
  STATE state = STATE::INPLAY;
  int ranking = 0;
  int rankingLast = 0;

  // afterClass = currentClass, in play, no ranking, empty hand.
  void Init();
  USERTYPE UserType() const;

  // Appends the cards and sorts the hand.
  void AddCard(const std::vector<int>& cards);
  // Removes each listed card once (ids not held are ignored), sorts the hand.
  void DropCard(const std::vector<int>& cards);
  void ClearDeck() { deck.clear(); }
  void SortDeck() { DaifugoLogic::SortCards(deck); }
  // Swaps each position with one drawn from the whole hand.
  void ShuffleDeck(MatchRandom& random);
  void ShuffleDeck();
  // Held cards equal to 1001 or 1002.
  int CountJoker() const;
  // Held cards of the same number as cardId (jokers count as number 14).
  int CountNumber(int cardId) const;
  bool HasCard(int cardId) const;
  // The (index + 1)-th joker in hand order, 0 when there are not that many.
  int GetJoker(int index) const;

  // The legal hands of this seat on the field of Game::Instance().
  DaifugoLogic::HandInfoList FindSelectableCards(std::vector<int>* selectedCardList) const;
  // What this seat must or may give in the trade, by its currentClass.
  TradeInfo FindTradeCard() const;

  // --- CPU play (also the local player's automatic play) ---

  // One candidate play under evaluation.
  struct ThinkHandInfo {
    DaifugoLogic::HandInfo hand;
    int priority = 0;
    bool isHansokuHand = false;  // playing it takes the seat out with a foul finish
    bool isHansokuNext = false;  // afterwards only special cards are left
  };

  // Weights by card number (14 for a joker or slot). A: more than 7 cards in
  // hand, B: 3 to 7, C: 2 or fewer; _Kakumei under revolution.
  static const std::map<int, int> PriorityTblA_Normal;
  static const std::map<int, int> PriorityTblA_Kakumei;
  static const std::map<int, int> PriorityTblB_Normal;
  static const std::map<int, int> PriorityTblB_Kakumei;
  static const std::map<int, int> PriorityTblC_Normal;
  static const std::map<int, int> PriorityTblC_Kakumei;

  // The cards to play in order, jokers and slots replaced by held jokers;
  // empty for a pass. Reads the field of Game::Instance().
  std::vector<int> Think() const;
  // The same, written into cards (whose storage is reused).
  void Think(std::vector<int>& cards) const;
  // The cards to give in the trade; empty when the seat gives nothing.
  std::vector<int> ThinkTrade() const;
  void CheckThinkHand(ThinkHandInfo& thinkHand) const;
  // Scores the candidates and sorts them, best first (stable).
  void SortThinkHand(std::vector<ThinkHandInfo>& thinkHandList) const;
  // Leading on an empty field: the first candidate.
  static DaifugoLogic::HandInfo ThinkOya(const std::vector<ThinkHandInfo>& thinkInfoList);
  // Answering: the first candidate when its priority is 0 or more, else none.
  static std::optional<DaifugoLogic::HandInfo> ThinkKo(
      const std::vector<ThinkHandInfo>& thinkInfoList);
  // A joker or slot, an 8, or the strongest number (the 3 under revolution,
  // else the 2).
  static bool IsSpecialCard(int cardId);
  static bool IsSpecialCard(int cardId, bool isKakumei);
};

}  // namespace mallowfen::daifugo

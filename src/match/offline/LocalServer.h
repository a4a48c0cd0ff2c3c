#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "match/DaifugoConst.h"

namespace mallowfen::daifugo {

class Game;
class MatchRandom;

// The offline referee: deals, collects the card trades, gives the turn,
// applies the special rules (8-cut, revolution and its return, the spade 3
// against a lone joker, the number and suit locks, foul finishes, the former
// Daifugo dropping to last), ranks the seats and ends the match. It keeps its
// own copy of the rule state and only appends the notices the match server
// would send to Game::noticeCommands. It checks only that the seat that acts
// is the seat to move; legality is up to whoever chose the hand.
class LocalServer {
 public:
  using HandType = DaifugoConst::HandType;

  // The referee's view of one seat.
  struct PlayerState {
    int state = 0;    // Player::STATE values
    int ranking = 0;  // 0 until placed
    DaifugoConst::Class currentClass = DaifugoConst::Class::Unknown;
    std::vector<int> deck;
    std::optional<std::vector<int>> exchange;  // none until given

    void Init();
    // Appends the cards and sorts the hand.
    void AddCard(const std::vector<int>& list);
    // Removes each card once.
    void DropCard(const std::vector<int>& list);
  };

  LocalServer();
  // The deal shuffle draws from random (MatchRandom::Shared() by default);
  // it must outlive the referee.
  explicit LocalServer(MatchRandom& random);

  Game* game = nullptr;
  std::array<PlayerState, 4> playerState;
  int currentPlayer = 0;
  int lastPlayer = 0;
  int winnerCnt = 0;
  int LoserCnt = 0;
  int inplayCnt = 4;
  HandType handType = HandType::FREE;
  int handCardNum = 0;
  bool isKakumei = false;
  std::uint8_t flagShibari = 0;
  std::array<int, 3> history_number{};
  std::array<std::uint8_t, 3> history_suite{};
  bool isWaitingTradeCard = false;

  // Binds Game::Instance() and takes each seat's class from its Player.
  void Init();
  // Deals, then waits for the trades or starts the first period.
  void StartGame();
  // One seat's trade. Ignored when no trade is awaited or the seat has
  // already given.
  void TradingCard(int who, const std::vector<int>& tradeCardList);
  // The same, the list moved into the notice.
  void TradingCard(int who, std::vector<int>&& tradeCardList);
  // One seat plays, the cards in play order; an empty list is a pass.
  void DropCard(int who, const std::vector<int>& dropCardList);
  // The same, the list moved into the notice.
  void DropCard(int who, std::vector<int>&& dropCardList);
  void Pass(int who);

  // True once the result notice has been appended.
  bool IsEnded() const { return ended_; }

 private:
  void InitDeck();
  void Drop(int who, std::vector<int> cards);
  void BeginFirstPeriod();
  void BeginPeriod();
  void TurnPlayer();
  void EndPeriod();
  bool NextPlayer();
  void SendRanking();
  void EndGame();
  bool InPlay(int seat) const { return playerState[static_cast<std::size_t>(seat)].state == 0; }
  int NextIndex() { return ++commandIndex_; }

  MatchRandom* random_;
  int commandIndex_ = 0;
  bool ended_ = false;
  std::vector<int> scratch_;
  // The storage of each seat's last trade list, kept from match to match.
  std::array<std::vector<int>, 4> exchangeStore_;
};

}  // namespace mallowfen::daifugo

#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "match/DaifugoConst.h"
#include "match/controller/ControllerEvent.h"

namespace mallowfen::daifugo {

class DaifugoSceneService;
class Game;
class GameResult;
class NoticeDealCard;
class NoticeRanking;
struct OchimodoriSetup;

// Turns each executed match notice into changes of the match state and into
// events for the match screen. Online and offline notices look alike to it.
// Seats are absolute (0..3); the counters of the offline report count only
// the local player's plays.
class GameController {
 public:
  using HandType = DaifugoConst::HandType;

  GameController() = default;

  // Binds the screen (may be none: events are then discarded) and
  // Game::Instance(); not replaying.
  void Init(DaifugoSceneService* scene);

  DaifugoSceneService* scene = nullptr;
  Game* game = nullptr;
  // True while a rejoin replay runs with its events suppressed.
  bool inOchimodori = false;

  void DealCard(const NoticeDealCard& notice);
  // Nothing for a seat that does not exist.
  void TradeCard(int who, const std::vector<int>& tradeCardList);
  void StartGame();
  void BeginPeriod();
  void EndPeriod();
  void TurnPlayer(int who, HandType handType, int handCardNum);
  // The cards in the order played.
  void DropCard(int who, const std::vector<int>& dropCardList, HandType handType,
                std::uint8_t flagShibari);
  void Pass(int who);
  void UpdateRanking(const NoticeRanking& notice);
  void EndGame(std::shared_ptr<GameResult> result);
  void UpdateSceneState();

  // Replays the past notices of a rejoin: all but the last silently when play
  // had begun (the list holds a begin-period notice), the last one put at the
  // head of Game::noticeCommands. False, and nothing done, for a missing
  // message or an empty list; else whether play had begun.
  bool Ochimodori(const OchimodoriSetup* ochimodoriDat);

  // Whether some seat holds a class that trades cards (1, 2, 4 or 5); the
  // referee uses the same rule, so both wait for the same trades.
  static bool NeedsTrade(const Game& game);

  // The number each card of a play stands for, as the field records it: a
  // joker takes the number it stands in for in stairs and multiples, else 14.
  // isKakumei is the revolution before the play.
  static void CardNumbers(const std::vector<int>& cards, HandType handType, bool isKakumei,
                          std::vector<int>& out);

  // Takes back the card list of a handled event (EvtDropCard::dropCardList)
  // for the copies of later plays; the list is left empty. A screen that
  // gives nothing back loses nothing.
  void GiveBack(std::vector<int>&& cards);

 private:
  template <typename E, typename... Args>
  void Raise(Args&&... args);

  std::vector<int> numbers_;  // reused by DropCard
  // A card list for a play: one given back or left by the field history of
  // a past period when there is one.
  std::vector<int> SpareList();

  // Card lists of past periods' field history and of handled events,
  // emptied, for the next plays; at most kSpareLists.
  static constexpr std::size_t kSpareLists = 16;
  std::vector<std::vector<int>> spareLists_;
};

}  // namespace mallowfen::daifugo

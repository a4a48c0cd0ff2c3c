#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "match/DaifugoConst.h"
#include "match/GameSetup.h"
#include "match/MatchRandom.h"
#include "match/controller/ControllerEvent.h"
#include "match/controller/DaifugoSceneService.h"
#include "match/controller/GameController.h"
#include "match/offline/LocalServer.h"

namespace mallowfen::daifugo {

class Command;
class Player;

// Plays offline matches without a screen, in the order the match screen
// drives them: one notice at a time through the controller, and only when
// every event of the previous notice has been handled; CPU seats answer the
// turn and the trade start; a seat that has passed in the period passes
// again; the local seat plays by Think or by a script. Used by tests, the
// benchmark and the developer tools. Works on Game::Instance().
class TableDriver : public DaifugoSceneService {
 public:
  using Class = DaifugoConst::Class;
  using Choice = std::function<std::vector<int>(const Player&)>;

  struct Options {
    std::uint64_t seed = 1;
    int localSeat = 0;
    Choice localPlay;        // none: automatic play (Think)
    Choice localTrade;       // none: ThinkTrade
    int noticeLimit = 4000;  // a match that runs longer counts as stalled
    bool digest = false;     // fold every notice's text into digest
  };

  struct Stats {
    std::int64_t matches = 0;
    std::int64_t notices = 0;
    std::int64_t plays = 0;
    std::int64_t revolutions = 0;
    std::int64_t hachigiri = 0;
    std::int64_t locks = 0;
    std::int64_t spade3 = 0;
    std::int64_t fouls = 0;
    std::uint64_t digest = 14695981039346656037ull;
  };

  explicit TableDriver(Options options);

  // Plays one match with the classes carried from the last one (none for the
  // first); afterwards the classes follow the places. False when the match
  // stalled (no notice left before the end) or ran past the notice limit.
  bool PlayMatch();

  // Sets up Game::Instance() for a match with these classes, without playing.
  void SetUp(const std::array<Class, 4>& seatClasses);
  // Runs notices and events until the match ends or nothing is left.
  bool Run();

  std::array<Class, 4> classes{};
  Stats stats;
  GameController controller;
  LocalServer server;
  // Called before each notice is executed, and for each event as it is handled.
  std::function<void(const Command&)> onNotice;
  std::function<void(const ControllerEvent&)> onEvent;

  // DaifugoSceneService
  void EnqueueEvent(std::unique_ptr<ControllerEvent> evt) override;
  void OnError() override {}

 private:
  // Whether the table answers events of this type (a trade, a move, the
  // end) rather than only counting them.
  static bool Acts(ControllerEvent::EVENT_TYPE type);
  void Act(const ControllerEvent& evt);
  void AnswerTrade();
  void AnswerTurn(const EvtTurnPlayer& turn);
  // Counts the event in the stats; a play's shown list goes back to the controller.
  void Tally(ControllerEvent& evt);
  void Fold(const Command& notice);

  Options options_;
  MatchRandom random_;
  // The seats of every match, made once; each set-up fills in the classes.
  SinglePlaySetup setup_;
  // The events of the notice being run that wait for it (all of them while
  // onEvent is set), handled from nextEvent_ on; a notice runs only once all
  // are handled, so the list is emptied then.
  std::vector<std::unique_ptr<ControllerEvent>> events_;
  std::size_t nextEvent_ = 0;
  // The storage CPU plays are chosen into: a pass keeps it, a play's comes
  // back from its notice.
  std::vector<int> playList_;
  bool ended_ = false;
};

}  // namespace mallowfen::daifugo

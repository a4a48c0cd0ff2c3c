/*
 * Runs a match by moving notices from the shared Game queue through the controller, which reports
 * back by enqueuing events that Handle answers over the link. Begin has to come first, since Step
 * does nothing until it has run.
 */
#include "match/client/OnlineTableDriver.h"

#include "match/Game.h"
#include "match/Player.h"
#include "match/notice/Command.h"
#include "match/client/SocketClientListner.h"

namespace mallowfen::daifugo {

void OnlineTableDriver::EnqueueEvent(std::unique_ptr<ControllerEvent> evt) {
  events_.push_back(std::move(evt));
}

void OnlineTableDriver::Begin() {
  Game& game = Game::Instance();
  events_.clear();
  ended_ = false;
  controller.Init(this);
  started_ = true;
  if (game.isOchimodori) {
    controller.Ochimodori(&game.ochimodoriDat);
    events_.clear();  // the replay's own events are not shown
  } else {
    link_.SendReadyToBeginGame();
    link_.SendReadyToPlay();
  }
}

void OnlineTableDriver::Step() {
  if (!started_ || ended_) return;
  Game& game = Game::Instance();
  // One call handles at most 256 events and notices together; what is left waits for the next
  // Step.
  for (int guard = 0; guard < 256 && !ended_; ++guard) {
    if (!events_.empty()) {
      auto evt = std::move(events_.front());
      events_.pop_front();
      Handle(*evt);
      // Going round again drains the events first, so a notice's consequences are handled before
      // the next notice runs.
      continue;
    }
    if (game.noticeCommands.empty()) return;
    // Taken off the queue before Execute, so changes to the queue during execution cannot touch
    // the running notice.
    auto notice = std::move(game.noticeCommands.front());
    game.noticeCommands.pop_front();
    ++notices_;
    if (onNotice) onNotice(*notice);
    notice->Execute(controller);
  }
}

void OnlineTableDriver::Handle(const ControllerEvent& evt) {
  Game& game = Game::Instance();
  switch (evt.type) {
    case ControllerEvent::EVENT_TYPE::START_TRADE:
      if (const Player* me = game.MyPlayer()) {
        auto cards = me->ThinkTrade();
        if (!cards.empty()) link_.SendTradeCard(cards);
      }
      break;
    case ControllerEvent::EVENT_TYPE::TURN_PLAYER: {
      const auto& turn = static_cast<const EvtTurnPlayer&>(evt);
      if (turn.who != game.myPlayerIndex) break;
      const Player* me = game.MyPlayer();
      if (!me) break;
      // A seat already marked as passed does not think; its empty list leads to the same pass
      // message as finding no play.
      std::vector<int> cards = turn.isPassed ? std::vector<int>{} : me->Think();
      if (cards.empty()) {
        link_.SendPassTurn(game.timeBase, game.hayauchiCount);
      } else {
        ++plays_;
        link_.SendDropCard(cards, game.timeBase, game.hayauchiCount);
      }
      break;
    }
    case ControllerEvent::EVENT_TYPE::END_GAME:
      result = static_cast<const EvtEndGame&>(evt).result;
      // Stops the loop in Step, leaving any later notices unexecuted.
      ended_ = true;
      game.EndGame();
      break;
    default:
      break;
  }
}

}  // namespace mallowfen::daifugo

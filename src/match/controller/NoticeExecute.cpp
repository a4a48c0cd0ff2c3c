// The controller's half of each notice: how a notice, once decoded or built by
// the offline referee, is applied to the match. It lives beside the controller
// so the notices stay plain messages that know nothing of it.
#include "match/controller/GameController.h"

#include <memory>
#include <utility>

#include "match/GameResult.h"
#include "match/notice/SequentialCommands/NoticeBeginPeriod.h"
#include "match/notice/SequentialCommands/NoticeDealCard.h"
#include "match/notice/SequentialCommands/NoticeDropCard.h"
#include "match/notice/SequentialCommands/NoticeEndPeriod.h"
#include "match/notice/SequentialCommands/NoticeGameResult.h"
#include "match/notice/SequentialCommands/NoticePassTurn.h"
#include "match/notice/SequentialCommands/NoticeRanking.h"
#include "match/notice/SequentialCommands/NoticeTradeCard.h"
#include "match/notice/SequentialCommands/NoticeTurnPlayer.h"

namespace mallowfen::daifugo {

void NoticeBeginPeriod::Execute(GameController& controller) {
  controller.BeginPeriod();
}

void NoticeDealCard::Execute(GameController& controller) {
  controller.DealCard(*this);
}

void NoticeDropCard::Execute(GameController& controller) {
  controller.DropCard(who, dropCardList, handType, flagShibari);
}

void NoticeEndPeriod::Execute(GameController& controller) {
  controller.EndPeriod();
}

void NoticeGameResult::Execute(GameController& controller) {
  std::shared_ptr<GameResult> result;
  if (resultJson) {
    result = std::make_shared<GameResult>();
    result->ParseJson(*resultJson);
  }
  controller.EndGame(std::move(result));
}

void NoticePassTurn::Execute(GameController& controller) {
  controller.Pass(who);
}

void NoticeRanking::Execute(GameController& controller) {
  controller.UpdateRanking(*this);
}

void NoticeTradeCard::Execute(GameController& controller) {
  controller.TradeCard(who, tradeCardList);
}

void NoticeTurnPlayer::Execute(GameController& controller) {
  controller.TurnPlayer(who, handType, handCardNum);
}

}  // namespace mallowfen::daifugo

/*
 * Ends the game on the controller with the result parsed from the notice's JSON, or with a null
 * pointer when the notice carried none; the dump adds " result" only in the first case.
 */
#include "match/client/SequentialCommands/NoticeGameResult.h"

#include <memory>

#include "match/GameController.h"
#include "match/GameResult.h"

namespace mallowfen::daifugo {

void NoticeGameResult::Execute(GameController& controller) {
  std::shared_ptr<GameResult> result;
  if (resultJson) {
    result = std::make_shared<GameResult>();
    result->ParseJson(*resultJson);
  }
  controller.EndGame(std::move(result));
}

std::string NoticeGameResult::Dump() const {
  return "noticeGameResult " + std::to_string(commandIndex) + (resultJson ? " result" : "");
}

}  // namespace mallowfen::daifugo

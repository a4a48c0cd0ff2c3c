#pragma once

#include <string>
#include <utility>

#include "foundation/JSONObject.h"
#include "match/notice/SequentialCommands/NoticeCommand.h"

namespace mallowfen::daifugo {

// "noticeGameResult": the match is over. Online it carries the result as
// JSON (decrypted by the link); the offline referee sends it without one.
class NoticeGameResult : public NoticeCommand {
 public:
  NoticeGameResult() = default;
  explicit NoticeGameResult(int commandIndex, JSONObjectPtr resultJson = nullptr)
      : NoticeCommand(commandIndex), resultJson(std::move(resultJson)) {}

  JSONObjectPtr resultJson;  // none when there was no result or it did not decrypt

  // A new GameResult reads resultJson when there is one; then EndGame.
  void Execute(GameController& controller) override;
  std::string Dump() const override;
};

}  // namespace mallowfen::daifugo

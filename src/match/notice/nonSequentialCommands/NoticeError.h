#pragma once

#include <string>
#include <utility>

#include "match/notice/Command.h"

namespace mallowfen::daifugo {

// "noticeError": the server reports an error, with the text for the dialog.
class NoticeError : public Command {
 public:
  NoticeError() = default;
  NoticeError(int resultType, int resultCode, int sceneType, std::string dialogMsg)
      : resultType(resultType),
        resultCode(resultCode),
        sceneType(sceneType),
        dialogMsg(std::move(dialogMsg)) {}

  int resultType = 0;
  int resultCode = 0;
  int sceneType = 0;
  std::string dialogMsg;

  std::string Dump() const override {
    return "noticeError " + std::to_string(resultType) + " " + std::to_string(resultCode);
  }
};

}  // namespace mallowfen::daifugo

#pragma once

#include <array>
#include <string>
#include <vector>

#include "match/GameSetup.h"
#include "match/notice/Command.h"

namespace mallowfen::daifugo {

// "noticeMatchingComplete": the match is formed, with its four seats.
class NoticeMatchingComplete : public Command {
 public:
  struct MemberInfo {
    std::string userId;  // the user id as text
    int cardId = 0;      // the player's leading idol card
    int iconId = 0;
    int syogoId = 0;  // player title
    int syogoCnt = 0;
    int playerRank = 0;
    int userType = 0;
    std::string playerName;
    float issuiRyoku = 0;  // deck bonus rate, percent
    int fugoType = 0;      // class from the previous match
    int spoofingType = 0;  // the start-class ticket used
  };

  std::array<MemberInfo, 4> memberInfoList;  // seat 0 first
  std::vector<int> shutampList;              // the local player's stamps
  bool isBonusTime = false;
  int basicEventType = 0;
  int basicEventParam1 = 0;  // never set from the wire
  int basicEventParam2 = 0;  // never set from the wire
  int guideMemberId = 0;
  std::vector<CyalumeInfo> cyalumeDeck;  // the local player's glowsticks

  // The set-up the match state reads (Game::InitMultiPlay).
  MultiPlaySetup ToSetup() const;
  std::string Dump() const override { return "noticeMatchingComplete"; }
};

}  // namespace mallowfen::daifugo

/*
 * Turns the received match message into the set-up that the match state reads. Everything is
 * copied, so the message stays whole and can be converted again.
 */
#include "match/notice/nonSequentialCommands/NoticeMatchingComplete.h"

namespace mallowfen::daifugo {

MultiPlaySetup NoticeMatchingComplete::ToSetup() const {
  MultiPlaySetup setup;
  // Seats are appended in array order, so a member's position in the set-up stays its absolute
  // seat number.
  for (const MemberInfo& m : memberInfoList) {
    SeatInfo seat;
    seat.userId = m.userId;
    seat.cardId = m.cardId;
    seat.iconId = m.iconId;
    seat.syogoId = m.syogoId;
    seat.syogoCnt = m.syogoCnt;
    seat.playerRank = m.playerRank;
    seat.userType = m.userType;
    seat.playerName = m.playerName;
    seat.issuiRyoku = m.issuiRyoku;
    seat.fugoType = m.fugoType;
    seat.spoofingType = m.spoofingType;
    setup.memberInfoList.push_back(std::move(seat));
  }
  setup.shutampList = shutampList;
  setup.isBonusTime = isBonusTime;
  setup.basicEventType = basicEventType;
  setup.basicEventParam1 = basicEventParam1;
  setup.basicEventParam2 = basicEventParam2;
  setup.guideMemberId = guideMemberId;
  setup.cyalumeDeck = cyalumeDeck;
  return setup;
}

}  // namespace mallowfen::daifugo

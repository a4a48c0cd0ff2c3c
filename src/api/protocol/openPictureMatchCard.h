/*
 * Turns one card by index and holds the updated picture-matching state, with the same counters and
 * card list as getPictureMatchInfo.
 */
#pragma once

#include <memory>
#include <string>

#include "api/protocol/Protocol.h"
#include "data/model/EventRecords.h"

namespace mallowfen::protocol {

// Turns a card of picture matching.
class openPictureMatchCard : public Protocol {
 public:
  openPictureMatchCard();

  int remainDayCnt = 0;
  int noticeId = 0;
  int remainOpenCnt = 0;
  std::shared_ptr<class pictureCardList> pictureCardList;
  // Null before the first Parse; check it before showing a reward.
  std::shared_ptr<class MatchingReward> matchingReward;

  using Protocol::Create;
  bool Create(int idx);
  bool Parse(const JSONObjectPtr& jsonobj) override;
};

}  // namespace mallowfen::protocol

/*
 * Holds what Parse takes from the picture-matching reply; requests go through the inherited
 * Create.
 */
#pragma once

#include <memory>
#include <string>

#include "api/protocol/Protocol.h"
#include "data/model/EventRecords.h"

namespace mallowfen::protocol {

// The state of picture matching.
class getPictureMatchInfo : public Protocol {
 public:
  getPictureMatchInfo();

  int remainDayCnt = 0;
  int noticeId = 0;
  int remainOpenCnt = 0;
  // Null until Parse runs; each Parse puts a new list here.
  std::shared_ptr<class pictureCardList> pictureCardList;

  bool Parse(const JSONObjectPtr& jsonobj) override;
};

}  // namespace mallowfen::protocol

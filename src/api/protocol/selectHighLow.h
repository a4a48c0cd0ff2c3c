/*
 * Plays one round: the bet and choice go out, the outcome and state come back.
 */
#pragma once

#include <memory>
#include <string>

#include "api/protocol/Protocol.h"
#include "data/model/EventRecords.h"

namespace mallowfen::protocol {

// Chooses high or low.
class selectHighLow : public Protocol {
 public:
  selectHighLow();

  bool isSuccess = false;
  // Stays 0 until a reply carries a card id.
  int resultCardId = 0;
  std::shared_ptr<class highLowInfo> highLowInfo;

  using Protocol::Create;
  bool Create(int betCnt, int selectType);
  bool Parse(const JSONObjectPtr& jsonobj) override;
};

}  // namespace mallowfen::protocol

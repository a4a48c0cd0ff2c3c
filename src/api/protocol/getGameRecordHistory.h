/*
 * Declares the match history query with one list for single and one for multi matches.
 */
#pragma once

#include <memory>
#include <string>

#include "api/protocol/Protocol.h"
#include "data/model/userGameRecord.h"

namespace mallowfen::protocol {

// The player's recent matches.
class getGameRecordHistory : public Protocol {
 public:
  getGameRecordHistory();

  // Both pointers are null until a reply has been parsed.
  std::shared_ptr<userGameRecordHistoryList> userSingleGameRecordHistoryList;
  std::shared_ptr<userGameRecordHistoryList> userMultiGameRecordHistoryList;

  bool Parse(const JSONObjectPtr& jsonobj) override;
};

}  // namespace mallowfen::protocol

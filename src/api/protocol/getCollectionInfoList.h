/*
 * Declares a request without own parameters and the two results its Parse stores.
 */
#pragma once

#include <memory>
#include <string>

#include "api/protocol/Protocol.h"
#include "data/model/userCollection.h"

namespace mallowfen::protocol {

// The per-member collection summary.
class getCollectionInfoList : public Protocol {
 public:
  getCollectionInfoList();

  int archiveCardCnt = 0;
  // Null until a reply is parsed, so check it before use.
  std::shared_ptr<class userCollectionList> userCollectionList;

  bool Parse(const JSONObjectPtr& jsonobj) override;
};

}  // namespace mallowfen::protocol

/*
 * Declares the stamp record and its table, which is searched by stampId.
 */
#pragma once

#include <memory>
#include <string>

#include "data/master/MstJson.h"
#include "foundation/JSonBasedList.h"

// A chat stamp for online matches.
class MstStamp : public mallowfen::IJsonBasedObject {
 public:
  int stampId = 0;
  std::string stampName;
  std::string idolName;

  bool ParseJSON(const mallowfen::JSONObjectPtr& json) override;
};

extern template class mallowfen::JSonBasedList<MstStamp>;
class MstStampList : public mallowfen::JSonBasedList<MstStamp> {
 public:
  MstStampList() : JSonBasedList("mstStampList") {}
  // Null when no record has this stampId, so test the result before using it.
  std::shared_ptr<MstStamp> FindById(int stampId) const;
};

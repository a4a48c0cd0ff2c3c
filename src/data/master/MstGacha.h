/*
 * Declares a draw option and the list that holds such options, which MstGachaGroup creates and
 * fills while it parses its own record.
 */
#pragma once

#include <memory>
#include <string>

#include "data/master/MstJson.h"
#include "foundation/JSonBasedList.h"

// One draw option of a gacha group.
class MstGacha : public mallowfen::IJsonBasedObject {
 public:
  int gachaId = 0;
  std::string gachaName;
  int costType = 0;
  int cost = 0;
  int lotCnt = 0;

  bool ParseJSON(const mallowfen::JSONObjectPtr& json) override;
};

extern template class mallowfen::JSonBasedList<MstGacha>;
class MstGachaList : public mallowfen::JSonBasedList<MstGacha> {
 public:
  // The name is the key that the list looks up in the JSON handed to it, so it must equal the
  // array key in the group's record.
  MstGachaList() : JSonBasedList("mstGachaList") {}
  std::shared_ptr<MstGacha> FindById(int gachaId) const;
  std::shared_ptr<MstGacha> FindByLotCnt(int lotCnt) const;
};

#pragma once

#include <memory>
#include <string>

#include "data/master/GachaRecords.h"
#include "data/master/MstGacha.h"
#include "data/master/MstJson.h"
#include "foundation/JSonBasedList.h"

// One gacha as the gacha tab shows it.
class MstGachaGroup : public mallowfen::IJsonBasedObject {
 public:
  int gachaGroupId = 0;
  int gachaType = 0;
  bool isSecConfirm = false;      // sure SEC once 50 diamond fragments are held
  bool isUseGachaTicket = false;  // single draws may be paid with a ticket
  int dispIndex = 0;              // position on the tab
  std::string dispDt;
  std::string imageUrl;
  // Detail texts; always there, filled only when the record has them.
  std::shared_ptr<::gachaDetail> gachaDetail = std::make_shared<::gachaDetail>();
  // The draw options; always there, empty without "mstGachaList".
  std::shared_ptr<MstGachaList> mstGachaList = std::make_shared<MstGachaList>();

  bool ParseJSON(const mallowfen::JSONObjectPtr& json) override;
};

extern template class mallowfen::JSonBasedList<MstGachaGroup>;
class MstGachaGroupList : public mallowfen::JSonBasedList<MstGachaGroup> {
 public:
  MstGachaGroupList() : JSonBasedList("mstGachaGroupList") {}
  std::shared_ptr<MstGachaGroup> FindById(int gachaGroupId) const;
  std::shared_ptr<MstGachaGroup> FindByDispIndex(int dispIndex) const;
};

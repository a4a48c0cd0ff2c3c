/*
 * Declares the non-player character record and its list; icon and title are held as ids, not as
 * the records themselves.
 */
#pragma once

#include <memory>
#include <string>

#include "data/master/MstJson.h"
#include "foundation/JSonBasedList.h"

// A non-player character with its icon, name and title.
class MstNpc : public mallowfen::IJsonBasedObject {
 public:
  int npcId = 0;
  int iconId = 0;
  std::string npcName;
  int syogoId = 0;

  bool ParseJSON(const mallowfen::JSONObjectPtr& json) override;
};

extern template class mallowfen::JSonBasedList<MstNpc>;
class MstNpcList : public mallowfen::JSonBasedList<MstNpc> {
 public:
  // Changing this name changes which array the list reads.
  MstNpcList() : JSonBasedList("mstNpcList") {}
  std::shared_ptr<MstNpc> FindById(int npcId) const;
};

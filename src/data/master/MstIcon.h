/*
 * Declares the player icon record and its list, which can be searched by icon id.
 */
#pragma once

#include <memory>
#include <string>

#include "data/master/MstJson.h"
#include "foundation/JSonBasedList.h"

// A player icon; its image is named from iconId.
class MstIcon : public mallowfen::IJsonBasedObject {
 public:
  int iconId = 0;
  int costumeId = 0;
  std::string iconName;
  int rarityType = 0;
  int iconBgId = 0;

  bool ParseJSON(const mallowfen::JSONObjectPtr& json) override;
};

// Keeps units that include this header from instantiating the list; the definition comes from one
// source unit.
extern template class mallowfen::JSonBasedList<MstIcon>;
class MstIconList : public mallowfen::JSonBasedList<MstIcon> {
 public:
  MstIconList() : JSonBasedList("mstIconList") {}
  std::shared_ptr<MstIcon> FindById(int iconId) const;
};

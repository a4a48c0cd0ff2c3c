/*
 * Declares the title record, filled through ParseJSON, and its table.
 */
#pragma once

#include <memory>
#include <string>

#include "data/master/MstJson.h"
#include "foundation/JSonBasedList.h"

// A player title.
class MstSyogo : public mallowfen::IJsonBasedObject {
 public:
  // Search key of MstSyogoList::FindById; it stays 0 until a record has been parsed.
  int syogoId = 0;
  std::string syogoName;
  int syogoType = 0;
  int eventNumber = 0;
  int bgId = 0;

  bool ParseJSON(const mallowfen::JSONObjectPtr& json) override;
};

extern template class mallowfen::JSonBasedList<MstSyogo>;
class MstSyogoList : public mallowfen::JSonBasedList<MstSyogo> {
 public:
  MstSyogoList() : JSonBasedList("mstSyogoList") {}
  std::shared_ptr<MstSyogo> FindById(int syogoId) const;
};

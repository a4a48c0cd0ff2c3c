/*
 * Reads the categories of message words from JSON and finds them by type number.
 */
#include "data/master/MstIdolMessageWordType.h"

#include <utility>

#include "foundation/JSonBasedListImpl.h"

template class mallowfen::JSonBasedList<MstIdolMessageWordType>;

bool MstIdolMessageWordType::ParseJSON(const mallowfen::JSONObjectPtr& json) {
  if (!json || json->IsNull()) return false;
  wordType = mstjson::Int(json, "wordType");
  wordTypeName = mstjson::Str(json, "wordTypeName");
  return true;
}

// Pass a word's wordType to get its category; the result is null when the list lacks that type, so
// check it before use.
std::shared_ptr<MstIdolMessageWordType> MstIdolMessageWordTypeList::FindById(int wordType) const {
  return mstjson::FindFirst(
      *this, [&](const MstIdolMessageWordType& r) { return r.wordType == wordType; });
}

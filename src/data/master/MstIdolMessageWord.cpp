/*
 * Reads message words from JSON and finds them by wordId, while wordType links a word to its
 * MstIdolMessageWordType record.
 */
#include "data/master/MstIdolMessageWord.h"

#include <utility>

#include "foundation/JSonBasedListImpl.h"

template class mallowfen::JSonBasedList<MstIdolMessageWord>;

bool MstIdolMessageWord::ParseJSON(const mallowfen::JSONObjectPtr& json) {
  if (!json || json->IsNull()) return false;
  wordId = mstjson::Int(json, "wordId");
  wordType = mstjson::Int(json, "wordType");
  word = mstjson::Str(json, "word");
  return true;
}

// A record sent without wordId holds 0, so searching for 0 can find it.
std::shared_ptr<MstIdolMessageWord> MstIdolMessageWordList::FindById(int wordId) const {
  return mstjson::FindFirst(*this, [&](const MstIdolMessageWord& r) { return r.wordId == wordId; });
}

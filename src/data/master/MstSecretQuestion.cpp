/*
 * Reads the registration questions from JSON and finds them by questionId.
 */
#include "data/master/MstSecretQuestion.h"

#include <utility>

#include "foundation/JSonBasedListImpl.h"

template class mallowfen::JSonBasedList<MstSecretQuestion>;

bool MstSecretQuestion::ParseJSON(const mallowfen::JSONObjectPtr& json) {
  // The pointer test comes first because IsNull can't be called through a null pointer; a JSON
  // null is then refused as well.
  if (!json || json->IsNull()) return false;
  questionId = mstjson::Int(json, "questionId");
  description = mstjson::Str(json, "description");
  return true;
}

std::shared_ptr<MstSecretQuestion> MstSecretQuestionList::FindById(int questionId) const {
  return mstjson::FindFirst(*this,
                            [&](const MstSecretQuestion& r) { return r.questionId == questionId; });
}

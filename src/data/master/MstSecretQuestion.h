/*
 * Declares a question record, an id with its text, and the list that finds questions by that id.
 */
#pragma once

#include <memory>
#include <string>

#include "data/master/MstJson.h"
#include "foundation/JSonBasedList.h"

// A question offered for account registration.
class MstSecretQuestion : public mallowfen::IJsonBasedObject {
 public:
  // Zero until parsed, and zero afterwards too if the key is missing.
  int questionId = 0;
  std::string description;

  bool ParseJSON(const mallowfen::JSONObjectPtr& json) override;
};

extern template class mallowfen::JSonBasedList<MstSecretQuestion>;
class MstSecretQuestionList : public mallowfen::JSonBasedList<MstSecretQuestion> {
 public:
  MstSecretQuestionList() : JSonBasedList("mstSecretQuestionList") {}
  std::shared_ptr<MstSecretQuestion> FindById(int questionId) const;
};

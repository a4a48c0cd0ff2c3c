#pragma once

#include <memory>
#include <string>

#include "foundation/JSonBasedList.h"
#include "data/master/MstJson.h"

// A question offered for account registration.
class MstSecretQuestion : public mallowfen::IJsonBasedObject {
 public:
  int questionId = 0;
  std::string description;

  bool ParseJSON(const mallowfen::JSONObjectPtr& json) override;
};

class MstSecretQuestionList : public mallowfen::JSonBasedList<MstSecretQuestion> {
 public:
  MstSecretQuestionList() : JSonBasedList("mstSecretQuestionList") {}
  std::shared_ptr<MstSecretQuestion> FindById(int questionId) const;
};

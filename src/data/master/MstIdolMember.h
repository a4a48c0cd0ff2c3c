#pragma once

#include <memory>
#include <string>

#include "data/master/MstJson.h"
#include "foundation/JSonBasedList.h"

// An idol member.
class MstIdolMember : public mallowfen::IJsonBasedObject {
 public:
  int memberId = 0;
  std::string memberName;
  std::string romajiName;
  std::string nickname;
  int teamType = 0;      // 1, 2, 3 the three teams; 99 trainees
  int voicePattern = 0;  // 1..5: the wording of spoken guide lines
  std::string birthDay;  // read from the key "birthday"
  std::string bloodType;
  std::string hometown;
  int cardCnt = 0;
  bool isGraduate = false;

  bool ParseJSON(const mallowfen::JSONObjectPtr& json) override;
};

extern template class mallowfen::JSonBasedList<MstIdolMember>;
class MstIdolMemberList : public mallowfen::JSonBasedList<MstIdolMember> {
 public:
  MstIdolMemberList() : JSonBasedList("mstIdolMemberList") {}
  std::shared_ptr<MstIdolMember> FindById(int memberId) const;
};

/*
 * Reads idol members from JSON and finds them by memberId, the number that MstIdolCard stores in
 * its own memberId.
 */
#include "data/master/MstIdolMember.h"

#include <utility>

#include "foundation/JSonBasedListImpl.h"

template class mallowfen::JSonBasedList<MstIdolMember>;

bool MstIdolMember::ParseJSON(const mallowfen::JSONObjectPtr& json) {
  // Returning before the first assignment keeps the previous values on a null input.
  if (!json || json->IsNull()) return false;
  memberId = mstjson::Int(json, "memberId");
  memberName = mstjson::Str(json, "memberName");
  romajiName = mstjson::Str(json, "romajiName");
  nickname = mstjson::Str(json, "nickname");
  teamType = mstjson::Int(json, "teamType");
  voicePattern = mstjson::Int(json, "voicePattern");
  // The key has a lower-case d, so it can't be taken from the field name as the other keys here
  // can.
  birthDay = mstjson::Str(json, "birthday");
  bloodType = mstjson::Str(json, "bloodType");
  hometown = mstjson::Str(json, "hometown");
  cardCnt = mstjson::Int(json, "cardCnt");
  isGraduate = mstjson::Bool(json, "isGraduate");
  return true;
}

std::shared_ptr<MstIdolMember> MstIdolMemberList::FindById(int memberId) const {
  return mstjson::FindFirst(*this, [&](const MstIdolMember& r) { return r.memberId == memberId; });
}

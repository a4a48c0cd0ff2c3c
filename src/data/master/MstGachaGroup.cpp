/*
 * Builds gacha groups from JSON, nested parts included, and searches them by id or tab position. A
 * group passes its detail object the value of one field, but passes its option list the whole
 * record.
 */
#include "data/master/MstGachaGroup.h"
#include "foundation/JSonBasedListImpl.h"

template class mallowfen::JSonBasedList<MstGachaGroup>;

bool MstGachaGroup::ParseJSON(const mallowfen::JSONObjectPtr& json) {
  if (!json || json->IsNull()) return false;
  gachaGroupId = mstjson::Int(json, "gachaGroupId");
  gachaType = mstjson::Int(json, "gachaType");
  isSecConfirm = mstjson::Bool(json, "isSecConfirm");
  isUseGachaTicket = mstjson::Bool(json, "isUseGachaTicket");
  dispIndex = mstjson::Int(json, "dispIndex");
  dispDt = mstjson::Str(json, "dispDt");
  imageUrl = mstjson::Str(json, "imageUrl");
  // A new object drops the texts of an earlier parse when the key is absent now. The leading :: is
  // needed because the member hides the class of the same name.
  gachaDetail = std::make_shared<::gachaDetail>();
  // The page reports a missing list of featured cards; the group shows the
  // page all the same.
  if (json->HasField("gachaDetail")) gachaDetail->ParseJSON(json->GetField("gachaDetail"));
  // Replaced rather than refilled, so a holder of the previous list keeps its old content.
  mstGachaList = std::make_shared<MstGachaList>();
  mstGachaList->ParseJSON(json);  // picks the array under its own name
  return true;
}

std::shared_ptr<MstGachaGroup> MstGachaGroupList::FindById(int gachaGroupId) const {
  return mstjson::FindFirst(*this,
                            [&](const MstGachaGroup& r) { return r.gachaGroupId == gachaGroupId; });
}

std::shared_ptr<MstGachaGroup> MstGachaGroupList::FindByDispIndex(int dispIndex) const {
  return mstjson::FindFirst(*this,
                            [&](const MstGachaGroup& r) { return r.dispIndex == dispIndex; });
}

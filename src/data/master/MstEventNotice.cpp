/*
 * Builds event notices either from given values or from JSON, and finds one by its id.
 */
#include "data/master/MstEventNotice.h"

#include <utility>

#include "foundation/JSonBasedListImpl.h"

template class mallowfen::JSonBasedList<MstEventNotice>;

// The strings come by value and are moved into the fields. Inside each initializer's parentheses
// the name means the parameter, not the field.
MstEventNotice::MstEventNotice(int noticeId, std::string title, std::string body,
                               std::string imageUrl, std::string dispDt)
    : noticeId(noticeId),
      title(std::move(title)),
      body(std::move(body)),
      imageUrl(std::move(imageUrl)),
      dispDt(std::move(dispDt)) {}

bool MstEventNotice::ParseJSON(const mallowfen::JSONObjectPtr& json) {
  // A refused notice keeps its earlier contents.
  if (!json || json->IsNull()) return false;
  noticeId = mstjson::Int(json, "noticeId");
  title = mstjson::Str(json, "title");
  body = mstjson::Str(json, "body");
  imageUrl = mstjson::Str(json, "imageUrl");
  dispDt = mstjson::Str(json, "dispDt");
  return true;
}

std::shared_ptr<MstEventNotice> MstEventNoticeList::FindById(int noticeId) const {
  return mstjson::FindFirst(*this, [&](const MstEventNotice& r) { return r.noticeId == noticeId; });
}

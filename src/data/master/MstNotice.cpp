/*
 * Builds notices either from given values or from JSON, and finds them by noticeId.
 */
#include "data/master/MstNotice.h"

#include <utility>

#include "foundation/JSonBasedListImpl.h"

template class mallowfen::JSonBasedList<MstNotice>;

// Inside the parentheses a name means the parameter, outside them the member. The strings are
// taken by value and moved on, which saves a second copy; after the moves the parameters no longer
// hold dependable text.
MstNotice::MstNotice(int noticeId, std::string title, std::string body, std::string imageUrl,
                     std::string postingBeginDt)
    : noticeId(noticeId),
      title(std::move(title)),
      body(std::move(body)),
      imageUrl(std::move(imageUrl)),
      postingBeginDt(std::move(postingBeginDt)) {}

bool MstNotice::ParseJSON(const mallowfen::JSONObjectPtr& json) {
  if (!json || json->IsNull()) return false;
  noticeId = mstjson::Int(json, "noticeId");
  title = mstjson::Str(json, "title");
  body = mstjson::Str(json, "body");
  imageUrl = mstjson::Str(json, "imageUrl");
  postingBeginDt = mstjson::Str(json, "postingBeginDt");
  return true;
}

std::shared_ptr<MstNotice> MstNoticeList::FindById(int noticeId) const {
  return mstjson::FindFirst(*this, [&](const MstNotice& r) { return r.noticeId == noticeId; });
}

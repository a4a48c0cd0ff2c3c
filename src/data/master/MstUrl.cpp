/*
 * Resolves an address by its kind, preferring the master table's record over a built-in setting.
 * GetUrl is the general entry and passes the kinds that have such a setting to FormerClientUrl,
 * which does its own lookup.
 */
#include "data/master/MstUrl.h"

#include "foundation/ConstDefine.h"
#include "foundation/JSonBasedListImpl.h"

template class mallowfen::JSonBasedList<MstUrl>;

bool MstUrl::ParseJSON(const mallowfen::JSONObjectPtr& json) {
  if (!json || json->IsNull()) return false;
  urlType = mstjson::Int(json, "urlType");
  url = mstjson::Str(json, "url");
  return true;
}

std::shared_ptr<MstUrl> MstUrlList::FindByType(int urlType) const {
  return mstjson::FindFirst(*this, [&](const MstUrl& r) { return r.urlType == urlType; });
}

std::string MstUrlList::GetUrl(int urlType) const {
  // Relies on the enum running from 3000 to 3007 without a gap: 3003 goes to FormerClientUrl,
  // while 2000 is looked up below.
  if (urlType >= MstUrl::SUPPORT_MAILADDRESS && urlType <= MstUrl::TWITTER)
    return FormerClientUrl(urlType);
  auto record = FindByType(urlType);
  return record ? record->url : std::string();
}

std::string MstUrlList::FormerClientUrl(int urlType) const {
  if (auto record = FindByType(urlType)) return record->url;
  switch (urlType) {
    case MstUrl::SUPPORT_MAILADDRESS:
      return ConstDefine::MAIL_Support();
    case MstUrl::TERMS_RIYOUKIYAKU:
      return ConstDefine::URL_Riyoukiyaku();
    case MstUrl::TERMS_PRIVACYPOLICY:
      return ConstDefine::URL_PrivacyPolicy();
    case MstUrl::TERMS_TOKUTEISHOTORI:
      return ConstDefine::URL_Tokutei();
    case MstUrl::TERMS_SHIKIN:
      return ConstDefine::URL_Shikin();
    case MstUrl::TERMS_SUBSCRIPTION:
      return ConstDefine::URL_SS();
    case MstUrl::TERMS_SUBSCRIPTION2:
      return ConstDefine::URL_SS2();
    case MstUrl::TWITTER:
      return ConstDefine::URL_Twitter();
    // Reached on a direct call with another kind, such as HELP (1), that has no record.
    default:
      return std::string();
  }
}

#pragma once

#include <memory>
#include <string>

#include "data/master/MstJson.h"
#include "foundation/JSonBasedList.h"

// One address of a kind given by URLTYPE.
class MstUrl : public mallowfen::IJsonBasedObject {
 public:
  enum URLTYPE {
    HELP = 1,
    RULE = 2,
    ASSETBUNDLE = 100,
    SUBSCRIPTION_HELP = 1000,
    PRIVACYPOLICY = 2000,
    SUPPORT_MAILADDRESS = 3000,
    TERMS_RIYOUKIYAKU = 3001,
    TERMS_PRIVACYPOLICY = 3002,
    TERMS_TOKUTEISHOTORI = 3003,
    TERMS_SHIKIN = 3004,
    TERMS_SUBSCRIPTION = 3005,
    TERMS_SUBSCRIPTION2 = 3006,
    TWITTER = 3007,
  };

  int urlType = 0;  // a URLTYPE value
  std::string url;  // for SUPPORT_MAILADDRESS a mail address

  bool ParseJSON(const mallowfen::JSONObjectPtr& json) override;
};

extern template class mallowfen::JSonBasedList<MstUrl>;
class MstUrlList : public mallowfen::JSonBasedList<MstUrl> {
 public:
  MstUrlList() : JSonBasedList("mstUrlList") {}
  std::shared_ptr<MstUrl> FindByType(int urlType) const;

  // The kinds 3000 to 3007 fall back to the built-in settings when the table
  // has no record of them; every other kind gives "" without a record.
  std::string GetUrl(int urlType) const;
  // The record's url when there is one (even an empty one), else the
  // built-in setting of the kinds 3000 to 3007, else "".
  std::string FormerClientUrl(int urlType) const;
  std::string GetAssetBundleUrl() const { return GetUrl(MstUrl::ASSETBUNDLE); }
};

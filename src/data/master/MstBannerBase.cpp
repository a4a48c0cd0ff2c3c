/*
 * Fills a banner record from one JSON object; null input is refused before any field changes, so
 * the old values stay.
 */
#include "data/master/MstBannerBase.h"

bool MstBannerBase::ParseJSON(const mallowfen::JSONObjectPtr& json) {
  if (!json || json->IsNull()) return false;
  bannerId = mstjson::Int(json, "bannerId");
  bannerType = mstjson::Int(json, "bannerType");
  bannerUrl = mstjson::Str(json, "bannerUrl");
  webUrl = mstjson::Str(json, "webUrl");
  title = mstjson::Str(json, "title");
  body = mstjson::Str(json, "body");
  imageUrl = mstjson::Str(json, "imageUrl");
  dispDt = mstjson::Str(json, "dispDt");
  return true;
}

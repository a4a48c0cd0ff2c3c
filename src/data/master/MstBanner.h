#pragma once

#include <memory>
#include <string>

#include "api/JSonBasedList.h"
#include "data/master/MstJson.h"

// A home banner.
class MstBanner : public mallowfen::IJsonBasedObject {
 public:
  int bannerId = 0;
  int bannerType = 0;
  std::string bannerUrl;
  std::string webUrl;
  std::string title;
  std::string body;
  std::string imageUrl;
  std::string dispDt;

  bool ParseJSON(const mallowfen::JSONObjectPtr& json) override;
};

class MstBannerList : public mallowfen::JSonBasedList<MstBanner> {
 public:
  MstBannerList() : JSonBasedList("mstBannerList") {}
  std::shared_ptr<MstBanner> FindById(int bannerId) const;
};

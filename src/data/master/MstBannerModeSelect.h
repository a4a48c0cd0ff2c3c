#pragma once

#include <memory>
#include <string>

#include "api/JSonBasedList.h"
#include "data/master/MstJson.h"

// A banner of the mode selection.
class MstBannerModeSelect : public mallowfen::IJsonBasedObject {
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

class MstBannerModeSelectList : public mallowfen::JSonBasedList<MstBannerModeSelect> {
 public:
  MstBannerModeSelectList() : JSonBasedList("mstBannerModeSelectList") {}
  std::shared_ptr<MstBannerModeSelect> FindById(int bannerId) const;
};

#pragma once

#include <string>

#include "foundation/IJsonBasedObject.h"
#include "data/master/MstJson.h"

// The record both banner tables (home and mode selection) are made of, read
// from the keys of the same names.
class MstBannerBase : public mallowfen::IJsonBasedObject {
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

#pragma once

#include <memory>
#include <string>

#include "foundation/JSonBasedList.h"
#include "data/master/MstBannerBase.h"
#include "data/master/MstJson.h"

// A home banner.
class MstBanner : public MstBannerBase {};

class MstBannerList : public mallowfen::JSonBasedList<MstBanner> {
 public:
  MstBannerList() : JSonBasedList("mstBannerList") {}
  std::shared_ptr<MstBanner> FindById(int bannerId) const;
};

/*
 * Gives home banners their own record type, with fields and parsing inherited from MstBannerBase,
 * and a list named "mstBannerList".
 */
#pragma once

#include <memory>
#include <string>

#include "data/master/MstBannerBase.h"
#include "data/master/MstJson.h"
#include "foundation/JSonBasedList.h"

// A home banner.
class MstBanner : public MstBannerBase {};

extern template class mallowfen::JSonBasedList<MstBanner>;
class MstBannerList : public mallowfen::JSonBasedList<MstBanner> {
 public:
  MstBannerList() : JSonBasedList("mstBannerList") {}
  std::shared_ptr<MstBanner> FindById(int bannerId) const;
};

#pragma once

#include <memory>
#include <string>

#include "foundation/JSonBasedList.h"
#include "data/master/MstBannerBase.h"
#include "data/master/MstJson.h"

// A banner of the mode selection.
class MstBannerModeSelect : public MstBannerBase {};

class MstBannerModeSelectList : public mallowfen::JSonBasedList<MstBannerModeSelect> {
 public:
  MstBannerModeSelectList() : JSonBasedList("mstBannerModeSelectList") {}
  std::shared_ptr<MstBannerModeSelect> FindById(int bannerId) const;
};

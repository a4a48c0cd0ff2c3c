/*
 * Keeps mode-selection banners apart from home banners by type alone: the record adds nothing to
 * MstBannerBase, and the list has its own name.
 */
#pragma once

#include <memory>
#include <string>

#include "data/master/MstBannerBase.h"
#include "data/master/MstJson.h"
#include "foundation/JSonBasedList.h"

// A banner of the mode selection.
class MstBannerModeSelect : public MstBannerBase {};

extern template class mallowfen::JSonBasedList<MstBannerModeSelect>;
class MstBannerModeSelectList : public mallowfen::JSonBasedList<MstBannerModeSelect> {
 public:
  MstBannerModeSelectList() : JSonBasedList("mstBannerModeSelectList") {}
  std::shared_ptr<MstBannerModeSelect> FindById(int bannerId) const;
};

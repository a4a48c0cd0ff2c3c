/*
 * Compiles the list template for mode-selection banners and finds one of them by comparing
 * bannerId.
 */
#include "data/master/MstBannerModeSelect.h"

#include <utility>

#include "foundation/JSonBasedListImpl.h"

template class mallowfen::JSonBasedList<MstBannerModeSelect>;

std::shared_ptr<MstBannerModeSelect> MstBannerModeSelectList::FindById(int bannerId) const {
  return mstjson::FindFirst(*this,
                            [&](const MstBannerModeSelect& r) { return r.bannerId == bannerId; });
}

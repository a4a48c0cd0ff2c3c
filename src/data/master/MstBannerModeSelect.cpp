#include "data/master/MstBannerModeSelect.h"

#include <utility>

std::shared_ptr<MstBannerModeSelect> MstBannerModeSelectList::FindById(int bannerId) const {
  return mstjson::FindFirst(*this,
                            [&](const MstBannerModeSelect& r) { return r.bannerId == bannerId; });
}

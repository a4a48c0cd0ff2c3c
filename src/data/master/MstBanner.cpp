#include "data/master/MstBanner.h"

#include <utility>

std::shared_ptr<MstBanner> MstBannerList::FindById(int bannerId) const {
  return mstjson::FindFirst(*this, [&](const MstBanner& r) { return r.bannerId == bannerId; });
}

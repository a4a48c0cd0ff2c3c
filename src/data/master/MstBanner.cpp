/*
 * Compiles the home banner list's template code and finds a banner by its bannerId.
 */
#include "data/master/MstBanner.h"

#include <utility>

#include "foundation/JSonBasedListImpl.h"

template class mallowfen::JSonBasedList<MstBanner>;

std::shared_ptr<MstBanner> MstBannerList::FindById(int bannerId) const {
  return mstjson::FindFirst(*this, [&](const MstBanner& r) { return r.bannerId == bannerId; });
}

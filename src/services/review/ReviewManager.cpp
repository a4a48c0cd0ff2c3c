/*
 * Each request is counted first, then the store page is opened for this app's identifier.
 */
#include "services/review/ReviewManager.h"

#include "foundation/Utility.h"
#include "platform/StorePage.h"

void ReviewManager::RequestReview() {
  ++requestCount_;
  platform::StorePage::Shared().Open("market://details?id=" +
                                     mallowfen::Utility::ApplicationIdentifier());
}

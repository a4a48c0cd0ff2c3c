/*
 * Counts a review request even when no store page is opened.
 */
#include "services/ReviewManager.h"

#include "platform/UrlOpener.h"

void ReviewManager::RequestReview() {
  ++requestCount_;
  if (!storePageUrl.empty()) platform::UrlOpener::Shared().Open(storePageUrl);
}

#pragma once

#include <string>

#include "engine/scene/Singleton.h"

// The store review: one long-lived component (`ReviewManager::Instance()`).
// On the desktop there is no review prompt; RequestReview opens the app's
// store page in the browser instead (through the platform's URL opener, so
// only an http or https address is ever opened) and counts the requests.
class ReviewManager : public engine::Singleton<ReviewManager> {
 public:
  // The app's page in the desktop store; with none set the request is only
  // counted.
  std::string storePageUrl;

  void RequestReview();

  int requestCount() const { return requestCount_; }

 private:
  int requestCount_ = 0;
};

#pragma once

#include "engine/scene/Singleton.h"

// The store review: one long-lived component (`ReviewManager::Instance()`).
// There is no in-app review prompt: RequestReview opens the app's page in
// the store, "market://details?id=" + the application identifier, through
// the platform's store page (on the desktop a stand-in that records it).
class ReviewManager : public engine::Singleton<ReviewManager> {
 public:
  void RequestReview();

  int requestCount() const { return requestCount_; }

 private:
  int requestCount_ = 0;
};

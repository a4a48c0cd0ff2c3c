#pragma once

#include <memory>

#include "platform/Http.h"
#include "services/assets/FileDownloadHandler.h"

// A running package download (or, in the load table, a package being loaded
// from its file: then only `referencedCount` is used).
class AssetBundleDownLoading {
 public:
  // Seconds without a received byte after which a download counts as stalled.
  static constexpr float kStallSeconds = 60.0f;

  std::unique_ptr<platform::HttpRequest> request;
  std::shared_ptr<FileDownloadHandler> handler;
  float downLoadingTime = 0;  // frame clock when the request was started
  int referencedCount = 0;    // further references asked for meanwhile
  bool immediatUnload = false;

  // 60 s of frame clock without a new byte (from the start when none came).
  bool IsTimeOut() const;
  void CountUpReferencedCount() { ++referencedCount; }
};

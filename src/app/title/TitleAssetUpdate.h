#pragma once

#include <functional>

// What the title needs of the start-up asset-package update: its cache reset
// and the update itself, which asks the player before downloading and
// reports true when finished or declined, false after a failed download has
// been reported. Registered by the app frame's updater at start-up; without
// one there is nothing to update and the chain goes on.
class TitleAssetUpdate {
 public:
  using OnFinish = std::function<void(bool finished)>;

  virtual ~TitleAssetUpdate() = default;
  // DownLoadBundleManager::ClearCache.
  virtual void ClearCache() = 0;
  // DownLoadBundleManager::DownLoadAssetBundle.
  virtual void DownLoadAssetBundle(OnFinish onFinish) = 0;

  static TitleAssetUpdate* Instance();
  static void Register(TitleAssetUpdate* service);
};

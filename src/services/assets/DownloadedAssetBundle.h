#pragma once

#include <memory>

#include "engine/assets/AssetPackage.h"

// A loaded asset package with the number of holders that have not released
// it. Holders release it once by name (BundleManager::UnloadAssetBundle).
// Assets taken from the package keep what they need of it alive themselves,
// so they stay valid after the package is unloaded.
class DownloadedAssetBundle {
 public:
  std::shared_ptr<engine::AssetPackage> assetBundle;
  int referencedCount = 1;

  explicit DownloadedAssetBundle(std::shared_ptr<engine::AssetPackage> bundle)
      : assetBundle(std::move(bundle)) {}

  void AddReferencedCount() { ++referencedCount; }
  void AddReferencedCount(int count) { referencedCount += count; }
  void ReduceReferencedCount() { --referencedCount; }
};

using DownloadedAssetBundlePtr = std::shared_ptr<DownloadedAssetBundle>;

#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/scene/Singleton.h"
#include "services/assets/AssetBundleDownLoading.h"
#include "services/assets/DownLoadingError.h"
#include "services/assets/DownloadedAssetBundle.h"

// The asset-package store: downloads missing packages into the cache folder
// (at most 32 at a time, one new start per frame), remembers which failed,
// and holds the table of packages loaded into memory with their reference
// counts. Each frame it first polls the running downloads, then starts the
// next queued one. Main thread only.
class AssetBundleManager : public engine::Singleton<AssetBundleManager> {
 public:
  // Package name -> names of the packages it depends on.
  using Manifest = std::map<std::string, std::vector<std::string>>;

  // Largest body taken for a package that no version list names.
  static constexpr std::uint64_t kMaxUnlistedBytes = 1ull << 30;

  const std::string assetVerssionFile = "AssetVersion.json";
  std::optional<Manifest> assetBundleManifest;
  std::map<std::string, DownloadedAssetBundlePtr> downloadedAssetBundleDic;
  std::map<std::string, DownLoadingError> downloadingError;
  std::map<std::string, std::vector<std::string>> dependencies;
  // Queued names with their fetch-only flag, started first come first.
  std::vector<std::pair<std::string, bool>> dicDownLoadQue;
  bool isDownLoadError = false;
  std::vector<std::string> lstNotFoundFiles;
  int maxDownLoadCount = 32;
  std::map<std::string, AssetBundleDownLoading> downloading;
  std::map<std::string, AssetBundleDownLoading> loading;

  // --- download side ---
  void DownLoadInit();
  void ClearDic();
  void DownLoadAsync(const std::string& name, bool immediatUnload);
  int GetDownLoadQueCount() const { return static_cast<int>(dicDownLoadQue.size()); }
  bool IsNotFoundFile(std::string_view name) const;
  bool _DownloadAssetBundle(const std::string& name, bool isDownloadingABManifest, bool immediate);
  bool DownloadAssetBundle(const std::string& name) {
    return _DownloadAssetBundle(name, false, false);
  }
  // Rebuilds the name map and the registry from the stored version list and
  // the cache folder (the road that rejoins a match skips the update).
  void LoadOchimodoriLocalAssetVerssionLoad();
  // One frame: the poll, then the queue step (also what Update does).
  void Downloading();
  void IsDownLoadQue();

  // --- load side ---
  bool LoadAssetBundle(const std::string& name) { return _LoadAssetBundle(name); }
  bool _LoadAssetBundle(const std::string& name);
  DownloadedAssetBundlePtr GetDownloadedAssetBundle(const std::string& name) const;
  void UnloadAssetBundle(const std::string& name, bool isForceUnload);
  void _UnloadAssetBundle(const std::string& name, bool unload);
  void UnloadDependencies(const std::string& name, bool unload);
  void ForceUnloadAssetBundle(const std::string& name);
  void IsUnload();
  void DownloadManifest();
  void DownloadDependencies(const std::string& name);
  void LoadDependencies(const std::string& name);
  // Reads the manifest from the platform-folder package's data asset
  // "AssetBundleManifest" ({"packages":[{"name","dependencies":[...]}]}).
  static std::optional<Manifest> ParseManifest(std::string_view text);

 protected:
  void Awake() override;
  void Update() override;

 private:
  void DownLoadNetWorkError(const std::string& name, AssetBundleDownLoading& record);
  void DownLoadRemoveKey(const std::string& name);
  void AddDownLoadingError(const std::string& name, const std::string& error);
  void RemoveErrorDownLoadDic(const std::string& name);
  void RetryErrorBundleDownLoad(const std::string& name, bool immediate);
  void AddNotFound(const std::string& name);
  // Whether the name may become a file name; a bad one is not found at once.
  bool CheckName(const std::string& name);

  // Identifies one file load, so an answer that arrives after a reset
  // touches nothing.
  std::map<std::string, std::shared_ptr<int>> loadTokens_;
};

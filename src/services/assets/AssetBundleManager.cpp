/*
 * Brings packages into downloadedAssetBundleDic by two roads. Downloads come from DownLoadAsync's
 * queue or straight from _DownloadAssetBundle and sit in `downloading` until Downloading has
 * checked and opened the file; cached files pass through `loading` while OpenAsync reads them.
 * Both roads take the file name from AssetBundleUtility's maps, so a version list belongs before
 * either. GetDownloadedAssetBundle hands a package out once its recorded dependencies are in the
 * table too. Failed names gather in lstNotFoundFiles, and isDownLoadError stays set until
 * DownLoadInit.
 */
#include "services/assets/AssetBundleManager.h"

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <system_error>

#include "data/HttpPoller.h"
#include "engine/assets/AssetPackageDecoder.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Time.h"
#include "foundation/Utility.h"
#include "platform/Reachability.h"
#include "services/assets/AssetBundleUtility.h"

using mallowfen::Utility;

namespace {

bool Contains(const std::vector<std::string>& list, std::string_view name) {
  return std::find(list.begin(), list.end(), name) != list.end();
}

void DeleteCacheFile(const std::string& fileName) {
  if (!AssetBundleUtility::IsSafeName(fileName)) return;
  std::error_code ec;
  std::filesystem::remove(AssetBundleUtility::LocalStorageFilePath(fileName), ec);
}

}  // namespace

void AssetBundleManager::Awake() {
  AssetBundleUtility::Init();
  HttpPoller::Ensure();
}

void AssetBundleManager::Update() {
  // Polling first frees slots that the queue step can fill in the same frame.
  Downloading();
  IsDownLoadQue();
}

void AssetBundleManager::DownLoadInit() {
  isDownLoadError = false;
  ClearDic();
}

// Leaves the cached packages on disk, the manifest and the name maps as they are. Until files are
// registered again, IsFileExists answers false for them.
void AssetBundleManager::ClearDic() {
  AssetBundleUtility::ClearFileExists();
  dicDownLoadQue.clear();
  lstNotFoundFiles.clear();
  // Errors and dependencies go before the packages, because ForceUnloadAssetBundle looks a package
  // up through GetDownloadedAssetBundle, which gives null for a name with an error entry or a
  // dependency that is not loaded.
  downloadingError.clear();
  dependencies.clear();
  std::vector<std::string> names;
  for (const auto& [name, record] : downloading)
    names.push_back(name);
  for (const std::string& name : names) {
    auto it = downloading.find(name);
    if (it->second.handler) it->second.handler->FailedFinish();
    downloading.erase(it);  // disposes the request
  }
  downloading.clear();
  loading.clear();
  loadTokens_.clear();
  names.clear();
  for (const auto& [name, record] : downloadedAssetBundleDic)
    names.push_back(name);
  for (const std::string& name : names)
    ForceUnloadAssetBundle(name);
  downloadedAssetBundleDic.clear();
}

bool AssetBundleManager::CheckName(const std::string& name) {
  // Both the name as asked and the file name it maps to are checked, since SetBundlHashDictionary
  // takes hashes unchecked. A name such as a/b fails on the slash.
  if (AssetBundleUtility::IsSafeName(name) &&
      AssetBundleUtility::IsSafeName(AssetBundleUtility::GetBundleNameToHash(name)))
    return true;
  AddNotFound(name);
  return false;
}

void AssetBundleManager::AddNotFound(const std::string& name) {
  if (!Contains(lstNotFoundFiles, name)) lstNotFoundFiles.push_back(name);
}

void AssetBundleManager::DownLoadAsync(const std::string& name, bool immediatUnload) {
  // The first request's flag stands: a name queued as fetch-only stays so when it is asked for
  // again without the flag.
  for (const auto& [queued, flag] : dicDownLoadQue)
    if (queued == name) return;
  if (downloadedAssetBundleDic.count(name) || downloading.count(name) ||
      AssetBundleUtility::IsFileExists(name))
    return;
  dicDownLoadQue.emplace_back(name, immediatUnload);
}

bool AssetBundleManager::IsNotFoundFile(std::string_view name) const {
  return Contains(lstNotFoundFiles, name);
}

void AssetBundleManager::IsDownLoadQue() {
  // One start per call: with the limit at 32 and 32 running, the next name waits until a poll
  // removes one. Only queued names wait for the limit; direct calls and retries do not look at it.
  if (static_cast<int>(downloading.size()) >= maxDownLoadCount || dicDownLoadQue.empty()) return;
  auto [name, flag] = dicDownLoadQue.front();
  dicDownLoadQue.erase(dicDownLoadQue.begin());
  _DownloadAssetBundle(name, false, flag);
}

// Gives true when the package is loaded or already on its way, which only adds a reference. False
// means either that a new download has started or that the name was refused; a refusal shows in
// isDownLoadError and lstNotFoundFiles.
bool AssetBundleManager::_DownloadAssetBundle(const std::string& name, bool, bool immediate) {
  if (auto it = downloadedAssetBundleDic.find(name); it != downloadedAssetBundleDic.end()) {
    it->second->AddReferencedCount();
    return true;
  }
  if (auto it = downloading.find(name); it != downloading.end()) {
    it->second.CountUpReferencedCount();
    return true;
  }
  if (!CheckName(name)) {
    isDownLoadError = true;
    return false;
  }
  std::string url = AssetBundleUtility::DownLoadURL(name);
  Utility::UrlAddTimeStamp(url);
  const std::string file = AssetBundleUtility::GetBundleNameToHash(name);
  const std::string path = AssetBundleUtility::LocalStorageFilePath(file);
  Utility::ClrateDirectory(AssetBundleUtility::CacheFolder());
  std::optional<FileDownloadHandler::Expectation> expect;
  if (auto size = AssetBundleUtility::GetBundleSize(name))
    expect = FileDownloadHandler::Expectation{static_cast<std::uint64_t>(*size), file};
  auto handler = std::make_shared<FileDownloadHandler>(file, path, FileDownloadHandler::kBufferSize,
                                                       std::move(expect));
  AssetBundleDownLoading record;
  record.handler = handler;
  record.downLoadingTime = engine::Time::unscaledTime();
  record.immediatUnload = immediate;
  record.referencedCount = 0;
  platform::HttpOptions options;
  // A listed package may not run past its size (the handler refuses more);
  // one no list names is capped at what a package may hold at all.
  if (!AssetBundleUtility::GetBundleSize(name)) options.maxBodyBytes = kMaxUnlistedBytes;
  // The callback shares ownership of the handler, so the handler lives as long as the callback
  // does, even after the record is erased.
  record.request = platform::Http::Shared().GetStreamed(
      std::move(url),
      [handler](const char* data, std::size_t size) { return handler->ReceiveData(data, size); },
      options);
  downloading[name] = std::move(record);
  return false;
}

void AssetBundleManager::DownLoadNetWorkError(const std::string& name,
                                              AssetBundleDownLoading& record) {
  AddNotFound(name);
  if (record.request) record.request->Abort();
  if (record.handler) record.handler->FailedFinish();
}

void AssetBundleManager::DownLoadRemoveKey(const std::string& name) {
  auto it = downloading.find(name);
  if (it == downloading.end()) return;
  // A download taken out unfinished leaves no part file behind; a retry
  // starts from a fresh one.
  if (it->second.handler) it->second.handler->FailedFinish();
  downloading.erase(it);
}

void AssetBundleManager::AddDownLoadingError(const std::string& name, const std::string& error) {
  // An existing entry is kept, so a second timeout does not reset the retry count.
  downloadingError.try_emplace(name, error);
}

void AssetBundleManager::RemoveErrorDownLoadDic(const std::string& name) {
  downloadingError.erase(name);
}

// Does nothing for a name without an error entry, so Downloading can call it for each collected
// name. This class adds entries on timeouts only, so an HTTP failure is retried only if the name
// timed out before. The entry stays during a retry, and GetDownloadedAssetBundle gives null
// meanwhile.
void AssetBundleManager::RetryErrorBundleDownLoad(const std::string& name, bool immediate) {
  auto it = downloadingError.find(name);
  if (it == downloadingError.end()) return;
  if (it->second.IsRetry()) {
    it->second.CountUpRetry();
    _DownloadAssetBundle(name, false, immediate);
  } else {
    isDownLoadError = true;
    lstNotFoundFiles.push_back(name);
  }
}

void AssetBundleManager::Downloading() {
  if (!platform::Reachability::Shared().IsReachable()) {
    isDownLoadError = true;
    std::vector<std::string> names;
    for (auto& [name, record] : downloading) {
      DownLoadNetWorkError(name, record);
      names.push_back(name);
    }
    for (const std::string& name : names)
      DownLoadRemoveKey(name);
    return;
  }
  std::vector<std::pair<std::string, bool>> collected;
  for (auto& [name, record] : downloading) {
    platform::HttpRequest* request = record.request.get();
    if (!request) continue;
    // A failed request ends the walk; the records after it are looked at in the next call.
    if (request->IsDone() && request->Outcome() != platform::HttpOutcome::Done) {
      DownLoadNetWorkError(name, record);
      collected.emplace_back(name, record.immediatUnload);
      isDownLoadError = true;
      break;
    }
    if (!request->IsDone()) {
      // A stalled download is dropped and may be retried; the name is marked not found and the
      // error flag set only when no retry is left.
      if (record.IsTimeOut()) {
        AddDownLoadingError(name, "TimeOut");
        collected.emplace_back(name, record.immediatUnload);
      }
      continue;
    }
    // A body that is not what the list promises (cut short, damaged) is a
    // failed download: its file is gone and the name is not found.
    if (!record.handler || !record.handler->CompleteContent()) {
      DownLoadNetWorkError(name, record);
      collected.emplace_back(name, record.immediatUnload);
      isDownLoadError = true;
      break;
    }
    const std::string& file = record.handler->name;
    if (!downloadedAssetBundleDic.count(name) && !record.immediatUnload) {
      std::string error;
      auto package = engine::AssetPackage::Open(record.handler->path, &error);
      if (!package) {
        DeleteCacheFile(file);
        AddNotFound(name);
        isDownLoadError = true;
        collected.emplace_back(name, record.immediatUnload);
        // Without the error entry, the retry call after the walk does nothing for this name.
        RemoveErrorDownLoadDic(name);
        continue;
      }
      auto loaded = std::make_shared<DownloadedAssetBundle>(std::move(package));
      // A finished download is not yet a use of the package, so one reference is taken off; the
      // platform-folder package keeps it.
      if (name != AssetBundleUtility::GetPlatformFolder()) loaded->ReduceReferencedCount();
      downloadedAssetBundleDic[name] = std::move(loaded);
    }
    AssetBundleUtility::AddFileExists(file);
    RemoveErrorDownLoadDic(name);
    collected.emplace_back(name, record.immediatUnload);
  }
  // Runs after the walk because erasing inside it would break the iteration. Removal comes before
  // the retry: _DownloadAssetBundle would otherwise find the old record, add a reference and start
  // nothing.
  for (const auto& [name, immediate] : collected) {
    DownLoadRemoveKey(name);
    RetryErrorBundleDownLoad(name, immediate);
  }
}

void AssetBundleManager::LoadOchimodoriLocalAssetVerssionLoad() {
  if (!AssetBundleUtility::IsExistsLocalVersionFile()) return;
  std::optional<AssetBundleHashDataList> list = AssetBundleUtility::LoadLocalVersionList();
  if (!list) return;
  AssetBundleUtility::SetBundlDictionaries(*list);
  AssetBundleUtility::RegisterCachedFiles(*list);
}

// --- load side ---

bool AssetBundleManager::_LoadAssetBundle(const std::string& name) {
  if (auto it = downloadedAssetBundleDic.find(name); it != downloadedAssetBundleDic.end()) {
    it->second->AddReferencedCount();
    return true;
  }
  if (auto it = loading.find(name); it != loading.end()) {
    it->second.CountUpReferencedCount();
    return true;
  }
  if (!CheckName(name)) return false;
  loading[name] = AssetBundleDownLoading{};
  // Only the table keeps this token alive, so erasing the entry expires the callback's weak
  // reference. A name loaded again after a reset gets a new token, and the old answer still sees
  // its own as expired.
  auto token = std::make_shared<int>(0);
  loadTokens_[name] = token;
  const std::string file = AssetBundleUtility::GetBundleNameToHash(name);
  engine::Ref<AssetBundleManager> self(this);
  std::weak_ptr<int> weak = token;
  engine::AssetPackageDecoder::OpenAsync(
      AssetBundleUtility::LocalStorageFilePath(file),
      [self, weak, name, file](std::shared_ptr<engine::AssetPackage> package, std::string) {
        if (!self || weak.expired()) return;  // the store was reset meanwhile
        AssetBundleManager& store = *self;
        auto it = store.loading.find(name);
        // Read before the erase. Three calls made before the file is open leave 2 here: the first
        // creates the record, the next two each count up.
        const int extra = it != store.loading.end() ? it->second.referencedCount : 0;
        store.loading.erase(name);
        store.loadTokens_.erase(name);
        if (!package) {
          // A damaged cached file: waiting requests get none, and the file
          // goes so that the next request downloads it again.
          DeleteCacheFile(file);
          AssetBundleUtility::RemoveFileExists(file);
          store.AddNotFound(name);
          return;
        }
        auto record = std::make_shared<DownloadedAssetBundle>(std::move(package));
        record->AddReferencedCount(extra);
        store.downloadedAssetBundleDic[name] = std::move(record);
      });
  return false;
}

// Null has three causes: an error entry for the name, no loaded package, or a recorded dependency
// that is not loaded. If a needs b and c and only b is loaded, a gives null. The lookup adds no
// reference.
DownloadedAssetBundlePtr AssetBundleManager::GetDownloadedAssetBundle(
    const std::string& name) const {
  if (downloadingError.count(name)) return nullptr;
  auto it = downloadedAssetBundleDic.find(name);
  if (it == downloadedAssetBundleDic.end()) return nullptr;
  if (auto deps = dependencies.find(name); deps != dependencies.end()) {
    for (const std::string& dep : deps->second)
      if (!downloadedAssetBundleDic.count(dep)) return nullptr;
  }
  return it->second;
}

void AssetBundleManager::UnloadAssetBundle(const std::string& name, bool isForceUnload) {
  if (isForceUnload) {
    ForceUnloadAssetBundle(name);
    return;
  }
  // Packages with "sound" in the name, such as bgm_sound_01, lose references but stay loaded; the
  // match is case-sensitive.
  const bool unload = name.find("sound") == std::string::npos;
  // The package goes before its dependencies, because its lookup gives null once one of them has
  // left the table.
  _UnloadAssetBundle(name, unload);
  UnloadDependencies(name, unload);
}

void AssetBundleManager::_UnloadAssetBundle(const std::string& name, bool unload) {
  DownloadedAssetBundlePtr record = GetDownloadedAssetBundle(name);
  if (!record) return;
  // Taken before the decrease, so 1 means the last reference: a count of 2 drops to 1 and the
  // package stays, while at 1 it is erased if unload is set.
  const int before = record->referencedCount;
  record->ReduceReferencedCount();
  // Assets handed out hold what they need of the package themselves.
  if (before == 1 && unload) downloadedAssetBundleDic.erase(name);
}

void AssetBundleManager::UnloadDependencies(const std::string& name, bool unload) {
  auto it = dependencies.find(name);
  if (it == dependencies.end()) return;
  const std::vector<std::string> deps = it->second;
  for (const std::string& dep : deps)
    _UnloadAssetBundle(dep, unload);
  if (unload) dependencies.erase(name);
}

void AssetBundleManager::ForceUnloadAssetBundle(const std::string& name) {
  if (GetDownloadedAssetBundle(name)) downloadedAssetBundleDic.erase(name);
}

void AssetBundleManager::IsUnload() {
  std::vector<std::string> names;
  for (const auto& [name, record] : downloadedAssetBundleDic)
    if (record->referencedCount <= 0) names.push_back(name);
  for (const std::string& name : names)
    UnloadAssetBundle(name, false);
}

void AssetBundleManager::DownloadManifest() {
  const std::string name = AssetBundleUtility::GetPlatformFolder();
  if (AssetBundleUtility::IsFileExists(name))
    LoadAssetBundle(name);
  else
    _DownloadAssetBundle(name, false, false);
}

// Covers direct dependencies only, and does nothing until assetBundleManifest is set.
void AssetBundleManager::DownloadDependencies(const std::string& name) {
  if (!assetBundleManifest) return;
  auto it = assetBundleManifest->find(name);
  if (it == assetBundleManifest->end() || it->second.empty()) return;
  // Recorded before the downloads start, so GetDownloadedAssetBundle holds the package back until
  // all of them are loaded.
  dependencies[name] = it->second;
  for (const std::string& dep : it->second)
    _DownloadAssetBundle(dep, false, false);
}

void AssetBundleManager::LoadDependencies(const std::string& name) {
  if (!assetBundleManifest) return;
  auto it = assetBundleManifest->find(name);
  if (it == assetBundleManifest->end() || it->second.empty()) return;
  dependencies[name] = it->second;
  for (const std::string& dep : it->second)
    LoadAssetBundle(dep);
}

// A package without a text name refuses the whole manifest, while a missing dependency array
// counts as empty and dependencies that are not texts are skipped: "b" and 3 leave just "b". For a
// repeated name the first package wins.
std::optional<AssetBundleManager::Manifest> AssetBundleManager::ParseManifest(
    std::string_view text) {
  nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object() || !j.contains("packages") || !j["packages"].is_array())
    return std::nullopt;
  Manifest manifest;
  for (const auto& p : j["packages"]) {
    if (!p.is_object() || !p.contains("name") || !p["name"].is_string()) return std::nullopt;
    std::vector<std::string> deps;
    if (auto it = p.find("dependencies"); it != p.end() && it->is_array())
      for (const auto& d : *it)
        if (d.is_string()) deps.push_back(d.get<std::string>());
    manifest.emplace(p["name"].get<std::string>(), std::move(deps));
  }
  return manifest;
}

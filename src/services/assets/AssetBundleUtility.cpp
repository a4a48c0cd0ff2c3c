/*
 * Turns package names into cache paths and download addresses, and answers from memory which
 * packages are cached. Init comes first, because the paths build on the folder it reads. A version
 * list then fills the hash and size maps through SetBundlDictionaries, and RegisterCachedFiles
 * fills the registry from the disk. The registry holds file names, not package names, so lookups
 * translate through the hash map first; a name the map lacks stands for itself.
 */
#include "services/assets/AssetBundleUtility.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <system_error>

#include "data/master/MasterData.h"
#include "data/master/MstUrl.h"
#include "foundation/Utility.h"

using mallowfen::Utility;

void AssetBundleUtility::Init() {
  localStoragePath = Utility::PersistentDataPath();
  fileExists.clear();
}

// The dot and the slash are left out, so ../x, names ending in .part and AssetVersion.json itself
// are refused.
bool AssetBundleUtility::IsSafeName(std::string_view name) {
  if (name.empty() || name.size() > 128) return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' ||
           c == '-';
  });
}

std::string AssetBundleUtility::CacheFolder() {
  return localStoragePath + "/" + kFolder;
}

std::string AssetBundleUtility::LocalStorageFilePath(std::string_view fileName) {
  return CacheFolder() + "/" + std::string(fileName);
}

std::string AssetBundleUtility::LocalStorageUrl(std::string_view fileName) {
  return "file://" + LocalStorageFilePath(fileName);
}

std::string AssetBundleUtility::GetPlatformFolder() {
#if defined(__APPLE__)
  return PlatformFolder(Platform::IPhone).value_or("");
#else
  return PlatformFolder(Platform::Android).value_or("");
#endif
}

std::optional<std::string> AssetBundleUtility::PlatformFolder(Platform platform) {
  switch (platform) {
    case Platform::IPhone:
      return "ios";
    case Platform::Android:
      return "android";
    default:
      return std::nullopt;
  }
}

// The base address has to end in a slash, as none is added before the platform folder. Without
// master data the base stays empty.
std::string AssetBundleUtility::DownLoadURL(std::string_view name) {
  std::string base;
  if (MasterData* master = MasterData::Instance(); master && master->mstUrlList)
    base = master->mstUrlList->GetAssetBundleUrl();
  return base + GetPlatformFolder() + "/" + Utility::EscapeDataString(name);
}

bool AssetBundleUtility::IsExistsLocalVersionFile() {
  return Utility::ExistsFile(LocalStorageFilePath(kVersionFile));
}

void AssetBundleUtility::SetBundlHashDictionary(const std::map<std::string, std::string>& dic) {
  dicBundlHash = dic;
  // Sizes from an earlier list must not be paired with the new hashes; GetBundleSize gives none
  // until a full list is set.
  dicBundlSize.clear();
}

void AssetBundleUtility::SetBundlDictionaries(const AssetBundleHashDataList& list) {
  std::map<std::string, std::string> hashes;
  std::map<std::string, std::int64_t> sizes;
  for (const auto& d : list.assetBundleHashDatas) {
    hashes.emplace(d.assetBundleName, d.assetBundleHash);
    sizes.emplace(d.assetBundleName, d.assetBundleSize);
  }
  dicBundlHash = std::move(hashes);
  dicBundlSize = std::move(sizes);
}

std::string AssetBundleUtility::GetBundleNameToHash(std::string_view name) {
  if (dicBundlHash) {
    if (auto it = dicBundlHash->find(std::string(name)); it != dicBundlHash->end())
      return it->second;
  }
  return std::string(name);
}

// When two packages share a hash, the first in name order is returned.
std::string AssetBundleUtility::GetHashToBundleName(std::string_view hash) {
  if (dicBundlHash) {
    for (const auto& [name, h] : *dicBundlHash)
      if (h == hash) return name;
  }
  return std::string(hash);
}

std::optional<std::int64_t> AssetBundleUtility::GetBundleSize(std::string_view name) {
  if (!dicBundlHash || !dicBundlHash->count(std::string(name))) return std::nullopt;
  auto it = dicBundlSize.find(std::string(name));
  if (it == dicBundlSize.end()) return std::nullopt;
  return it->second;
}

// Replaces the whole registry, unlike the overload below, which appends without looking for
// duplicates.
void AssetBundleUtility::AddFileExists(const std::vector<std::string>& files) {
  fileExists = files;
}

void AssetBundleUtility::AddFileExists(const std::string& file) {
  fileExists.push_back(file);
}

void AssetBundleUtility::RemoveFileExists(const std::string& file) {
  std::erase(fileExists, file);
}

void AssetBundleUtility::ClearFileExists() {
  fileExists.clear();
}

// A new list can turn the answer around: if ui mapped to h1 and h1 is registered, a list that maps
// ui to h2 gives false, and DownLoadAsync will queue the package again.
bool AssetBundleUtility::IsFileExists(std::string_view name) {
  if (fileExists.empty()) return false;
  const std::string file = GetBundleNameToHash(name);
  return std::find(fileExists.begin(), fileExists.end(), file) != fileExists.end();
}

std::optional<AssetBundleHashDataList> AssetBundleUtility::LoadLocalVersionList() {
  std::optional<std::string> text = Utility::LoadCFile(LocalStorageFilePath(kVersionFile), true);
  if (!text || text->empty()) return std::nullopt;
  return AssetBundleHashDataList::Parse(*text, true);
}

void AssetBundleUtility::SaveLocalVersionList(const AssetBundleHashDataList& list) {
  // The folder may not exist yet when the first list is saved.
  Utility::ClrateDirectory(CacheFolder());
  Utility::SaveCFile(LocalStorageFilePath(kVersionFile), list.ToJson(), true);
}

// With h1 listed at 500 bytes, a file h1 of 500 bytes is registered; one of 499 bytes is skipped
// but stays on disk. Regular files ending in .part are deleted without asking whether a download
// is running, so call this before downloads start.
void AssetBundleUtility::RegisterCachedFiles(const AssetBundleHashDataList& list) {
  std::map<std::string, std::int64_t> listed;
  for (const auto& d : list.assetBundleHashDatas)
    listed.emplace(d.assetBundleHash, d.assetBundleSize);
  std::vector<std::string> registry;
  for (const std::string& file : Utility::GetFiles(CacheFolder())) {
    const std::string name = Utility::GetFileName(file);
    std::error_code ec;
    // Only plain files count: a link is neither followed nor registered.
    if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(file, ec))) continue;
    if (name.ends_with(".part")) {
      std::filesystem::remove(file, ec);
      continue;
    }
    auto it = listed.find(name);
    if (it == listed.end()) continue;
    auto size = std::filesystem::file_size(file, ec);
    if (ec || static_cast<std::int64_t>(size) != it->second) continue;
    registry.push_back(name);
  }
  fileExists = std::move(registry);
}

#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/assets/AssetBundleHashDataList.h"

// The cache folder of asset packages, the package-name-to-file-name map and
// the registry of cached files. Static; main thread only.
class AssetBundleUtility {
 public:
  AssetBundleUtility() = delete;

  enum class Platform { Android, IPhone, Other };

  static constexpr const char* kFolder = "AssetBundle";
  static constexpr const char* kVersionFile = "AssetVersion.json";

  // The persistent data folder, read by Init.
  static inline std::string localStoragePath;
  // Package name -> hash; none until a version list has been read.
  static inline std::optional<std::map<std::string, std::string>> dicBundlHash;
  // Package name -> size in bytes, from the same list (what a download must
  // bring).
  static inline std::map<std::string, std::int64_t> dicBundlSize;
  // File names (hashes) of the packages known to be in the cache folder.
  static inline std::vector<std::string> fileExists;

  static void Init();

  // A name or hash that may become a file name: 1 to 128 characters of
  // [0-9A-Za-z_-].
  static bool IsSafeName(std::string_view name);

  // localStoragePath/AssetBundle.
  static std::string CacheFolder();
  static std::string LocalStorageFilePath(std::string_view fileName);
  static std::string LocalStorageUrl(std::string_view fileName);

  // "android" on Android and on the desktop (what the reference server
  // serves), "ios" on iPhone.
  static std::string GetPlatformFolder();
  static std::optional<std::string> PlatformFolder(Platform platform);

  // The asset base address, the platform folder, "/" and the package name
  // (percent-encoded); the caller appends the time stamp.
  static std::string DownLoadURL(std::string_view name);
  static bool IsExistsLocalVersionFile();

  static void SetBundlHashDictionary(const std::map<std::string, std::string>& dic);
  // Name and size maps from a list; the first entry of a repeated name wins.
  static void SetBundlDictionaries(const AssetBundleHashDataList& list);
  static std::string GetBundleNameToHash(std::string_view name);
  static std::string GetHashToBundleName(std::string_view hash);
  // The listed size of the package, none when no list names it.
  static std::optional<std::int64_t> GetBundleSize(std::string_view name);

  static void AddFileExists(const std::vector<std::string>& files);
  static void AddFileExists(const std::string& file);
  static void RemoveFileExists(const std::string& file);
  static void ClearFileExists();
  // Whether the package's file is registered; the disk is never consulted.
  static bool IsFileExists(std::string_view name);

  // The stored copy of the version list; none when it is missing, does not
  // decrypt or parse, or has no "time".
  static std::optional<AssetBundleHashDataList> LoadLocalVersionList();
  static void SaveLocalVersionList(const AssetBundleHashDataList& list);

  // Replaces the registry with the files of the cache folder that the list
  // names by hash and whose size is the listed size; stale ".part" files are
  // deleted on the way. Nothing else is touched. An absent folder gives an
  // empty registry.
  static void RegisterCachedFiles(const AssetBundleHashDataList& list);
};

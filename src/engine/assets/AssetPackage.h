#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/AssetPackageManifest.h"

struct SDL_Surface;
struct zip;

namespace engine {

// Limits that a package must keep to be opened. Sizes are decompressed sizes.
struct AssetPackageLimits {
  std::uint64_t maxEntrySize = 64ull << 20;         // one archive member
  std::uint64_t maxTotalSize = 1ull << 30;          // all members together
  std::uint64_t maxEntries = 100000;                // members in the archive
  std::uint64_t maxManifestSize = 4ull << 20;       // package.json
  std::uint64_t maxPicturePixels = 4096ull * 4096;  // width x height of one picture
};

// A decoded picture; freed with SDL_FreeSurface when the last holder lets go.
using SurfacePtr = std::shared_ptr<SDL_Surface>;

// Decodes PNG or JPEG bytes of at most `maxPixels` (width x height); none,
// with the reason in `error`, for any other format, a larger picture or
// bytes that do not decode. Any thread.
SurfacePtr DecodePictureBytes(const std::vector<std::uint8_t>& bytes, std::uint64_t maxPixels,
                              std::string* error = nullptr);

// An asset package: a zip archive read in place (never extracted) with
// `package.json` at its root. Opening checks every member name (no absolute
// paths, no backslashes, no "." or ".." components, no duplicates), every
// member's decompressed size against the limits, and the manifest (see
// ParseAssetManifest), including that each asset's file is in the archive.
// Reads may come from any thread; they are serialised inside.
class AssetPackage {
 public:
  // None when the file is missing, not a consistent zip archive (a truncated
  // download, say), breaks a limit or carries a bad manifest; `error` then
  // says why.
  static std::shared_ptr<AssetPackage> Open(const std::string& path, std::string* error = nullptr,
                                            const AssetPackageLimits& limits = {});

  // The same reader over a folder of loose files with a manifest among them
  // (the built-in resources: `builtin.json`, asset names being paths such as
  // "iconItem/icon_heart_01"). File names get the member-name checks, every
  // named file must exist, and sizes are checked when a file is read.
  static std::shared_ptr<AssetPackage> OpenFolder(const std::string& dir,
                                                  const std::string& manifestFile,
                                                  std::string* error = nullptr,
                                                  const AssetPackageLimits& limits = {});

  ~AssetPackage();
  AssetPackage(const AssetPackage&) = delete;
  AssetPackage& operator=(const AssetPackage&) = delete;

  const std::string& Name() const { return manifest_.name; }
  const std::string& Path() const { return path_; }
  const AssetManifest& Manifest() const { return manifest_; }
  const std::vector<std::string>& Dependencies() const { return manifest_.dependencies; }

  // The first asset in manifest order whose name equals `name` without regard
  // to ASCII case (and, in the second form, of that kind); null when none.
  const AssetEntry* Find(std::string_view name) const;
  const AssetEntry* Find(std::string_view name, AssetKind kind) const;

  // Every asset of a kind, in manifest order ("all sprites of a package").
  std::vector<const AssetEntry*> All(AssetKind kind) const;

  // The bytes of one archive member, decompressed and CRC-checked.
  bool ReadFile(std::string_view file, std::vector<std::uint8_t>& out,
                std::string* error = nullptr) const;

  // The bytes of an asset's file. `entry` must come from this package.
  bool ReadAsset(const AssetEntry& entry, std::vector<std::uint8_t>& out,
                 std::string* error = nullptr) const;

  // The whole picture file of a sprite or texture, decoded through SDL2_image
  // (a sprite's own part is `entry.rect` of it); none on failure or for other
  // kinds. Only PNG and JPEG files are decoded, and only when the size their
  // header states keeps within maxPicturePixels. Safe on a worker thread.
  SurfacePtr DecodePicture(const AssetEntry& entry, std::string* error = nullptr) const;

  // A sprite's own part as a new 32-bit RGBA surface; none on failure.
  SurfacePtr DecodeSprite(const AssetEntry& entry, std::string* error = nullptr) const;

 private:
  AssetPackage() = default;

  std::string path_;
  AssetPackageLimits limits_;
  AssetManifest manifest_;
  struct Member {
    std::uint64_t index = 0;
    std::uint64_t size = 0;
  };
  std::map<std::string, Member, std::less<>> members_;
  std::string folder_;        // set for a folder of loose files instead of an archive
  mutable std::mutex mutex_;  // guards archive_
  zip* archive_ = nullptr;
};

}  // namespace engine

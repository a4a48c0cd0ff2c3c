#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetPackage.h"

namespace engine {

// The result of reading one asset off the main thread.
struct DecodedAsset {
  std::shared_ptr<AssetPackage> package;  // keeps `entry` valid
  const AssetEntry* entry = nullptr;      // null when the package has no such asset
  std::vector<std::uint8_t> bytes;        // audio, text and data: the file's bytes
  SurfacePtr surface;                     // sprite and texture: the decoded picture file
  std::string error;

  bool ok() const { return entry && error.empty(); }
};

// Opens packages and reads and decodes assets on one background worker; every
// answer reaches its callback on the main thread through MainThread::Post, in
// request order. Uploading a picture to a texture is left to the callback,
// which runs where the renderer lives.
class AssetPackageDecoder {
 public:
  using OnOpened = std::function<void(std::shared_ptr<AssetPackage> package, std::string error)>;
  using OnDecoded = std::function<void(DecodedAsset asset)>;

  // Opens the package file; the callback gets none and a reason on failure.
  static void OpenAsync(std::string path, OnOpened done, AssetPackageLimits limits = {});

  // Reads the asset `name` of `kind`: pictures are decoded into `surface`
  // (the whole picture file; a sprite's part is its entry's rect), other kinds
  // give `bytes`. A missing asset or a read failure answers with ok() false.
  static void DecodeAsync(std::shared_ptr<AssetPackage> package, std::string name, AssetKind kind,
                          OnDecoded done);

  // Blocks until the worker has nothing queued or running (tests, shutdown).
  static void WaitIdle();
};

}  // namespace engine

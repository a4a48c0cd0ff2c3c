// The asset-package manifest parser on any text: no crash, no undefined
// behaviour, and a manifest it accepts prints to text it accepts again with
// the same assets in the same order.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/assets/AssetPackageManifest.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 64 * 1024) return 0;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  engine::AssetManifest manifest;
  if (!engine::ParseAssetManifest(text, manifest)) return 0;
  const std::string printed = engine::WriteAssetManifest(manifest);
  engine::AssetManifest again;
  if (!engine::ParseAssetManifest(printed, again)) std::abort();
  if (again.assets.size() != manifest.assets.size()) std::abort();
  for (std::size_t i = 0; i < manifest.assets.size(); ++i) {
    if (again.assets[i].name != manifest.assets[i].name) std::abort();
  }
  return 0;
}

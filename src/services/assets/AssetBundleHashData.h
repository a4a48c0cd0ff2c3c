#pragma once

#include <cstdint>
#include <string>

// One package of the server's version list: its name as the client asks for
// it, its hash (the SHA-256 of the file, in hex, and the name of its file in
// the cache folder), its size in bytes and whether the start-up update fetches
// it in advance.
class AssetBundleHashData {
 public:
  std::string assetBundleName;
  std::string assetBundleHash;
  std::int64_t assetBundleSize = 0;
  bool download = false;
};

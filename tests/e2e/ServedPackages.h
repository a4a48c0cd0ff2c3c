#pragma once

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "data/master/MasterData.h"
#include "data/master/MstUrl.h"
#include "e2e/RefServerProcess.h"
#include "foundation/JSONObject.h"
#include "foundation/Utility.h"
#include "platform/Http.h"
#include "services/assets/AssetBundleHashDataList.h"

namespace e2e {

inline std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// SHA-256 in lower-case hex, computed apart from the store's own code.
inline std::string Sha256Hex(const std::string& bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int n = 0;
  EVP_Digest(bytes.data(), bytes.size(), digest, &n, EVP_sha256(), nullptr);
  static const char* hex = "0123456789abcdef";
  std::string out;
  for (unsigned int i = 0; i < n; ++i) {
    out.push_back(hex[digest[i] >> 4]);
    out.push_back(hex[digest[i] & 15]);
  }
  return out;
}

// The generator's packages in `generated` that `keep` picks (it sees each entry
// and the list so far) are copied to `served`; the returned list names them,
// with the generator's "time". The caller writes the list where it wants it.
inline AssetBundleHashDataList CopyGeneratedPackages(
    const std::filesystem::path& generated, const std::filesystem::path& served,
    const std::function<bool(const AssetBundleHashData&, const AssetBundleHashDataList&)>& keep) {
  AssetBundleHashDataList list;
  auto full = AssetBundleHashDataList::Parse(ReadBytes(generated / "AssetVersion.json"));
  EXPECT_TRUE(full) << "the generator's version list";
  if (!full) return list;
  std::filesystem::create_directories(served);
  for (const auto& d : full->assetBundleHashDatas) {
    if (!keep(d, list)) continue;
    list.assetBundleHashDatas.push_back(d);
    std::filesystem::copy_file(generated / d.assetBundleName, served / d.assetBundleName);
  }
  list.time = full->time;
  return list;
}

// Starts `server` serving `root`/"assets", lets the shared HTTP client trust
// it, points the package address (URL type 100) at it and makes `root`/"data"
// the persistent data folder.
inline bool StartAssetServer(RefServerProcess& server, const std::filesystem::path& root,
                             [[maybe_unused]] std::string* error) {
#ifdef REFSERVER_PATH
  if (!server.Start(REFSERVER_PATH, root / "server", error,
                    {"--assets", (root / "assets").string()}))
    return false;
  platform::Http::Install(
      std::make_unique<platform::Http>(platform::HttpConfig{server.config().caFile}));
  mallowfen::Utility::SetPersistentDataPath((root / "data").string());
  std::filesystem::create_directories(root / "data");
  MasterData::Instance()->mstUrlList->ParseJSON(
      mallowfen::JSONObject::Create(R"([{"urlType":100,"url":"https://127.0.0.1:)" +
                                    std::to_string(server.apiPort()) + "/assets/\"}]"));
  return true;
#else
  return false;
#endif
}

}  // namespace e2e

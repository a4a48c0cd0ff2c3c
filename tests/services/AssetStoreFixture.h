#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "data/GameData.h"
#include "data/master/MasterData.h"
#include "data/master/MstUrl.h"
#include "engine/assets/AssetPackageDecoder.h"
#include "engine/scene/MainThread.h"
#include "foundation/JSONObject.h"
#include "foundation/Utility.h"
#include "platform/Http.h"
#include "platform/Reachability.h"
#include "platform/TempDir.h"
#include "services/assets/AssetBundleManager.h"
#include "services/assets/AssetBundleUtility.h"
#include "services/assets/BundleManager.h"
#include "support/HeadlessApp.h"
#include "support/RecordingReachability.h"
#include "support/TestSecrets.h"

namespace services_test {

namespace fs = std::filesystem;

inline std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A loopback port that takes connections and never answers: a request to it
// stays running (and receives nothing) until it is disposed.
class SilentServer {
 public:
  SilentServer() {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    listen(fd_, 256);
    socklen_t len = sizeof a;
    getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
  }
  ~SilentServer() { close(fd_); }
  int port() const { return port_; }

 private:
  int fd_ = -1;
  int port_ = 0;
};

// The asset store over a temporary data folder, on the fixed-step clock.
// Packages are the generator's real files; the HTTP client's fault hook
// answers the addresses of packages the test serves (as complete replies
// or error statuses) and lets every other request go to a silent port, where
// it stays running. The version list installed by UseList decides names,
// hashes and sizes.
class AssetStoreTest : public support::HeadlessApp {
 protected:
  void SetUp() override {
    support::UseFilePassPhrase("asset-store-pass");
    support::UseIv("0123456789abcdef");
    mallowfen::Utility::SetPersistentDataPath(tmp.path().string());
    platform::Http::Install(std::make_unique<platform::Http>());
    auto reach = std::make_unique<platform::RecordingReachability>();
    reachability = reach.get();
    platform::Reachability::Install(std::move(reach));
    MasterData::Instance()->mstUrlList->ParseJSON(mallowfen::JSONObject::Create(
        R"([{"urlType":100,"url":"http://127.0.0.1:)" + std::to_string(silent.port()) + "/\"}]"));
    GameData::Instance().enableDownloadBundle = true;
    AssetBundleUtility::dicBundlHash.reset();
    AssetBundleUtility::dicBundlSize.clear();
    AssetBundleUtility::Init();
    store = &AssetBundleManager::Ensure();
    loader = &BundleManager::Ensure();
    platform::Http::Shared().SetFaultHook(
        [this](std::string_view, std::string_view url) -> std::optional<platform::HttpFault> {
          std::string name(url.substr(url.rfind('/') + 1));
          name = name.substr(0, name.find('?'));
          requests.push_back(name);
          if (auto it = served.find(name); it != served.end())
            return platform::HttpFault{platform::HttpOutcome::Done, 200, it->second, ""};
          if (missing.count(name))
            return platform::HttpFault{platform::HttpOutcome::HttpError, 404, "not found", ""};
          return std::nullopt;
        });
  }
  void TearDown() override {
    platform::Http::Shared().SetFaultHook(nullptr);
    engine::AssetPackageDecoder::WaitIdle();
    if (store) store->DownLoadInit();
    platform::Reachability::Install(std::make_unique<platform::DesktopReachability>());
  }

  static fs::path PackageDir() { return fs::path(ASSETS_GENERATED_DIR) / "packages" / "android"; }
  static std::string Package(const std::string& name) { return ReadBytes(PackageDir() / name); }

  // The generator's list (or the named entries of it) as the store's map.
  AssetBundleHashDataList UseList(const std::vector<std::string>& names = {}) {
    auto list = AssetBundleHashDataList::Parse(ReadBytes(PackageDir() / "AssetVersion.json"));
    if (!names.empty()) {
      std::vector<AssetBundleHashData> kept;
      for (const auto& d : list->assetBundleHashDatas)
        for (const auto& n : names)
          if (d.assetBundleName == n) kept.push_back(d);
      list->assetBundleHashDatas = kept;
    }
    AssetBundleUtility::SetBundlDictionaries(*list);
    return *list;
  }
  // Serves the generator's package file of that name.
  void Serve(const std::string& name) { served[name] = Package(name); }
  // Puts a package file into the cache folder and registers it.
  void Cache(const std::string& name, const std::string& bytes) {
    fs::create_directories(AssetBundleUtility::CacheFolder());
    const std::string file = AssetBundleUtility::GetBundleNameToHash(name);
    std::ofstream(AssetBundleUtility::LocalStorageFilePath(file), std::ios::binary) << bytes;
    AssetBundleUtility::AddFileExists(file);
  }
  bool Registered(const std::string& name) { return AssetBundleUtility::IsFileExists(name); }
  bool OnDisk(const std::string& name) {
    return fs::exists(
        AssetBundleUtility::LocalStorageFilePath(AssetBundleUtility::GetBundleNameToHash(name)));
  }
  std::vector<std::string> PartFiles() {
    std::vector<std::string> parts;
    if (fs::exists(AssetBundleUtility::CacheFolder()))
      for (const auto& e : fs::directory_iterator(AssetBundleUtility::CacheFolder()))
        if (e.path().extension() == ".part") parts.push_back(e.path().filename().string());
    return parts;
  }
  int Requests(const std::string& name) {
    return static_cast<int>(std::count(requests.begin(), requests.end(), name));
  }
  int Count(const std::string& name) {
    auto it = store->downloadedAssetBundleDic.find(name);
    return it == store->downloadedAssetBundleDic.end() ? -1000 : it->second->referencedCount;
  }
  // Frames until a decoder answer has arrived and been handed out.
  void Settle(int frames = 3) {
    for (int i = 0; i < frames; ++i) {
      engine::AssetPackageDecoder::WaitIdle();
      this->frames.Step();
    }
  }

  platform_test::TempDir tmp;
  SilentServer silent;
  platform::RecordingReachability* reachability = nullptr;
  AssetBundleManager* store = nullptr;
  BundleManager* loader = nullptr;
  std::map<std::string, std::string> served;
  std::set<std::string> missing;
  std::vector<std::string> requests;
};

}  // namespace services_test

// The asset-package store working off a long queue: 300 packages of 64 KiB
// and 20 of 2 MiB from an in-process reference server over loopback HTTPS,
// frames stepped without waiting. Reports packages and megabytes per second,
// the frames used, the most downloads in flight (never above 32) and the main
// thread's time per frame while 32 run.

#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>

#include "data/master/MasterData.h"
#include "data/master/MstUrl.h"
#include "engine/app/App.h"
#include "engine/app/FrameDriver.h"
#include "foundation/JSONObject.h"
#include "foundation/Utility.h"
#include "platform/Http.h"
#include "services/assets/AssetBundleManager.h"
#include "services/assets/AssetBundleUtility.h"

#ifdef HAVE_REFSERVER
#include "Server.h"
#endif

namespace {

namespace fs = std::filesystem;

#ifdef HAVE_REFSERVER

std::string Sha256Hex(const std::string& bytes) {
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

// A served folder of `count` packages of `size` random bytes, the server, the
// HTTP client trusting it and a store on a headless app.
struct Setup {
  fs::path root;
  AssetBundleHashDataList list;
  std::unique_ptr<refserver::Server> server;
  std::unique_ptr<engine::App> app;
  std::unique_ptr<engine::FrameDriver> frames;
  AssetBundleManager* store = nullptr;

  Setup(int count, std::size_t size) {
    root = fs::temp_directory_path() /
           ("bench-assets-" + std::to_string(::getpid()) + "-" + std::to_string(count));
    fs::create_directories(root / "assets" / "android");
    std::mt19937_64 random(count);
    for (int i = 0; i < count; ++i) {
      std::string bytes(size, '\0');
      for (char& c : bytes)
        c = static_cast<char>(random());
      const std::string name = "pkg" + std::to_string(i);
      std::ofstream(root / "assets" / "android" / name, std::ios::binary) << bytes;
      list.assetBundleHashDatas.push_back(
          {name, Sha256Hex(bytes), static_cast<std::int64_t>(size), true});
    }
    list.time = "bench";
    refserver::ServerOptions o;
    o.assetsDir = (root / "assets").string();
    o.operatorFile = (root / "operator.json").string();
    o.seed = 1;
    server = std::make_unique<refserver::Server>(o);
    server->Start();
    platform::Http::Install(
        std::make_unique<platform::Http>(platform::HttpConfig{server->Operator().caFile}));
    mallowfen::Utility::SetPersistentDataPath((root / "data").string());
    MasterData::Instance()->mstUrlList->ParseJSON(
        mallowfen::JSONObject::Create(R"([{"urlType":100,"url":"https://127.0.0.1:)" +
                                      std::to_string(server->ApiPort()) + "/assets/\"}]"));
    app = std::make_unique<engine::App>(engine::AppOptions{});
    frames = std::make_unique<engine::FrameDriver>(*app);
    store = &AssetBundleManager::Ensure();
    AssetBundleUtility::Init();
  }
  ~Setup() {
    store->DownLoadInit();
    frames.reset();
    app.reset();
    platform::Http::Install(std::make_unique<platform::Http>());
    server.reset();
    std::error_code ec;
    fs::remove_all(root, ec);
  }
};

// `throttle`: bytes per second each file is sent at (0: as fast as it goes).
void Download(benchmark::State& state, int count, std::size_t size, int throttle = 0) {
  Setup s(count, size);
  std::size_t peak = 0;
  double frames = 0;
  double busyFrames = 0;
  double busySeconds = 0;
  bool failed = false;
  for (auto _ : state) {
    state.PauseTiming();
    s.store->DownLoadInit();
    std::error_code ec;
    fs::remove_all(AssetBundleUtility::CacheFolder(), ec);
    AssetBundleUtility::SetBundlDictionaries(s.list);
    for (const auto& d : s.list.assetBundleHashDatas) {
      if (throttle > 0) {
        refserver::FileFault slow{refserver::FileFault::Kind::Throttle};
        slow.bytesPerSecond = throttle;
        s.server->Script().QueueFileFault(d.assetBundleName, slow);
      }
      s.store->DownLoadAsync(d.assetBundleName, true);
    }
    state.ResumeTiming();
    while (s.store->GetDownLoadQueCount() > 0 || !s.store->downloading.empty()) {
      const bool full = s.store->downloading.size() == 32;
      const auto start = std::chrono::steady_clock::now();
      s.frames->Step();
      if (full) {
        busySeconds +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++busyFrames;
      }
      peak = std::max(peak, s.store->downloading.size());
      ++frames;
    }
    failed = failed || s.store->isDownLoadError ||
             static_cast<int>(AssetBundleUtility::fileExists.size()) != count;
  }
  if (failed) state.SkipWithError("a download failed");
  if (peak > 32) state.SkipWithError("more than 32 downloads in flight");
  const double runs = static_cast<double>(state.iterations());
  state.counters["packages_per_s"] = benchmark::Counter(runs * count, benchmark::Counter::kIsRate);
  state.counters["MB_per_s"] = benchmark::Counter(runs * count * static_cast<double>(size) / 1e6,
                                                  benchmark::Counter::kIsRate);
  state.counters["frames"] = frames / runs;
  state.counters["peak_in_flight"] = static_cast<double>(peak);
  state.counters["main_ms_per_frame_at_32"] = busyFrames > 0 ? 1000 * busySeconds / busyFrames : 0;
}

void BM_Download300x64KiB(benchmark::State& state) {
  Download(state, 300, 64 * 1024);
}
BENCHMARK(BM_Download300x64KiB)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Download20x2MiB(benchmark::State& state) {
  Download(state, 20, 2 * 1024 * 1024);
}
BENCHMARK(BM_Download20x2MiB)->Unit(benchmark::kMillisecond)->Iterations(3);

// Loopback finishes a package within a few frames, so the two above seldom
// fill the 32 slots; here every file takes about a second, which keeps 32
// running for most of the run and shows the main thread's share of a frame.
void BM_MainThreadWith32Running(benchmark::State& state) {
  Download(state, 96, 64 * 1024, 64 * 1024);
}
BENCHMARK(BM_MainThreadWith32Running)->Unit(benchmark::kMillisecond)->Iterations(1);

#else

void BM_AssetDownloadNeedsTheReferenceServer(benchmark::State& state) {
  for (auto _ : state) {
  }
  state.SkipWithError("the reference server library is not built");
}
BENCHMARK(BM_AssetDownloadNeedsTheReferenceServer);

#endif

}  // namespace

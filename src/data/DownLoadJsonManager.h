#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/Singleton.h"
#include "foundation/JSONObject.h"
#include "platform/Http.h"
#include "platform/Secret.h"

class MasterDataBase;

// Collects a downloaded body in memory.
class JsonFileDownloadHandler {
 public:
  static constexpr std::size_t kPreallocated = 262144;

  JsonFileDownloadHandler() { ms.reserve(kPreallocated); }

  // Appends the first `length` bytes.
  bool ReceiveData(const char* bytes, std::size_t length);
  // Everything received, as UTF-8 text.
  std::string GetText() const { return ms; }
  void CompleteContent() { closed = true; }
  void ReceiveContentLengthHeader(std::uint64_t length);
  void FailedFinish() { closed = true; }

 private:
  std::string ms;
  bool closed = false;
};

// A second road for master tables: downloads one encrypted file per table
// from a list of addresses, decrypts and parses each off the main thread,
// fills the store's table of the same name and marks it for saving. The
// caller saves the store after a run that reports isSave.
//
// A master file is named like its table plus ".vkx" (the store-product table
// may come as "mstBillingProductList_ANDROID.vkx"); its body is Base64 of the
// table's JSON array, encrypted as the API bodies are.
class DownLoadJsonManager : public engine::Singleton<DownLoadJsonManager> {
 public:
  using OnDownLoadFinish = std::function<void(bool isSave, bool isError)>;

  // Seconds a file may take before the run gives up on it.
  static constexpr float kTimeOutSeconds = 60.0f;

  struct JsonDownLoad {
    std::unique_ptr<platform::HttpRequest> request;
    std::shared_ptr<JsonFileDownloadHandler> handler;
    float downLoadingTime = 0.0f;  // the app's running time when it was sent
    bool IsTimeOut() const;
  };

  bool enableDownLoad = false;
  bool isSave = false;
  std::optional<std::vector<std::string>> mstLists;  // none until SetMasterList
  // Running downloads by table name, in the order they were started.
  std::vector<std::pair<std::string, JsonDownLoad>> downloadMasters;
  std::vector<std::string> setMstLists;
  OnDownLoadFinish onDownLoadFinish;

  // The pass phrase of the files: the API pass phrase of the installed
  // operator configuration, read when a file is handed to the worker.
  static platform::Secret passKey();
  // Takes the addresses of {"masterUrlList":[{"url":...}, ...]}, skipping
  // empty ones. False when the reading failed.
  bool SetMasterList(const mallowfen::JSONObjectPtr& json);
  // Starts a run over the addresses set last.
  void DownLoadMaster(OnDownLoadFinish onDownLoadFinish);
  // Parses one downloaded file into the store (worker, then main thread).
  void SetMaster(const std::string& mstName, std::string data);
  void DownLoadNetWorkError(const std::string& key, platform::HttpRequest& request);
  void DownLoadRemoveKey(const std::string& key);

  // The table name a master-file address stands for: the last path segment
  // without ".vkx" (and without "_ANDROID" for the store-product table).
  static std::string TableNameOf(const std::string& url);

  // Seams: the HTTP client (default platform::Http::Shared()), whether the
  // device has a network (default platform::Reachability::Shared()) and the
  // store (default MasterData::Instance()).
  void SetHttp(platform::Http* http) { http_ = http; }
  void SetReachability(std::function<bool()> reachable) { reachable_ = std::move(reachable); }
  void SetStore(MasterDataBase* store) { store_ = store; }

  void Update() override;

 protected:
  // Makes sure the shared HTTP client is polled every frame (HttpPoller).
  void Awake() override;

 private:
  JsonDownLoad* Find(const std::string& key);
  void Finish(bool saved, bool error);
  platform::Http& Http();
  MasterDataBase& Store();

  platform::Http* http_ = nullptr;
  std::function<bool()> reachable_;
  MasterDataBase* store_ = nullptr;
};

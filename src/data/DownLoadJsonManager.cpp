/*
 * Runs a batch of master-file downloads and reports its end through one stored callback.
 * SetMasterList keeps the addresses, DownLoadMaster opens one streamed request per table name, and
 * Update looks at the requests on every frame. A finished body goes to SetMaster, which decrypts
 * and reads it on the worker pool and fills the table back on the main thread. A table is thus
 * first in downloadMasters and then in setMstLists, and a run without errors is over when both are
 * empty. SetMasterList has to come before DownLoadMaster.
 */
#include "data/DownLoadJsonManager.h"

#include <algorithm>
#include <exception>
#include <string_view>

#include "data/HttpPoller.h"
#include "data/master/MasterData.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Time.h"
#include "engine/scene/WorkerPool.h"
#include "foundation/Debug.h"
#include "foundation/Utility.h"
#include "platform/OperatorConfig.h"
#include "platform/Reachability.h"

using mallowfen::JSONObject;
using mallowfen::JSONObjectPtr;

// Once CompleteContent or FailedFinish has closed the handler, late bytes are refused with false
// and the text stays as it was.
bool JsonFileDownloadHandler::ReceiveData(const char* bytes, std::size_t length) {
  if (closed) return false;
  ms.append(bytes, length);
  return true;
}

void JsonFileDownloadHandler::ReceiveContentLengthHeader(std::uint64_t length) {
  // Grow once for an announced body larger than the preallocated buffer.
  if (length > ms.capacity() && length < (std::uint64_t{1} << 30))
    ms.reserve(static_cast<std::size_t>(length));
}

// The limit itself counts as too late: a file sent at 12.5 times out from 72.5 on. Update asks
// this after its IsDone tests, so a body that is already complete is still taken.
bool DownLoadJsonManager::JsonDownLoad::IsTimeOut() const {
  return engine::Time::unscaledTime() - downLoadingTime >= kTimeOutSeconds;
}

platform::Secret DownLoadJsonManager::passKey() {
  return platform::OperatorConfig::Read(&platform::OperatorConfig::apiPassPhrase);
}

platform::Http& DownLoadJsonManager::Http() {
  return http_ ? *http_ : platform::Http::Shared();
}

MasterDataBase& DownLoadJsonManager::Store() {
  return store_ ? *store_ : *MasterData::Instance();
}

bool DownLoadJsonManager::SetMasterList(const JSONObjectPtr& json) {
  // The list is replaced before anything is read, so a null reply or one without addresses leaves
  // an empty list rather than none. After an exception, the addresses read up to that point
  // remain.
  mstLists = std::vector<std::string>();
  try {
    if (!json || !json->HasField("masterUrlList")) return true;
    JSONObjectPtr list = json->GetField("masterUrlList");
    if (!list || list->Count() < 1) return true;
    for (const auto& element : *list) {
      if (!element) continue;
      std::string url = element->GetString("url", std::string()).value_or(std::string());
      if (!url.empty()) mstLists->push_back(std::move(url));
    }
    return true;
  } catch (const std::exception& e) {
    Debug::LogWarning("data: DownLoadJsonManager::SetMasterList cannot read its text: ", e.what());
    return false;
  }
}

std::string DownLoadJsonManager::TableNameOf(const std::string& url) {
  std::string_view path = url;
  // The query goes first, since a slash inside it would otherwise pass for the last path
  // separator: "dir/a.vkx?p=x/y" must give "a", not "y".
  if (auto cut = path.find_first_of("?#"); cut != std::string_view::npos)
    path = path.substr(0, cut);
  if (auto slash = path.rfind('/'); slash != std::string_view::npos) path.remove_prefix(slash + 1);
  std::string file(path);
  if (file == "mstBillingProductList_ANDROID.vkx") file = "mstBillingProductList.vkx";
  if (file.ends_with(".vkx")) file.resize(file.size() - 4);
  return file;
}

// Without a list, the callback is called at once with (false, false). With an empty list, the same
// answer comes from the next Update instead.
void DownLoadJsonManager::DownLoadMaster(OnDownLoadFinish callback) {
  onDownLoadFinish = std::move(callback);
  isSave = false;
  if (!mstLists) {
    if (onDownLoadFinish) onDownLoadFinish(false, false);
    return;
  }
  // Entries left from an earlier run are dropped here together with their requests, so two runs
  // never share the lists.
  downloadMasters.clear();
  setMstLists.clear();
  for (const auto& url : *mstLists) {
    std::string name = TableNameOf(url);
    if (Find(name)) continue;  // a second address of the same table
    // The entry and the request's data callback share the handler, so it stays alive for whichever
    // of them lasts longer.
    auto handler = std::make_shared<JsonFileDownloadHandler>();
    platform::HttpOptions options;
    options.timeout = std::chrono::seconds(static_cast<int>(kTimeOutSeconds));
    auto request = Http().GetStreamed(
        url,
        [handler](const char* data, std::size_t size) { return handler->ReceiveData(data, size); },
        options);
    downloadMasters.emplace_back(
        std::move(name),
        JsonDownLoad{std::move(request), std::move(handler), engine::Time::unscaledTime()});
  }
  // The list is emptied but still present. A second call without a new SetMasterList runs over
  // nothing and ends with (false, false).
  mstLists->clear();
  enableDownLoad = true;
}

// The pointer is good only until downloadMasters next grows or shrinks, as its entries lie in a
// vector.
DownLoadJsonManager::JsonDownLoad* DownLoadJsonManager::Find(const std::string& key) {
  for (auto& [name, download] : downloadMasters)
    if (name == key) return &download;
  return nullptr;
}

void DownLoadJsonManager::Finish(bool saved, bool error) {
  if (onDownLoadFinish) onDownLoadFinish(saved, error);
}

void DownLoadJsonManager::Awake() {
  HttpPoller::Ensure();
}

void DownLoadJsonManager::Update() {
  if (!enableDownLoad) return;

  // Both lists count: a table whose download is over may still be with the worker. The flag is
  // lowered before Finish because the callback may call DownLoadMaster, which raises it again for
  // the next run.
  if (downloadMasters.empty() && setMstLists.empty()) {
    enableDownLoad = false;
    Finish(isSave, false);
    return;
  }

  const bool reachable = reachable_ ? reachable_() : platform::Reachability::Shared().IsReachable();
  if (!reachable) {
    // The names are collected first, since DownLoadRemoveKey erases from the vector this loop
    // walks. However many downloads are cut off, the caller gets a single (false, true).
    std::vector<std::string> keys;
    for (auto& [name, download] : downloadMasters) {
      if (download.request) DownLoadNetWorkError(name, *download.request);
      keys.push_back(name);
    }
    for (const auto& key : keys)
      DownLoadRemoveKey(key);
    enableDownLoad = false;
    Finish(false, true);
    return;
  }

  std::vector<std::string> removals;
  std::vector<std::pair<std::string, std::string>> finished;
  int failures = 0;  // each failed or timed-out download reports once
  for (auto& [name, download] : downloadMasters) {
    if (std::find(setMstLists.begin(), setMstLists.end(), name) != setMstLists.end()) continue;
    platform::HttpRequest* request = download.request.get();
    if (!request) continue;
    // A failed request stops the run: with the flag down, later frames return at the top of
    // Update. Bodies collected earlier in this pass are still handed to SetMaster below.
    if (request->IsDone() && request->Outcome() != platform::HttpOutcome::Done) {
      DownLoadNetWorkError(name, *request);
      removals.push_back(name);
      enableDownLoad = false;
      ++failures;
      break;  // no further download is looked at in this frame
    }
    if (request->IsDone()) {
      download.handler->CompleteContent();
      finished.emplace_back(name, download.handler->GetText());
      isSave = true;
      removals.push_back(name);
      continue;
    }
    // Unlike a failure, a timeout does not leave the loop, so several can be counted in one frame.
    if (download.IsTimeOut()) {
      removals.push_back(name);
      enableDownLoad = false;
      ++failures;
    }
  }
  // Handing over and removing wait until the loop is done, because erasing from downloadMasters
  // inside it would break the iteration.
  for (auto& [name, text] : finished)
    SetMaster(name, std::move(text));
  for (const auto& key : removals)
    DownLoadRemoveKey(key);
  // Called last: a callback may start the next run.
  const OnDownLoadFinish callback = onDownLoadFinish;
  // The copy is called, not the member: DownLoadMaster replaces onDownLoadFinish, which would
  // destroy the function while it is still running.
  for (int i = 0; i < failures; ++i)
    if (callback) callback(false, true);
}

void DownLoadJsonManager::SetMaster(const std::string& mstName, std::string data) {
  // The name is entered before the job starts, so that Update does not take the run for finished
  // between the removal of the download and the end of the parsing.
  setMstLists.push_back(mstName);
  engine::Ref<DownLoadJsonManager> self(this);
  std::function<JSONObjectPtr()> work = [data = std::move(data),
                                         pass = passKey()]() -> JSONObjectPtr {
    // Decrypting and reading the JSON text happen here; the records are made
    // on the main thread, which alone touches the store's tables.
    try {
      auto text = mallowfen::Utility::Decrypt(data, pass.Reveal());
      if (!text) return nullptr;
      return JSONObject::Create(*text, -2, false, false);
    } catch (const std::exception& e) {
      Debug::LogWarning("data: DownLoadJsonManager::SetMaster cannot read its text: ", e.what());
      return nullptr;
    }
  };
  std::function<void(JSONObjectPtr)> done = [self, mstName](JSONObjectPtr json) {
    // The manager may be gone by the time the worker is done, so the reference is tested before
    // any member is used.
    if (!self) return;
    MasterDataBase& store = self->Store();
    if (json) {
      if (auto table = store.Get(mstName)) table->ParseJSON(json);
    }
    store.AddSaveMstList(mstName);
    auto& pending = self->setMstLists;
    // The name leaves the list even when the text could not be read; otherwise Update would wait
    // for it forever. After a new run has cleared the list, there may be nothing to erase.
    if (auto it = std::find(pending.begin(), pending.end(), mstName); it != pending.end())
      pending.erase(it);
  };
  engine::WorkerPool::Shared().Run(std::move(work), std::move(done));
}

// Stops the exchange and closes its handler but leaves the entry in place; the caller removes it
// with DownLoadRemoveKey once its loop is over.
void DownLoadJsonManager::DownLoadNetWorkError(const std::string& key,
                                               platform::HttpRequest& request) {
  request.Abort();
  if (auto* download = Find(key); download && download->handler) download->handler->FailedFinish();
}

void DownLoadJsonManager::DownLoadRemoveKey(const std::string& key) {
  auto it = std::find_if(downloadMasters.begin(), downloadMasters.end(),
                         [&](const auto& entry) { return entry.first == key; });
  if (it != downloadMasters.end()) downloadMasters.erase(it);  // disposes of the request
}

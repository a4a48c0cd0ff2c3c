#include "app/DownLoadBundleManager.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <system_error>
#include <utility>

#include "data/ConstLanguage.h"
#include "data/GameData.h"
#include "data/model/userData.h"
#include "data/model/userIdolCard.h"
#include "engine/canvas/Image.h"
#include "engine/scene/Time.h"
#include "engine/text/Text.h"
#include "foundation/CorviThreadQueue.h"
#include "foundation/TextFormat.h"
#include "foundation/Utility.h"
#include "platform/Http.h"
#include "services/assets/AssetBundleManager.h"
#include "services/assets/AssetBundleUtility.h"
#include "services/audio/AudioManager.h"
#include "services/image/ImageLoder.h"
#include "ui/Indicator.h"
#include "ui/MenuPopup.h"

using mallowfen::Utility;

namespace {

namespace fs = std::filesystem;

// The plain files directly in the cache folder, by file name. Links and
// folders are never followed, listed or deleted.
std::vector<std::string> CacheFiles() {
  std::vector<std::string> names;
  std::error_code ec;
  const fs::path folder = AssetBundleUtility::CacheFolder();
  if (!fs::is_directory(fs::symlink_status(folder, ec))) return names;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code sec;
    if (!fs::is_regular_file(it->symlink_status(sec))) continue;
    names.push_back(it->path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

void DeleteCacheFile(const std::string& name) {
  std::error_code ec;
  fs::remove(fs::path(AssetBundleUtility::CacheFolder()) / name, ec);
}

bool HasListedSize(const std::string& name, std::int64_t size) {
  std::error_code ec;
  const auto onDisk = fs::file_size(fs::path(AssetBundleUtility::CacheFolder()) / name, ec);
  return !ec && static_cast<std::int64_t>(onDisk) == size;
}

}  // namespace

void DownLoadBundleManager::Awake() {
  if (engine::Image* gauge = guageDownloadProgress.get()) gauge->SetFillAmount(0);
}

void DownLoadBundleManager::DownLoadAssetBundle(OnDownLoaded callback) {
  StopAllRoutines();
  ++generation_;
  InitDownLoad();
  onDownLoaded = std::move(callback);
  StartRoutine(AssetVerssionDownLoad());
}

void DownLoadBundleManager::ClearCache() {
  AssetBundleManager::Ensure().DownLoadInit();
}

void DownLoadBundleManager::UnloadAllAssetBundle(bool isForceUnload) {
  AssetBundleManager& store = AssetBundleManager::Ensure();
  std::vector<std::string> names;
  for (const auto& [name, record] : store.downloadedAssetBundleDic)
    names.push_back(name);
  for (const std::string& name : names)
    store.UnloadAssetBundle(name, isForceUnload);
}

std::string DownLoadBundleManager::ProgressText(float progress) {
  // A hair below the next whole number stays in it, so float noise of an
  // exact percentage does not raise it.
  double value = std::ceil(static_cast<double>(progress) - 1e-4);
  value = std::clamp(value, 0.0, 100.0);
  return mallowfen::Format(ConstLanguage::downloadProgress, static_cast<int>(value));
}

void DownLoadBundleManager::UpdateProgress(float progress) {
  if (engine::Image* gauge = guageDownloadProgress.get())
    gauge->SetFillAmount(std::clamp(progress / 100.0f, 0.0f, 1.0f));
  if (engine::Text* text = textDownloadProgress.get()) text->text = ProgressText(progress);
}

void DownLoadBundleManager::InitDownLoad() {
  UpdateProgress(0);
  AssetBundleManager::Ensure().DownLoadInit();
  downLoadCount = 0;
  lstDownLoadFiles.clear();
  offeredSize_ = 0;
  if (ImageLoder* images = ImageLoder::Instance()) images->UnloadChache();
  if (AudioManager* audio = AudioManager::Instance()) audio->UnoadMemberVoice();
  Utility::ClrateDirectory(Utility::PersistentDataPath() + "/" + AssetBundleUtility::kFolder);
}

engine::Routine DownLoadBundleManager::AssetVerssionDownLoad() {
  auto idle = engine::WaitUntil{[] { return !CorviThreadQueue::Instance().ExistQueueEvent(); }};
  co_await idle;

  std::string url = AssetBundleUtility::DownLoadURL(AssetBundleUtility::kVersionFile);
  Utility::UrlAddTimeStamp(url);
  platform::HttpOptions options;
  options.maxBodyBytes = kMaxVersionBytes;
  std::unique_ptr<platform::HttpRequest> request =
      platform::Http::Shared().Get(std::move(url), options);
  // A list that stops arriving for a minute of frame clock has failed.
  float lastByte = engine::Time::unscaledTime();
  std::uint64_t received = 0;
  bool stalled = false;
  auto answered = engine::WaitUntil{[&] {
    if (request->IsDone()) return true;
    if (request->BytesReceived() != received) {
      received = request->BytesReceived();
      lastByte = engine::Time::unscaledTime();
    }
    if (engine::Time::unscaledTime() - lastByte >= kVersionStallSeconds) stalled = true;
    return stalled;
  }};
  co_await answered;

  const bool ok = !stalled && request->Outcome() == platform::HttpOutcome::Done;
  std::string text = ok ? request->Body() : std::string();
  request.reset();  // disposed in both cases
  if (!ok) {
    ShowDownLoadFailureMassage();
    co_return;
  }
  SetNewVerssionData(text);
}

void DownLoadBundleManager::SetNewVerssionData(const std::string& text) {
  std::optional<AssetBundleHashDataList> list;
  if (!text.empty()) list = AssetBundleHashDataList::Parse(text);
  if (!list) {
    // Nothing of the cache or the stored list is touched.
    ShowDownLoadFailureMassage();
    return;
  }
  hashDataList = std::move(*list);
  AssetBundleUtility::SetBundlDictionaries(hashDataList);
  DiffVerssionFiles();
}

void DownLoadBundleManager::DiffVerssionFiles() {
  // The work copy: one entry per name, the first of a repeated name.
  std::vector<AssetBundleHashData> copy;
  {
    std::set<std::string> seen;
    for (const auto& d : hashDataList.assetBundleHashDatas)
      if (seen.insert(d.assetBundleName).second) copy.push_back(d);
  }
  std::vector<std::string> registered;

  // A stored list that does not decrypt or parse, or has no "time", counts
  // as absent.
  std::optional<AssetBundleHashDataList> stored;
  if (AssetBundleUtility::IsExistsLocalVersionFile())
    stored = AssetBundleUtility::LoadLocalVersionList();

  const std::vector<std::string> files = CacheFiles();
  // Left-over part files of an interrupted download are never valid; those
  // of a download running now (one a screen asked for meanwhile) stay.
  std::set<std::string> running;
  if (AssetBundleManager* store = AssetBundleManager::Instance())
    for (const auto& [name, record] : store->downloading)
      if (record.handler) running.insert(fs::path(record.handler->PartPath()).filename().string());
  for (const std::string& name : files)
    if (name.ends_with(".part") && !running.count(name)) DeleteCacheFile(name);

  if (stored && stored->time == hashDataList.time) {
    // The same list: nothing is fetched in advance; a cached file counts
    // only when the list names it by hash and it has the listed size.
    std::map<std::string, std::int64_t> listed;
    for (const auto& d : copy)
      listed.emplace(d.assetBundleHash, d.assetBundleSize);
    for (const std::string& name : files) {
      auto it = listed.find(name);
      if (it != listed.end() && HasListedSize(name, it->second)) registered.push_back(name);
    }
    copy.clear();
  } else if (stored) {
    for (const std::string& name : files) {
      if (name.ends_with(".part") || name == AssetBundleUtility::kVersionFile) continue;
      auto it = std::find_if(copy.begin(), copy.end(), [&](const AssetBundleHashData& d) {
        return d.assetBundleHash == name;
      });
      if (it != copy.end() && HasListedSize(name, it->assetBundleSize)) {
        registered.push_back(name);
        copy.erase(it);
      } else {
        DeleteCacheFile(name);
      }
    }
  }
  if (!registered.empty()) AssetBundleUtility::AddFileExists(registered);

  lstDownLoadFiles.clear();
  std::int64_t size = 0;
  for (const auto& d : copy) {
    if (!d.download) continue;
    lstDownLoadFiles.push_back(d.assetBundleName);
    size += d.assetBundleSize;
  }
  offeredSize_ = size;
  DownLoadSelectAssetBundles(size);
}

void DownLoadBundleManager::DownLoadSelectAssetBundles(std::int64_t size) {
  if (lstDownLoadFiles.empty()) {
    GameData::Instance().enableDownloadBundle = true;  // not saved here
    StartRoutine(DownLoading());
    return;
  }
  Indicator::Hide();
  MenuPopup::ShowDialogDownLoadComf(
      size, [self = engine::Ref<DownLoadBundleManager>(this), generation = generation_](bool yes) {
        DownLoadBundleManager* me = self.get();
        if (!me || me->generation_ != generation) return;
        me->OnDownLoadAnswer(yes);
      });
}

void DownLoadBundleManager::OnDownLoadAnswer(bool yes) {
  GameData& data = GameData::Instance();
  data.enableDownloadBundle = yes;
  data.Save();
  if (!yes) {
    // The stored list stays, so the next start asks again.
    Finish(true);
    return;
  }
  Indicator::Show(0);
  AssetBundleManager& store = AssetBundleManager::Ensure();
  for (const std::string& name : lstDownLoadFiles) {
    store.DownLoadAsync(name, true);
    ++downLoadCount;
  }
  StartRoutine(DownLoading());
}

void DownLoadBundleManager::LoadPlayerMemberVoice() {
  const std::shared_ptr<userData>& user = GameData::Instance()._userData;
  if (!user) return;
  int member = user->memberId;
  if (user->oshiIdolCardHome && user->oshiIdolCardHome->memberId > 0)
    member = user->oshiIdolCardHome->memberId;
  if (member <= 0) return;
  if (AudioManager* audio = AudioManager::Instance()) audio->LoadMemberVoice(member);
}

engine::Routine DownLoadBundleManager::DownLoading() {
  AssetBundleManager& store = AssetBundleManager::Ensure();
  auto busy = [&store] { return store.GetDownLoadQueCount() > 0 && !store.isDownLoadError; };
  while (busy()) {
    const int queued = store.GetDownLoadQueCount();
    // Whole numbers first, so an exact percentage stays exact.
    const double progress =
        downLoadCount > 0 ? static_cast<double>(downLoadCount - queued) * 100.0 / downLoadCount
                          : 0.0;
    UpdateProgress(static_cast<float>(std::max(0.0, progress)));
    co_await engine::NextFrame{};
  }
  if (store.isDownLoadError) {
    ShowDownLoadFailureMassage();
    co_return;
  }
  UpdateProgress(100);
  co_await engine::Wait{0.5f};
  if (engine::Text* text = textDownloadProgress.get()) text->text = kCheckingText;
  auto written = engine::WaitUntil{[this] { return CheckWriteFiles(); }};
  co_await written;
  if (store.isDownLoadError) {
    ShowDownLoadFailureMassage();
    co_return;
  }
  // Stored only now that every package of it is in place: a download cut
  // short leaves the earlier list, and the next start offers the rest.
  Utility::DeleteFile(AssetBundleUtility::LocalStorageFilePath(AssetBundleUtility::kVersionFile));
  AssetBundleUtility::SaveLocalVersionList(hashDataList);
  // The member's voices load only now, beside what follows: they are no
  // package of this update, and one that is missing or fails (a member with
  // no voice package, one fetched on demand) must not fail it.
  LoadPlayerMemberVoice();
  Finish(true);
}

bool DownLoadBundleManager::CheckWriteFiles() {
  AssetBundleManager* store = AssetBundleManager::Instance();
  if (!store) return true;
  const std::vector<std::string> names = lstDownLoadFiles;
  for (const std::string& name : names) {
    if (store->isDownLoadError) return true;
    if (!AssetBundleUtility::IsFileExists(name)) return false;
    std::erase(lstDownLoadFiles, name);
  }
  return true;
}

void DownLoadBundleManager::ShowDownLoadFailureMassage() {
  Indicator::Hide();
  MenuPopup::ShowDialogOK(
      kFailureTitle, kFailureText,
      [self = engine::Ref<DownLoadBundleManager>(this), generation = generation_] {
        DownLoadBundleManager* me = self.get();
        if (!me || me->generation_ != generation) return;
        me->Finish(false);
      },
      false);
}

void DownLoadBundleManager::Finish(bool isDownLoaded) {
  OnDownLoaded callback = onDownLoaded;
  if (callback) callback(isDownLoaded);
}

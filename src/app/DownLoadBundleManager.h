#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"
#include "services/assets/AssetBundleHashDataList.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

// The start-up update of the asset packages, a component of the title: it
// fetches the server's "AssetVersion.json", compares it with the copy stored
// in the cache folder (stale package files and left-over ".part" files are
// deleted, valid ones registered), asks the player before fetching what is
// missing, downloads it with a progress gauge and only then stores the new
// list; the favourite member's voices load after it. The caller hears once:
// true when the update finished or the player declined it, false after a
// failure once the player closed its dialog.
class DownLoadBundleManager : public engine::Component {
 public:
  using OnDownLoaded = std::function<void(bool isDownLoaded)>;

  // The version GET: no new byte for this long (frame clock) is a failure,
  // and so is a body over the cap.
  static constexpr float kVersionStallSeconds = 60.0f;
  static constexpr std::uint64_t kMaxVersionBytes = 8ull << 20;

  static constexpr const char* kFailureTitle = "ダウンロード";
  static constexpr const char* kFailureText =
      "ダウンロードに失敗しました。\n通信が安定している場所で\n再度試してください。";
  static constexpr const char* kCheckingText = "データを更新しています。";

  const std::string assetVerssionFile = "AssetVersion.json";
  engine::Ref<engine::Text> textDownloadProgress;
  engine::Ref<engine::Image> guageDownloadProgress;
  int downLoadCount = 0;
  AssetBundleHashDataList hashDataList;
  std::vector<std::string> lstDownLoadFiles;
  OnDownLoaded onDownLoaded;

  // Runs the whole update and finally calls `onDownLoaded` once. A new
  // call while one runs starts over.
  void DownLoadAssetBundle(OnDownLoaded onDownLoaded);
  // Resets the package store (before the title deletes the cache folder).
  static void ClearCache();
  // Releases every loaded package once.
  static void UnloadAllAssetBundle(bool isForceUnload);
  // Progress in percent: the gauge's fill and the progress line.
  void UpdateProgress(float progress);
  // "ダウンロード中... N%" with N the percentage raised to the next whole
  // number.
  static std::string ProgressText(float progress);
  // True when every package of this update is registered, or when the
  // store has failed (the caller then looks at its error flag).
  bool CheckWriteFiles();

  // What the last comparison offered, summed in bytes.
  std::int64_t offeredSize() const { return offeredSize_; }

 protected:
  void Awake() override;

 private:
  void InitDownLoad();
  engine::Routine AssetVerssionDownLoad();
  void SetNewVerssionData(const std::string& text);
  void DiffVerssionFiles();
  void DownLoadSelectAssetBundles(std::int64_t size);
  void OnDownLoadAnswer(bool yes);
  engine::Routine DownLoading();
  void LoadPlayerMemberVoice();
  void ShowDownLoadFailureMassage();
  void Finish(bool isDownLoaded);

  std::int64_t offeredSize_ = 0;
  // Bumped by every start, so an answer of an earlier start does nothing.
  int generation_ = 0;
};

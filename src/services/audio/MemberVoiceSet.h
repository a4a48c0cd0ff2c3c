#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "services/assets/DownloadedAssetBundle.h"

namespace engine {
class AssetPackage;
class Component;
}  // namespace engine

// One member's voice lines by voice id, loaded from the member's voice
// packages ("voice_vlt_004_o": out of the match, "_i": in the match, "_ex":
// extra match lines) and played on the voice volume. Also the one-off load of
// a single line of any member. Main thread only.
//
// When a package arrives, its lines are decoded on a worker and enter the
// table together in one main-thread step, after which `loadingCount` falls.
// Answers that come after Unload (or the set's destruction) touch nothing: a
// package that arrives then is given back to the loader at once.
class MemberVoiceSet {
 public:
  enum VoiceType { outGame = 0, inGame = 1, inGameExtra = 2 };

  using Clip = std::shared_ptr<engine::AudioClip>;
  // The loaded package, or none.
  using OnBundleLoaded = std::function<void(DownloadedAssetBundlePtr)>;
  // The line, or none, and the name of the package it came from.
  using OnClipLoaded = std::function<void(Clip clip, const std::string& bundleName)>;

  // {0}: member id with at least three digits, zero-filled; {1}: voice id in
  // plain decimal.
  static constexpr const char* voiceFileFormat = "vlt_{0}_{1}";
  // {0}: member id as above; {1}: the package suffix of the voice type.
  static constexpr const char* bundleNameFormat = "voice_vlt_{0}_{1}";
  static constexpr const char* voiceFolderFormat = "Voice/voice_vlt_{0}/";
  static const std::array<const char*, 3> voiceFileTypes;
  static const std::vector<int> outGameVoiceIds;      // 39 ids
  static const std::vector<int> inGameVoiceIds;       // 1 id
  static const std::vector<int> inGameExtraVoiceIds;  // 46 ids

  explicit MemberVoiceSet(int memberId);
  // Releases what Unload releases, when that has not happened yet.
  ~MemberVoiceSet();
  MemberVoiceSet(const MemberVoiceSet&) = delete;
  MemberVoiceSet& operator=(const MemberVoiceSet&) = delete;

  int memberId() const { return memberId_; }
  // Package loads started and not yet entered into the table.
  int loadingCount() const { return loadingCount_; }
  const std::vector<std::string>& loadBundles() const { return loadBundles_; }

  void LoadClip_Out();
  void LoadClip_In();
  void LoadClip_InEx();

  // Stops the last line; plays the id's line once at the voice volume and
  // returns it (none when the id has no clip, which still silences the last).
  Clip Play(int voiceId);
  void Stop();
  bool IsPlaying() const;
  // The table holds the id: its package arrived, with or without the line.
  bool IsClip(int voiceId) const;
  Clip GetClip(int voiceId) const;
  // Forgets every line and releases every package this set loaded. A line
  // that is playing plays on: its channel shares the clip.
  void Unload();

  // The package of the type for the callback; none when the loader has none.
  // The callee holds one package reference (released with Unload(name)).
  static void LoadMemberVoiceBundle(int memberId, VoiceType type, OnBundleLoaded onBundleLoaded);
  // One line of the member's package of the type. The callback is never
  // called when the package cannot be had; otherwise the callee holds one
  // package reference. With an owner, an answer after the owner is gone is
  // dropped and the reference released.
  static void LoadMemberVoiceClip(int memberId, int voiceId, VoiceType type,
                                  OnClipLoaded onClipLoaded, engine::Component* owner = nullptr);
  // Releases one reference to the package; "" does nothing.
  static void Unload(const std::string& bundleName);
  // The line from a package already loaded; none for no package or no line.
  static Clip LoadVoiceFromAssetBundle(const std::shared_ptr<engine::AssetPackage>& package,
                                       int memberId, int no);
  // The line from the built-in resources, at voiceFolderFormat + voiceFileFormat.
  static Clip LoadVoiceFromResources(int memberId, int no);

  // "004", "1234".
  static std::string MemberText(int memberId);
  static std::string BundleName(int memberId, VoiceType type);
  static std::string VoiceName(int memberId, int voiceId);

 private:
  void LoadClip(VoiceType type, const std::vector<int>& ids);

  int memberId_;
  int loadingCount_ = 0;
  std::map<int, Clip> clips_;
  std::vector<std::string> loadBundles_;
  Clip lastClip_;
  // Answers hold a weak copy; Unload drops it, so late answers see a
  // released set.
  std::shared_ptr<int> token_ = std::make_shared<int>(0);
};

#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioChannel.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/scene/Singleton.h"
#include "services/audio/AudioBgmInfo.h"
#include "services/audio/AudioClipInfo.h"
#include "services/audio/MemberVoiceSet.h"
#include "services/audio/SoundClip.h"

// The one sound service (`AudioManager::Instance()`): music with an optional
// introduction that hands over to its loop on the exact sample, effects,
// jingles and voices on one pool of at most `MaxSEChannel` channels, the
// three user volumes and the favourite member's voice set. A long-lived
// component made at start-up; it owns the mixer.
//
// The tables (tunes, effects, jingles, the three common button sounds) come
// from the built-in resources' "sound/sound_tables", their clips loaded once
// when the service is made. Tests may replace the lists and call Init again.
//
// Main thread only.
class AudioManager : public engine::Singleton<AudioManager> {
 public:
  using Clip = std::shared_ptr<engine::AudioClip>;

  // Where the mix goes. Device: SDL's output device (the dummy driver when
  // headless). Frames: no device; each frame renders and discards what the
  // frame's time covers, so sounds end on the frame clock (headless runs and
  // screen tests). Offline: nothing renders unless someone calls
  // mixer().Render (the mixing tests). Read when the service is made.
  enum class Output { Device, Frames, Offline };
  static void SetOutput(Output output);
  static Output output();

  // Mixer groups of the two music channels and of the pool.
  static constexpr int kMusicGroup = 1;
  static constexpr int kPoolGroup = 2;

  float BGMVolume = 0.8f;
  float SEVolume = 0.8f;
  float VoiceVolume = 0.8f;
  int MaxSEChannel = 10;
  SoundClip seButton;
  SoundClip seCancel;
  SoundClip seError;
  std::vector<AudioBgmInfoPtr> bgmList;
  std::vector<AudioClipInfoPtr> clipsJINGLE;
  std::vector<AudioClipInfoPtr> clipsSE;
  AudioBgmInfoPtr currentBGM;
  Clip playingJingle;
  engine::AudioChannel* bgmSource = nullptr;   // the loop
  engine::AudioChannel* bgmSource2 = nullptr;  // the introduction
  std::vector<engine::AudioChannel*> seSources;
  std::string currentBGMName;
  std::unique_ptr<MemberVoiceSet> memberVoiceSet;
  std::map<std::string, AudioBgmInfoPtr> dictBGM;
  std::map<std::string, AudioClipInfoPtr> dictJINGLE;
  std::map<std::string, AudioClipInfoPtr> dictSE;

  engine::AudioMixer& mixer() { return *mixer_; }

  // Channels, the volumes from the stored options and the lookup tables from
  // the lists (first row of a name wins, whatever its letter case).
  void Init();

  // --- music
  void PlayBGM(const std::string& bgmName, bool enableIntro);
  void PlayBGM(const AudioBgmInfoPtr& info, bool enableIntro);
  void StopBGM();
  void PauseBGM(bool b);
  // Restarts the current tune (a table row or a row of the caller's) from
  // its introduction; nothing without a current tune. A jingle that still
  // plays keeps the restarted music muted.
  void ResetBGM();
  void SetBGMTime(float time);
  void muteBGM(bool b);

  // --- effects, voices, jingles
  void PlaySE(const std::string& name, float delay);
  void PlaySE(const AudioClipInfoPtr& info, float delay);
  void PlaySE(const Clip& clip, bool loop, float volume, float delay);
  void PlayVoice(const Clip& clip, bool loop, float volume, float delay);
  void PlayButtonSE();
  void PlayCancelSE();
  void PlayErrorSE();
  void StopSE();
  void StopSE(const Clip& clip);
  void StopSE(const std::string& name);
  void StopSE(const AudioClipInfoPtr& info);
  void StopVoice(const Clip& clip);
  bool IsPlaying(const Clip& clip) const;
  bool IsPlaying(const AudioClipInfoPtr& info) const;
  bool IsPlaying(const std::string& name) const;
  bool IsPlayingSE(const std::string& name) const;
  void PlayJingle(const Clip& clip, float volume);
  void PlayJingle(const AudioClipInfoPtr& info);
  // The row's own volume applies; `volume` is not used.
  void PlayJingle(const std::string& name, float volume);
  void StopJingle();
  void SetVolume(float vol);
  void SetBGMVolume(float vol);
  void SetSEVolume(float vol);
  void SetVoiceVolume(float vol);

  // --- member voices
  void LoadMemberVoice(int memberId);
  void UnoadMemberVoice();
  void UnLoad();
  void PlayMemberVoice(int voiceId);
  void StopMemberVoice();
  // One line of any member. With an owner the callback receives the clip and
  // the package name and must release the package (UnloadMemberVoiceOnce);
  // an owner gone by then gets nothing and the package is released. Without
  // an owner the callback is called and the package released at once.
  void LoadMemberVoiceOnce(int memberId, int voiceId, MemberVoiceSet::VoiceType type,
                           MemberVoiceSet::OnClipLoaded onClipLoaded,
                           engine::Component* owner = nullptr);
  void UnloadMemberVoiceOnce(const std::string& bundleName);

  // The table rows by upper-cased name; none when absent.
  AudioBgmInfoPtr FindBGM(const std::string& name) const;
  AudioClipInfoPtr FindSEClip(const std::string& name) const;
  AudioClipInfoPtr FindJingle(const std::string& name) const;

  // The name of a table row (tune, effect or jingle) one of whose clips
  // plays now, for every row that plays, in the order tunes, effects,
  // jingles, common sounds ("se_button", "se_cancel", "se_error").
  std::vector<std::string> PlayingNames() const;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void LoadTables();
  engine::AudioChannel* SearchAudioSource();
  void PlayOnPool(const Clip& clip, bool loop, float channelVolume, float delay);
  bool PlayingOnPool(const Clip& clip) const;
  bool MusicPlays(const Clip& clip) const;

  std::unique_ptr<engine::AudioMixer> mixer_;
  Output output_ = Output::Device;
  int configListener_ = 0;
  double framesOwed_ = 0;  // Frames output: part of a sample carried over
};

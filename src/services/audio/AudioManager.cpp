/*
 * Plays music, effects, voices and jingles through one mixer. Awake creates the mixer, LoadTables
 * fills the sound lists from the built-in package, and Init creates the music channels and indexes
 * the lists by name; that order matters, as each step uses the one before. Music has two channels,
 * one for the loop and one for the intro, while effects, voices and jingles share a growing pool
 * that is capped. Update must run every frame: it applies the music volume, notices the end of a
 * jingle and unmutes the music, and moves the mixer along when there is no device.
 */
#include "services/audio/AudioManager.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <exception>
#include <string_view>
#include <utility>

#include "engine/assets/AssetPackage.h"
#include "engine/scene/Time.h"
#include "foundation/Debug.h"
#include "foundation/JSONObject.h"
#include "services/BuiltinResources.h"
#include "services/Option.h"

namespace {

// Read once, in Awake: a change made later affects only sound services that awake after it.
AudioManager::Output gOutput = AudioManager::Output::Device;

constexpr std::string_view kTables = "sound/sound_tables";
constexpr std::string_view kEffectFolder = "sound/se/";

// Applied both when a name is indexed and when it is looked up, which makes lookups ignore case.
// The cast to unsigned char is needed because toupper is undefined for negative values other than
// EOF.
std::string Upper(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

float Clamp01(float v) {
  if (!(v >= 0)) return 0;  // NaN too
  return std::min(v, 1.0f);
}

// Clears first, so Init can run again after the lists change. The dictionary shares the rows with
// the list, so a row found by name is the same handle as the one in the list.
template <class Row>
void Index(const std::vector<std::shared_ptr<Row>>& rows, std::string Row::*name,
           std::map<std::string, std::shared_ptr<Row>>& dict) {
  dict.clear();
  for (const auto& row : rows) {
    if (!row) continue;
    dict.emplace(Upper((*row).*name), row);  // the first row of a name wins
  }
}

// The built-in sounds by path, decoded once for the run in the mixer's
// format: every sound service made later (tests make many) shares them.
class BuiltinSounds {
 public:
  AudioManager::Clip Get(const engine::AssetPackage& package, const std::string& path,
                         engine::AudioFormat format) {
    if (path.empty()) return nullptr;
    // The format is part of the key because a clip is decoded for one rate and channel count; the
    // same path under 48000x2 and 44100x2 gives two entries.
    const std::string key = package.Path() + "|" + path + "|" + std::to_string(format.rate) + "x" +
                            std::to_string(format.channels);
    if (auto it = clips_.find(key); it != clips_.end()) return it->second;
    AudioManager::Clip clip;
    if (const engine::AssetEntry* e = package.Find(path, engine::AssetKind::Audio)) {
      std::vector<std::uint8_t> bytes;
      if (package.ReadAsset(*e, bytes)) clip = engine::AudioClip::LoadMemory(bytes, path, format);
    }
    // A failure is stored as well: a null clip under the key keeps a missing or unreadable sound
    // from being searched for again.
    clips_.emplace(key, clip);
    return clip;
  }

 private:
  std::map<std::string, AudioManager::Clip> clips_;
};

BuiltinSounds& Sounds() {
  static BuiltinSounds sounds;
  return sounds;
}

std::string Text(const mallowfen::JSONObjectPtr& o, std::string_view key) {
  return o ? o->GetString(key, "").value_or("") : "";
}

}  // namespace

void AudioManager::SetOutput(Output output) {
  gOutput = output;
}

AudioManager::Output AudioManager::output() {
  return gOutput;
}

void AudioManager::Awake() {
  output_ = gOutput;
  mixer_ = std::make_unique<engine::AudioMixer>();
  // The device is tried only in Device mode. After a failure output_ changes but gOutput does not,
  // so a later service tries the device again.
  if (output_ == Output::Device && !mixer_->OpenDevice()) {
    // No output device: keep time on the frame clock, so sounds still end.
    output_ = Output::Frames;
  }
  LoadTables();
  Init();
}

// Returns early, with the lists as they were, if the package, the table or its JSON cannot be
// read. A row whose sound is missing is still kept, with a null clip.
void AudioManager::LoadTables() {
  std::shared_ptr<engine::AssetPackage> builtin = BuiltinResources::Package();
  if (!builtin) return;
  const engine::AssetEntry* entry = builtin->Find(kTables, engine::AssetKind::Data);
  std::vector<std::uint8_t> bytes;
  if (!entry || !builtin->ReadAsset(*entry, bytes)) return;
  auto tables = mallowfen::JSONObject::Create(
      std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  if (!tables || !tables->IsObject()) return;
  const engine::AudioFormat format = mixer_->format();
  auto clip = [&](const std::string& path) { return Sounds().Get(*builtin, path, format); };

  bgmList.clear();
  if (auto list = tables->GetField("bgmList"))
    for (const auto& row : *list) {
      if (!row || !row->IsObject()) continue;
      auto info = std::make_shared<AudioBgmInfo>();
      info->bgmName = Text(row, "bgmName");
      info->loopClipName = Text(row, "loopClip");
      info->loopClip = clip(info->loopClipName);
      info->introClipName = Text(row, "introClip");
      info->introClip = clip(info->introClipName);
      info->volume = Clamp01(row->GetFloat("volume", 1));
      bgmList.push_back(std::move(info));
    }

  // Paths that have a place of their own: not among the named effects.
  std::vector<std::string> reserved;
  clipsJINGLE.clear();
  if (auto list = tables->GetField("clipsJINGLE"))
    for (const auto& row : *list) {
      if (!row || !row->IsObject()) continue;
      auto info = std::make_shared<AudioClipInfo>();
      info->audioClipName = Text(row, "audioClipName");
      info->assetPath = Text(row, "audioClip");
      info->audioClip = clip(info->assetPath);
      info->volume = Clamp01(row->GetFloat("volume", 1));
      reserved.push_back(info->assetPath);
      clipsJINGLE.push_back(std::move(info));
    }
  // Only the clip of the slot is set; its loop flag and volume stay as they are. The path is
  // reserved even if its clip fails to load.
  auto common = [&](SoundClip& slot, std::string_view key) {
    const std::string path = Text(tables, key);
    reserved.push_back(path);
    slot.clip = clip(path);
  };
  common(seButton, "seButton");
  common(seCancel, "seCancel");
  common(seError, "seError");
  // These paths are only reserved here, not loaded, so that they stay out of the named effects.
  if (auto ingame = tables->GetField("ingame"); ingame && ingame->IsObject())
    for (const auto& slot : *ingame)
      if (slot && slot->IsString()) reserved.push_back(slot->str);

  // Effects are not listed in the table: each audio asset under the effect folder that is not
  // reserved becomes one. This must come last, once `reserved` is complete. "sound/se/abc" is
  // named "abc".
  clipsSE.clear();
  for (const engine::AssetEntry* e : builtin->All(engine::AssetKind::Audio)) {
    if (!e->name.starts_with(kEffectFolder)) continue;
    if (std::find(reserved.begin(), reserved.end(), e->name) != reserved.end()) continue;
    auto info = std::make_shared<AudioClipInfo>();
    info->audioClipName = e->name.substr(kEffectFolder.size());
    info->assetPath = e->name;
    info->audioClip = clip(e->name);
    clipsSE.push_back(std::move(info));
  }
}

void AudioManager::Init() {
  // Channels are created only once, so a repeated Init refreshes the volumes and dictionaries
  // without adding channels to the mixer.
  if (!bgmSource) bgmSource = &mixer_->CreateChannel(kMusicGroup);
  if (!bgmSource2) bgmSource2 = &mixer_->CreateChannel(kMusicGroup);
  const Option& option = Option::Instance();
  BGMVolume = Clamp01(option.bgmVolume);
  SEVolume = Clamp01(option.seVolume);
  VoiceVolume = Clamp01(option.voiceVolume);
  Index(bgmList, &AudioBgmInfo::bgmName, dictBGM);
  Index(clipsJINGLE, &AudioClipInfo::audioClipName, dictJINGLE);
  Index(clipsSE, &AudioClipInfo::audioClipName, dictSE);
}

void AudioManager::OnEnable() {
  // A listener id of 0 means "not registered", which keeps a second OnEnable from adding another
  // listener. The listener captures `this`, so OnDisable has to remove it before the object goes
  // away.
  if (!mixer_ || configListener_) return;
  configListener_ = mixer_->configurationChanged.Add([this] { ResetBGM(); });
}

void AudioManager::OnDisable() {
  if (mixer_ && configListener_) mixer_->configurationChanged.Remove(configListener_);
  configListener_ = 0;
}

void AudioManager::OnDestroy() {
  OnDisable();
  UnoadMemberVoice();
}

void AudioManager::Update() {
  if (playingJingle) {
    engine::AudioChannel* channel = nullptr;
    for (engine::AudioChannel* c : seSources)
      if (c->clip() == playingJingle) {
        channel = c;
        break;
      }
    // The jingle is over when its channel has stopped, or when no channel holds its clip any more
    // because StopSE took it off or the pool was full. Either way the music must be unmuted here.
    if (!channel || !channel->isPlaying()) {
      playingJingle.reset();
      muteBGM(false);
      if (channel) {
        channel->Stop();
        channel->SetClip(nullptr);
      }
    }
  }
  // Worked out anew each frame, so a new BGMVolume is heard from the next Update on. A volume of
  // 0.5 with a row volume of 0.8 gives 0.4.
  const float music = BGMVolume * (currentBGM ? currentBGM->volume : 1.0f);
  bgmSource->SetVolume(Clamp01(music));
  bgmSource2->SetVolume(Clamp01(music));

  if (output_ == Output::Frames) {
    // Whole frames are rendered and the fraction is carried over: at a rate of 48000 and a step of
    // 0.0167 s, 801.6 frames are owed, 801 are rendered and 0.6 is added to the next 801.6, which
    // then gives 802. The samples are discarded; rendering only makes the channels advance.
    framesOwed_ += static_cast<double>(engine::Time::unscaledDeltaTime()) * mixer_->format().rate;
    const auto frames = static_cast<std::int64_t>(std::floor(framesOwed_));
    framesOwed_ -= static_cast<double>(frames);
    static std::vector<float> scratch;
    scratch.resize(static_cast<std::size_t>(std::max<std::int64_t>(frames, 0)) *
                   static_cast<std::size_t>(mixer_->format().channels));
    if (frames > 0) mixer_->Render(scratch.data(), frames);
  }
}

// --- music

AudioBgmInfoPtr AudioManager::FindBGM(const std::string& name) const {
  // As in the two lookups below, an unknown name gives null, which the callers take as "do
  // nothing".
  auto it = dictBGM.find(Upper(name));
  return it == dictBGM.end() ? nullptr : it->second;
}

AudioClipInfoPtr AudioManager::FindSEClip(const std::string& name) const {
  auto it = dictSE.find(Upper(name));
  return it == dictSE.end() ? nullptr : it->second;
}

AudioClipInfoPtr AudioManager::FindJingle(const std::string& name) const {
  auto it = dictJINGLE.find(Upper(name));
  return it == dictJINGLE.end() ? nullptr : it->second;
}

void AudioManager::PlayBGM(const std::string& bgmName, bool enableIntro) {
  if (AudioBgmInfoPtr row = FindBGM(bgmName)) PlayBGM(row, enableIntro);
}

void AudioManager::PlayBGM(const AudioBgmInfoPtr& info, bool enableIntro) {
  // Asking for the tune that is already current does not restart it, so screens can request their
  // music repeatedly.
  if (!info || info == currentBGM) return;
  AudioBgmInfoPtr row = info;  // `info` may be currentBGM's own handle
  // Unlike currentBGM, this name is not cleared by StopBGM, so it still tells the last tune after
  // the music stops.
  currentBGMName = row->bgmName;
  StopBGM();
  currentBGM = row;
  const float volume = Clamp01(row->volume * BGMVolume);
  // One clock reading for both starts, taken while the mixer cannot render
  // a block in between: the loop begins on the sample after the intro's last.
  auto hold = mixer_->Hold();
  bgmSource->SetVolume(volume);
  bgmSource->SetLoop(true);
  bgmSource->SetClip(row->loopClip);
  if (!enableIntro || !row->introClip) {
    bgmSource->Play();
    return;
  }
  bgmSource2->SetVolume(volume);
  bgmSource2->SetLoop(false);
  bgmSource2->SetClip(row->introClip);
  // The clock counts samples at the mixer's rate, so the intro's length is taken after conversion:
  // 44100 frames recorded at 44100 become 48000 in a 48000 mixer. With start at 10000 the loop
  // then begins at 58000.
  const std::int64_t start = mixer_->clockSamples();
  bgmSource2->PlayAtSample(start);
  bgmSource->PlayAtSample(start + row->introClip->ConvertedTo(mixer_->format())->frames());
}

void AudioManager::StopBGM() {
  for (engine::AudioChannel* c : {bgmSource, bgmSource2}) {
    // Stopping alone would leave the clips in place, and PauseBGM(false) would then try to resume
    // them.
    c->Stop();
    c->SetClip(nullptr);
  }
  currentBGM.reset();
}

void AudioManager::PauseBGM(bool b) {
  for (engine::AudioChannel* c : {bgmSource, bgmSource2}) {
    if (!c->clip()) continue;
    if (b)
      c->Pause();
    else
      c->Resume();
  }
}

void AudioManager::ResetBGM() {
  // The current tune, whichever table it came from; after StopBGM there is
  // none, and a change of output device must not start music by itself.
  if (!currentBGM) return;
  // The row is kept in a local because StopBGM clears currentBGM. That clearing is needed, since
  // PlayBGM ignores a row that is still current. The tune starts over, with its intro if it has
  // one.
  AudioBgmInfoPtr row = currentBGM;
  StopBGM();
  PlayBGM(row, true);
  if (playingJingle) muteBGM(true);
}

void AudioManager::SetBGMTime(float time) {
  // Moves the loop channel only; an intro that is playing keeps its position.
  bgmSource->SetTime(time);
}

void AudioManager::muteBGM(bool b) {
  // Mute is separate from volume because Update rewrites the volume every frame and would undo a
  // silence made that way.
  bgmSource->SetMute(b);
  bgmSource2->SetMute(b);
}

// --- effects, voices, jingles

engine::AudioChannel* AudioManager::SearchAudioSource() {
  // Reuses the first channel that is not playing, adds one while the pool is below MaxSEChannel,
  // and otherwise returns null.
  for (engine::AudioChannel* c : seSources)
    if (!c->isPlaying()) return c;
  if (static_cast<int>(seSources.size()) >= MaxSEChannel) return nullptr;
  seSources.push_back(&mixer_->CreateChannel(kPoolGroup));
  return seSources.back();
}

void AudioManager::PlayOnPool(const Clip& clip, bool loop, float channelVolume, float delay) {
  if (!clip) return;
  // Stopping first also frees the clip's channel, so a sound that is already playing can restart
  // even when the pool is full.
  StopSE(clip);  // a clip never plays twice at once: again restarts it
  engine::AudioChannel* channel = SearchAudioSource();
  if (!channel) return;  // all ten play: dropped
  channel->SetClip(clip);
  channel->SetLoop(loop);
  channel->SetVolume(Clamp01(channelVolume));
  if (delay > 0)
    channel->PlayDelayed(delay);
  else
    channel->Play();
}

void AudioManager::PlaySE(const std::string& name, float delay) {
  if (AudioClipInfoPtr row = FindSEClip(name)) PlaySE(row, delay);
}

void AudioManager::PlaySE(const AudioClipInfoPtr& info, float delay) {
  if (!info) return;
  // A row without a clip of its own borrows the clip of the effect with the same name, but keeps
  // its own loop flag and volume.
  Clip clip = info->audioClip;
  if (!clip)
    if (AudioClipInfoPtr row = FindSEClip(info->audioClipName)) clip = row->audioClip;
  PlaySE(clip, info->loop, info->volume, delay);
}

void AudioManager::PlaySE(const Clip& clip, bool loop, float volume, float delay) {
  // The product is fixed when the sound starts: SEVolume 0.5 and volume 0.8 give 0.4, and a later
  // change of SEVolume does not reach a sound that is already playing.
  PlayOnPool(clip, loop, SEVolume * volume, delay);
}

void AudioManager::PlayVoice(const Clip& clip, bool loop, float volume, float delay) {
  // Voices differ from effects only in the volume used; they take channels from the same pool and
  // also restart when played again.
  PlayOnPool(clip, loop, VoiceVolume * volume, delay);
}

void AudioManager::PlayButtonSE() {
  if (seButton.clip) PlaySE(seButton.clip, seButton.loop, seButton.volume, 0);
}

void AudioManager::PlayCancelSE() {
  if (seCancel.clip) PlaySE(seCancel.clip, seCancel.loop, seCancel.volume, 0);
}

void AudioManager::PlayErrorSE() {
  if (seError.clip) PlaySE(seError.clip, seError.loop, seError.volume, 0);
}

void AudioManager::StopSE() {
  // The clips stay on their channels here. If a jingle was among them, the next Update finds its
  // channel stopped and unmutes the music.
  for (engine::AudioChannel* c : seSources)
    c->Stop();
}

void AudioManager::StopSE(const Clip& clip) {
  // Channels cleared earlier hold a null clip, so a null argument would match them.
  if (!clip) return;
  for (engine::AudioChannel* c : seSources)
    if (c->clip() == clip) {
      c->Stop();
      c->SetClip(nullptr);
    }
}

void AudioManager::StopSE(const std::string& name) {
  if (name.empty()) return;
  if (AudioClipInfoPtr row = FindSEClip(name)) StopSE(row->audioClip);
}

void AudioManager::StopSE(const AudioClipInfoPtr& info) {
  if (!info) return;
  // Follows the same fallback as PlaySE: a row without a clip was played with the clip of its
  // name, so that is the one to stop.
  if (info->audioClip)
    StopSE(info->audioClip);
  else
    StopSE(info->audioClipName);
}

void AudioManager::StopVoice(const Clip& clip) {
  StopSE(clip);
}

bool AudioManager::MusicPlays(const Clip& clip) const {
  // The channels are null until Init has run, hence the test of `c`.
  for (const engine::AudioChannel* c : {bgmSource, bgmSource2})
    if (c && c->clip() == clip && c->isPlaying()) return true;
  return false;
}

bool AudioManager::PlayingOnPool(const Clip& clip) const {
  for (const engine::AudioChannel* c : seSources)
    if (c->clip() == clip && c->isPlaying()) return true;
  return false;
}

bool AudioManager::IsPlaying(const Clip& clip) const {
  // A cleared channel has a null clip, so null is ruled out before clips are compared.
  if (!clip) return false;
  return MusicPlays(clip) || PlayingOnPool(clip);
}

bool AudioManager::IsPlaying(const AudioClipInfoPtr& info) const {
  return info && info->audioClip && IsPlaying(info->audioClip);
}

bool AudioManager::IsPlaying(const std::string& name) const {
  // Looks in the effect table only, so the name of a tune or a jingle gives false unless an effect
  // has the same name.
  return IsPlaying(FindSEClip(name));
}

bool AudioManager::IsPlayingSE(const std::string& name) const {
  return IsPlaying(FindSEClip(name));
}

void AudioManager::PlayJingle(const Clip& clip, float volume) {
  // Without a clip nothing would ever end the jingle and unmute the music.
  if (!clip) return;
  // If the pool is full the jingle is dropped, but the mute does not stay: the next Update finds
  // no channel with this clip and ends the jingle.
  playingJingle = clip;
  muteBGM(true);
  PlaySE(clip, false, volume, 0);
}

void AudioManager::PlayJingle(const AudioClipInfoPtr& info) {
  if (info) PlayJingle(info->audioClip, info->volume);
}

void AudioManager::PlayJingle(const std::string& name, float /*volume*/) {
  // The row's own volume is used, whatever the caller passes.
  if (AudioClipInfoPtr row = FindJingle(name)) PlayJingle(row->audioClip, row->volume);
}

void AudioManager::StopJingle() {
  // Without a jingle the mute is left alone, so a mute set directly through muteBGM survives this
  // call.
  if (!playingJingle) return;
  StopSE(playingJingle);
  playingJingle.reset();
  muteBGM(false);
}

void AudioManager::SetVolume(float vol) {
  // Sets music and effects together; VoiceVolume is not touched.
  BGMVolume = SEVolume = Clamp01(vol);
}

void AudioManager::SetBGMVolume(float vol) {
  BGMVolume = Clamp01(vol);
}

void AudioManager::SetSEVolume(float vol) {
  SEVolume = Clamp01(vol);
}

void AudioManager::SetVoiceVolume(float vol) {
  VoiceVolume = Clamp01(vol);
}

std::vector<std::string> AudioManager::PlayingNames() const {
  std::vector<std::string> names;
  // Playing is judged by clip handle, so two rows that share a clip are both listed while it
  // plays.
  for (const auto& row : bgmList)
    if (row && (IsPlaying(row->loopClip) || IsPlaying(row->introClip)))
      names.push_back(row->bgmName);
  // A tune started from a row outside the table is added here; the search keeps a table row from
  // being listed twice.
  if (currentBGM && std::find(bgmList.begin(), bgmList.end(), currentBGM) == bgmList.end() &&
      (IsPlaying(currentBGM->loopClip) || IsPlaying(currentBGM->introClip)))
    names.push_back(currentBGM->bgmName);
  for (const auto* list : {&clipsSE, &clipsJINGLE})
    for (const auto& row : *list)
      if (IsPlaying(row)) names.push_back(row->audioClipName);
  if (IsPlaying(seButton.clip)) names.emplace_back("se_button");
  if (IsPlaying(seCancel.clip)) names.emplace_back("se_cancel");
  if (IsPlaying(seError.clip)) names.emplace_back("se_error");
  return names;
}

// --- member voices

void AudioManager::LoadMemberVoice(int memberId) {
  // The same member keeps the set already loaded. For another member the old set is unloaded
  // first, so this manager holds one set at a time.
  if (memberVoiceSet && memberVoiceSet->memberId() == memberId) return;
  UnoadMemberVoice();
  memberVoiceSet = std::make_unique<MemberVoiceSet>(memberId);
  memberVoiceSet->LoadClip_Out();
}

void AudioManager::UnoadMemberVoice() {
  if (!memberVoiceSet) return;
  // The set is unloaded before it is destroyed. With no set nothing happens, so OnDestroy may call
  // this at any time.
  memberVoiceSet->Unload();
  memberVoiceSet.reset();
}

void AudioManager::UnLoad() {
  UnoadMemberVoice();
}

void AudioManager::PlayMemberVoice(int voiceId) {
  if (memberVoiceSet) memberVoiceSet->Play(voiceId);
}

void AudioManager::StopMemberVoice() {
  if (memberVoiceSet) memberVoiceSet->Stop();
}

void AudioManager::LoadMemberVoiceOnce(int memberId, int voiceId, MemberVoiceSet::VoiceType type,
                                       MemberVoiceSet::OnClipLoaded onClipLoaded,
                                       engine::Component* owner) {
  if (!onClipLoaded) return;
  // With an owner the callback is passed on as it is, and the voice can be released by name with
  // UnloadMemberVoiceOnce. Without one the callback is wrapped, and the voice is unloaded as soon
  // as the receiver returns.
  if (owner) {
    MemberVoiceSet::LoadMemberVoiceClip(memberId, voiceId, type, std::move(onClipLoaded), owner);
    return;
  }
  MemberVoiceSet::LoadMemberVoiceClip(
      memberId, voiceId, type,
      [onClipLoaded = std::move(onClipLoaded)](MemberVoiceSet::Clip clip, const std::string& name) {
        // The exception is caught so that the Unload below is reached even when the receiver
        // throws.
        try {
          onClipLoaded(std::move(clip), name);
        } catch (...) {
          Debug::LogCurrentException("services: the receiver of the voice " + name +
                                     " failed; the voice is unloaded");
        }
        MemberVoiceSet::Unload(name);
      });
}

void AudioManager::UnloadMemberVoiceOnce(const std::string& bundleName) {
  MemberVoiceSet::Unload(bundleName);
}

/*
 * Fills the match's sound slots and plays music, effects and voices. LoadBuiltinSlots reads a JSON
 * table from the built-in package and decodes the named sounds through a cache that outlasts the
 * scene. Init loads the guide member's voices, so the game's seats and guideMemberId must be set
 * before it. Music goes through the AudioManager, while effects play from their own slots. Release
 * unloads the voices, on a new Init and on destruction.
 */
#include "ingame/media/IngameSound.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/AssetPackage.h"
#include "engine/scene/Node.h"
#include "foundation/JSONObject.h"
#include "match/Game.h"
#include "services/BuiltinResources.h"
#include "services/audio/AudioManager.h"

namespace mallowfen::daifugo {

namespace {

constexpr std::string_view kTables = "sound/sound_tables";

// The built-in slot sounds, decoded once a run per mixer format.
std::shared_ptr<engine::AudioClip> BuiltinClip(const engine::AssetPackage& package,
                                               const std::string& path,
                                               engine::AudioFormat format) {
  static std::map<std::string, std::shared_ptr<engine::AudioClip>> cache;
  if (path.empty()) return nullptr;
  // The format is part of the key because a clip is decoded for one rate and channel count: at
  // 48000 Hz stereo the key ends in "|48000x2".
  const std::string key = package.Path() + "|" + path + "|" + std::to_string(format.rate) + "x" +
                          std::to_string(format.channels);
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  std::shared_ptr<engine::AudioClip> clip;
  if (const engine::AssetEntry* e = package.Find(path, engine::AssetKind::Audio)) {
    std::vector<std::uint8_t> bytes;
    if (package.ReadAsset(*e, bytes)) clip = engine::AudioClip::LoadMemory(bytes, path, format);
  }
  // A failed load is stored as null too, so a missing sound is not searched for and decoded again.
  cache.emplace(key, clip);
  return clip;
}

}  // namespace

void IngameSound::OnDestroy() {
  Release();
}

void IngameSound::LoadBuiltinSlots() {
  AudioManager* audio = AudioManager::Instance();
  std::shared_ptr<engine::AssetPackage> builtin = BuiltinResources::Package();
  // Until the "ingame" object is found, any missing or malformed part ends the method with the
  // tunes and slots as they were.
  if (!audio || !builtin) return;
  const engine::AssetEntry* entry = builtin->Find(kTables, engine::AssetKind::Data);
  std::vector<std::uint8_t> bytes;
  if (!entry || !builtin->ReadAsset(*entry, bytes)) return;
  auto tables = JSONObject::Create(
      std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  if (!tables || !tables->IsObject()) return;
  auto ingame = tables->GetField("ingame");
  if (!ingame || !ingame->IsObject()) return;
  // A missing key becomes an empty name, which BuiltinClip answers with null before it touches the
  // cache.
  auto text = [&](std::string_view key) { return ingame->GetString(key, "").value_or(""); };
  const engine::AudioFormat format = audio->mixer().format();
  bgm1 = audio->FindBGM(text("bgm1"));
  bgm2 = audio->FindBGM(text("bgm2"));
  // Pairs each JSON key with the member it fills. A slot added to the class needs a row here to
  // get its clip.
  const std::pair<std::string_view, SoundClip*> slots[] = {
      {"se_dealcard", &se_dealcard},
      {"se_dropcard", &se_dropcard},
      {"se_pass", &se_pass},
      {"se_clear_field", &se_clear_field},
      {"seTeban", &seTeban},
      {"se_agari", &se_agari},
      {"se_hansoku", &se_hansoku},
      {"se_fx_8giri", &se_fx_8giri},
      {"se_fx_kaidan", &se_fx_kaidan},
      {"se_fx_spade3", &se_fx_spade3},
      {"se_fx_shibari", &se_fx_shibari},
      {"se_kakumei", &se_kakumei},
      {"se_countup", &se_countup},
      {"se_levelup", &se_levelup},
      {"se_bonus", &se_bonus},
      {"se_issuiryoku", &se_issuiryoku},
      {"se_crown", &se_crown},
      {"seGeininShow", &seGeininShow},
  };
  for (const auto& [key, slot] : slots)
    slot->clip = BuiltinClip(*builtin, text(key), format);
}

void IngameSound::Init() {
  // Runs before the checks, so a repeated Init drops the earlier member's voices even when it then
  // loads none.
  Release();
  Game& game = Game::Instance();
  if (!game.MyPlayer() || game.guideMemberId == 0) return;
  voiceSet = std::make_unique<MemberVoiceSet>(game.guideMemberId);
  voiceSet->LoadClip_In();
  voiceSet->LoadClip_InEx();
}

void IngameSound::Release() {
  if (!voiceSet) return;
  voiceSet->Unload();
  voiceSet.reset();
}

void IngameSound::PlayVoice(int voiceId) {
  if (voiceSet) voiceSet->Play(voiceId);
}

void IngameSound::PlayBgm(const AudioBgmInfoPtr& bgm) {
  AudioManager* audio = AudioManager::Instance();
  if (!audio || !bgm) return;
  if (audio->currentBGM == bgm) return;
  audio->PlayBGM(bgm, true);
}

void IngameSound::PlayBgm1() {
  PlayBgm(bgm1);
}

void IngameSound::PlayBgm2() {
  PlayBgm(bgm2);
}

void IngameSound::PlayCountUp() {
  // Callers may ask on every step of a count; the sound starts again only once it has ended.
  if (se_countup.clip && !se_countup.IsPlaying()) se_countup.Play();
}

}  // namespace mallowfen::daifugo

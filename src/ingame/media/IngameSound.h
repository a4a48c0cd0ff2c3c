#pragma once

#include <memory>

#include "engine/scene/Singleton.h"
#include "services/audio/AudioBgmInfo.h"
#include "services/audio/MemberVoiceSet.h"
#include "services/audio/SoundClip.h"

namespace mallowfen::daifugo {

// The match's music, its sound-effect slots and the guide member's voices.
// One per match scene (Instance()); a second one removes itself. The slots
// are scene data: the scene's builder fills them (LoadBuiltinSlots takes the
// built-in sound tables' "ingame" rows).
class IngameSound : public engine::Singleton<IngameSound, engine::Component, engine::Keep::Scene> {
 public:
  std::unique_ptr<MemberVoiceSet> voiceSet;
  AudioBgmInfoPtr bgm1;
  AudioBgmInfoPtr bgm2;
  SoundClip se_dealcard;
  SoundClip se_dropcard;
  SoundClip se_pass;
  SoundClip se_clear_field;
  SoundClip seTeban;
  SoundClip se_agari;
  SoundClip se_hansoku;
  SoundClip se_fx_8giri;
  SoundClip se_fx_kaidan;
  SoundClip se_fx_spade3;
  SoundClip se_fx_shibari;
  SoundClip se_kakumei;
  SoundClip se_countup;
  SoundClip se_levelup;
  SoundClip se_bonus;
  // The introduction's: the end of a strength count, the crown, an
  // entertainer's entrance.
  SoundClip se_issuiryoku;
  SoundClip se_crown;
  SoundClip seGeininShow;

  // Fills the slots from the built-in sound tables and the sound service's
  // tunes; a slot whose sound is missing stays empty.
  void LoadBuiltinSlots();

  // Loads the guide member's in-match voices (none without an own seat or a
  // guide member); they arrive later.
  void Init();
  void Release();
  void PlayVoice(int voiceId);

  // A tune that already plays is not started again.
  void PlayBgm1();
  void PlayBgm2();

  void PlayDealCard() { Play(se_dealcard); }
  void PlayDropCard() { Play(se_dropcard); }
  void PlayPass() { Play(se_pass); }
  void PlayClearField() { Play(se_clear_field); }
  void PlayTeban() { Play(seTeban); }
  void PlayAgari() { Play(se_agari); }
  void PlayHansoku() { Play(se_hansoku); }
  void PlayFx8giri() { Play(se_fx_8giri); }
  void PlayFxKaidan() { Play(se_fx_kaidan); }
  void PlayFxSpade3() { Play(se_fx_spade3); }
  void PlayFxShibari() { Play(se_fx_shibari); }
  void PlayKakumei() { Play(se_kakumei); }
  void PlayLevelup() { Play(se_levelup); }
  void PlayBonus() { Play(se_bonus); }
  // Not restarted while it plays.
  void PlayCountUp();
  void StopCountUp() { se_countup.Stop(); }

 protected:
  void OnDestroy() override;

 private:
  static void Play(const SoundClip& slot) {
    if (slot.clip) slot.Play();
  }
  void PlayBgm(const AudioBgmInfoPtr& bgm);
};

}  // namespace mallowfen::daifugo

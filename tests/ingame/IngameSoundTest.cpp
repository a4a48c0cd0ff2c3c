/*
 * Runs the match's sound component and its asset holder in a headless application. The fixture
 * builds an audio manager and one sound component; the sound tests drive that component while
 * stepping frames and read the outcome from its slots and from what the manager reports as
 * playing. The last test leaves sound aside and checks which picture comes back for numbers that
 * have none of their own.
 */
#include "ingame/media/IngameSound.h"

#include <gtest/gtest.h>

#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "ingame/media/IngameAssets.h"
#include "match/Game.h"
#include "match/GameSetup.h"
#include "services/audio/AudioManager.h"
#include "support/HeadlessApp.h"

namespace {

using mallowfen::daifugo::Game;
using mallowfen::daifugo::IngameAssets;
using mallowfen::daifugo::IngameSound;

class IngameSoundTest : public support::HeadlessApp {
 protected:
  void SetUp() override {
    AudioManager::SetOutput(AudioManager::Output::Frames);
    audio = &engine::SceneManager::CreateRoot("AudioManager").AddComponent<AudioManager>();
    sound = &engine::SceneManager::CreateRoot("IngameSound").AddComponent<IngameSound>();
    sound->LoadBuiltinSlots();
    frames.Step();
  }
  AudioManager* audio = nullptr;
  IngameSound* sound = nullptr;
};

TEST_F(IngameSoundTest, BuiltinSlotsAndTunesAreFilled) {
  ASSERT_NE(sound->bgm1, nullptr);
  ASSERT_NE(sound->bgm2, nullptr);
  EXPECT_NE(sound->bgm1, sound->bgm2);
  for (const SoundClip* slot : {&sound->se_dealcard, &sound->se_pass, &sound->seTeban,
                                &sound->se_kakumei, &sound->se_countup, &sound->se_bonus})
    EXPECT_NE(slot->clip, nullptr);
}

TEST_F(IngameSoundTest, CountUpAndTheClosingTuneAreNotRestartedByRepeatedCalls) {
  sound->PlayCountUp();
  frames.Step(2);
  ASSERT_TRUE(sound->se_countup.IsPlaying());
  int playing = 0;
  for (int i = 0; i < 10; ++i) {
    sound->PlayCountUp();
    frames.Step();
  }
  for (const std::string& name : audio->PlayingNames())
    if (name == "se_countup") ++playing;
  // At most one copy may sound after eleven calls. Zero is accepted too, since the clip may have
  // run out by now.
  EXPECT_LE(playing, 1);
  sound->StopCountUp();
  frames.Step();
  EXPECT_FALSE(sound->se_countup.IsPlaying());

  sound->PlayBgm2();
  frames.Step(30);
  auto tune = audio->currentBGM;
  for (int i = 0; i < 5; ++i) {
    sound->PlayBgm2();
    frames.Step();
  }
  // The same tune object must still be current; which part of it sounds is left open below,
  // because the test does not fix when the intro gives way to the loop.
  EXPECT_EQ(audio->currentBGM, tune);
  EXPECT_TRUE(audio->IsPlaying(tune->introClip) || audio->IsPlaying(tune->loopClip));
}

TEST_F(IngameSoundTest, ASecondSoundComponentRemovesItself) {
  engine::Node& other = engine::SceneManager::CreateRoot("IngameSound2");
  other.AddComponent<IngameSound>();
  frames.Step();
  EXPECT_EQ(IngameSound::Instance(), sound);
  // The whole second node goes, not just its component, and the first instance stays the
  // registered one.
  EXPECT_EQ(engine::SceneManager::Find("IngameSound2"), nullptr);
}

TEST_F(IngameSoundTest, GuidePicturesFallBackToTheFirstAndIconsToTheDefault) {
  auto& assets = engine::SceneManager::CreateRoot("IngameAssets").AddComponent<IngameAssets>();
  EXPECT_EQ(assets.GetGuideSprite(1), nullptr);  // not made yet
  assets.guideSprite.emplace();
  auto first = std::make_shared<engine::Sprite>();
  auto second = std::make_shared<engine::Sprite>();
  (*assets.guideSprite)[0] = first;
  (*assets.guideSprite)[1] = second;
  // Guide numbers start at 1, so 2 reads index 1, while 0 and 9 find no picture of their own and
  // get index 0.
  EXPECT_EQ(assets.GetGuideSprite(0), first);
  EXPECT_EQ(assets.GetGuideSprite(9), first);
  EXPECT_EQ(assets.GetGuideSprite(2), second);
  auto fallback = std::make_shared<engine::Sprite>();
  assets.spriteIconFaceDefault = fallback;
  EXPECT_EQ(assets.GetIconFace(12), fallback);
  EXPECT_EQ(assets.GetShutamp(3), nullptr);
}

}  // namespace

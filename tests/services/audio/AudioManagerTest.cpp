/*
 * Tests the sound service sample by sample without a sound device. The output is set to offline,
 * so the mixer advances only when a test renders, while the manager's own per-frame work runs only
 * when a test steps a frame. Keeping the two apart lets a test show which changes come from the
 * mixer at once and which wait for the next frame. Music uses two channels, bgmSource2 for the
 * intro and bgmSource for the loop, and effects and jingles share a pool of at most ten.
 */
#include "services/audio/AudioManager.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "services/Option.h"
#include "support/HeadlessApp.h"

namespace {

using Clip = AudioManager::Clip;

// The sound service over the built-in tables with nothing rendering but the
// test, in blocks of 1,000 frames.
class AudioManagerTest : public support::HeadlessApp {
 protected:
  // The options are reset first so that volumes changed by another test do not carry over, and the
  // output mode is chosen before the manager is created.
  void SetUp() override {
    Option::ResetInstance();
    AudioManager::SetOutput(AudioManager::Output::Offline);
    audio = &engine::SceneManager::CreateRoot("AudioManager").AddComponent<AudioManager>();
    ASSERT_TRUE(audio->FindBGM("BGM_01"));
  }

  // Renders `frames` frames (a multiple of 1,000) and returns them.
  std::vector<float> Render(std::int64_t frames) {
    std::vector<float> out;
    // Whole blocks only: a request for 2,500 frames would render 3,000.
    for (std::int64_t done = 0; done < frames; done += 1000) {
      std::vector<float> block = audio->mixer().Render(1000);
      out.insert(out.end(), block.begin(), block.end());
    }
    return out;
  }
  int channels() { return audio->mixer().format().channels; }
  // Finds the channel by the clip it holds, whether or not it is playing. Null means that no
  // channel holds the clip.
  engine::AudioChannel* PoolChannelOf(const Clip& clip) {
    for (engine::AudioChannel* c : audio->seSources)
      if (c->clip() == clip) return c;
    return nullptr;
  }
  int PoolPlaying() {
    int n = 0;
    for (engine::AudioChannel* c : audio->seSources)
      n += c->isPlaying();
    return n;
  }
  // Gives null for an unknown name, so callers can assert on the clip itself.
  Clip Effect(const std::string& name) {
    AudioClipInfoPtr row = audio->FindSEClip(name);
    return row ? row->audioClip : nullptr;
  }

  AudioManager* audio = nullptr;
};

TEST_F(AudioManagerTest, TheLoopBeginsOnTheSampleAfterTheIntrosLast) {
  AudioBgmInfoPtr tune = audio->FindBGM("BGM_01");
  ASSERT_TRUE(tune->introClip && tune->loopClip);
  const float v = audio->BGMVolume * tune->volume;
  // Start mid-way through the clock, so the seam falls inside a block.
  Render(3000);
  // With true the tune starts from its intro, and the loop is scheduled to follow it.
  audio->PlayBGM("BGM_01", true);
  const std::int64_t intro = tune->introClip->frames();
  // Ends between 2,000 and 3,000 frames after the seam: an intro of 4,500 frames gives 7,000. The
  // check below does not wrap around, so the loop clip must be at least that long.
  const std::int64_t total = (intro / 1000 + 3) * 1000;
  std::vector<float> out = Render(total);
  const std::vector<float>& a = tune->introClip->samples();
  const std::vector<float>& b = tune->loopClip->samples();
  const std::size_t seam = static_cast<std::size_t>(intro * channels());
  std::size_t mismatches = 0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    // Exact equality is meant: a gap or overlap of one frame at the seam would shift every later
    // sample.
    const float want = i < seam ? a[i] * v : b[i - seam] * v;
    if (out[i] != want && ++mismatches < 5) ADD_FAILURE() << "sample " << i;
  }
  EXPECT_EQ(mismatches, 0u);
  // The intro channel has finished and only the loop channel goes on.
  EXPECT_FALSE(audio->bgmSource2->isPlaying());
  EXPECT_TRUE(audio->bgmSource->isPlaying());
}

TEST_F(AudioManagerTest, TunesAreFoundWhateverTheCaseAndTheCurrentOneIsNotRestarted) {
  audio->PlayBGM("bgm_01", true);
  ASSERT_EQ(audio->currentBGM, audio->FindBGM("BGM_01"));
  // The name is taken from the table row, not from the spelling the caller used.
  EXPECT_EQ(audio->currentBGMName, "BGM_01");
  Render(2000);
  // The intro channel's position serves as the witness: a restart would put it back to 0.
  const std::int64_t at = audio->bgmSource2->timeSamples();
  ASSERT_EQ(at, 2000);
  audio->PlayBGM("BGM_01", false);  // the same tune: no change, intro kept
  audio->PlayBGM(audio->currentBGM, true);
  EXPECT_EQ(audio->bgmSource2->timeSamples(), at);
  EXPECT_TRUE(audio->bgmSource2->isPlaying());
  // An unknown name leaves the current tune alone instead of stopping it.
  audio->PlayBGM("no_such_tune", true);
  EXPECT_EQ(audio->currentBGM, audio->FindBGM("BGM_01"));
}

// A row made by hand, outside the table, plays directly. Its volume of 0.5 multiplies the music
// volume, and the first and last frames of the block show that the loop began at frame 0.
TEST_F(AudioManagerTest, ARowWithoutIntroLoopsAtOnce) {
  auto row = std::make_shared<AudioBgmInfo>();
  row->bgmName = "match";
  row->loopClip = audio->FindBGM("BGM_01")->loopClip;
  row->volume = 0.5f;
  audio->PlayBGM(row, true);
  std::vector<float> out = Render(1000);
  const float v = audio->BGMVolume * 0.5f;
  EXPECT_EQ(out[0], row->loopClip->samples()[0] * v);
  EXPECT_EQ(out[999 * channels()], row->loopClip->samples()[999 * channels()] * v);
  EXPECT_FALSE(audio->bgmSource2->isPlaying());
}

// The pool grows to ten channels and no further. An effect that finds none free is dropped, and no
// running effect is cut off for it.
TEST_F(AudioManagerTest, TenEffectsPlayAndTheEleventhIsDropped) {
  std::vector<Clip> clips;
  // Takes the first eleven rows, one more than the pool can hold.
  for (const AudioClipInfoPtr& row : audio->clipsSE)
    if (clips.size() < 11) clips.push_back(row->audioClip);
  ASSERT_EQ(clips.size(), 11u);
  for (const Clip& c : clips)
    audio->PlaySE(c, true, 1, 0);
  EXPECT_EQ(audio->seSources.size(), 10u);
  EXPECT_EQ(PoolPlaying(), 10);
  EXPECT_FALSE(audio->IsPlaying(clips[10]));
  EXPECT_TRUE(audio->IsPlaying(clips[0]));
  // A free channel is taken again rather than a new one made.
  audio->StopSE(clips[3]);
  audio->PlaySE(clips[10], false, 1, 0);
  EXPECT_TRUE(audio->IsPlaying(clips[10]));
  EXPECT_EQ(audio->seSources.size(), 10u);
}

// Playing a clip that is already running takes over its channel, so the same effect does not sound
// twice at once.
TEST_F(AudioManagerTest, AnEffectPlayedAgainRestartsFromItsStart) {
  Clip c = Effect("se_010_07");  // two seconds
  ASSERT_TRUE(c);
  audio->PlaySE("SE_010_07", 0);
  Render(5000);
  ASSERT_EQ(PoolChannelOf(c)->timeSamples(), 5000);
  audio->PlaySE("se_010_07", 0);
  // Counts every channel holding the clip; two would mean that the replay had opened another one.
  int holders = 0;
  for (engine::AudioChannel* ch : audio->seSources)
    holders += ch->clip() == c;
  EXPECT_EQ(holders, 1);
  std::vector<float> out = Render(1000);
  const float v = audio->SEVolume;
  // Frame 10 of the output must be frame 10 of the clip. Without the restart it would be frame
  // 5,010.
  EXPECT_EQ(out[10 * channels()], c->samples()[10 * channels()] * v);
  EXPECT_TRUE(audio->IsPlayingSE("se_010_07"));
  EXPECT_FALSE(audio->IsPlayingSE("no_such_effect"));
}

// The music keeps playing silently under a jingle. The unmuting is done by the manager's per-frame
// check, not by the mixer.
TEST_F(AudioManagerTest, AJingleMutesTheMusicUntilItsChannelStops) {
  audio->PlayBGM("BGM_01", false);
  AudioClipInfoPtr jingle = audio->FindJingle("se_classup");
  ASSERT_TRUE(jingle && jingle->audioClip);
  audio->PlayJingle("SE_CLASSUP", 0.1f);
  EXPECT_TRUE(audio->bgmSource->mute());
  // The 0.1 passed above does not enter the volume, which comes from the effect setting and the
  // row alone.
  EXPECT_EQ(PoolChannelOf(jingle->audioClip)->volume(), audio->SEVolume * jingle->volume);
  frames.Step();
  EXPECT_TRUE(audio->bgmSource->mute());
  // Rounds up past the jingle's end: 4,500 frames would give 5,000.
  Render((jingle->audioClip->frames() / 1000 + 1) * 1000);
  EXPECT_TRUE(audio->bgmSource->mute());  // until the next frame's check
  frames.Step();
  EXPECT_FALSE(audio->bgmSource->mute());
  EXPECT_FALSE(audio->playingJingle);
  EXPECT_FALSE(PoolChannelOf(jingle->audioClip));  // its channel was cleared
}

// The music is muted even though the full pool drops the jingle, so the next frame's check has to
// lift the mute or the music would stay silent.
TEST_F(AudioManagerTest, AJingleWithoutAFreeChannelUnmutesTheNextFrame) {
  audio->PlayBGM("BGM_01", false);
  int n = 0;
  for (const AudioClipInfoPtr& row : audio->clipsSE)
    if (n++ < 10) audio->PlaySE(row->audioClip, true, 1, 0);
  audio->PlayJingle(audio->FindJingle("se_classup"));
  EXPECT_TRUE(audio->bgmSource->mute());
  frames.Step();
  EXPECT_FALSE(audio->bgmSource->mute());
  EXPECT_FALSE(audio->playingJingle);
}

// A slot of volume 0.5 played through Play() reaches the channel at 0.5 * 0.5 = 0.25 of the effect
// setting. With a volume passed in, or as the button sound, it reaches it at 0.5.
TEST_F(AudioManagerTest, SoundClipSquaresItsVolumeAndTheCommonSoundsDoNot) {
  const float se = audio->SEVolume;
  SoundClip slot{Effect("se_010_01"), 0.5f, false};
  struct Case {
    const char* what;
    // A plain function pointer, so the lambdas can capture nothing and get the slot and the
    // manager as arguments.
    void (*play)(SoundClip&, AudioManager&);
    float volume;
  };
  const Case cases[] = {
      {"Play()", [](SoundClip& s, AudioManager&) { s.Play(); }, 0.25f},
      {"Play(delay)", [](SoundClip& s, AudioManager&) { s.Play(0.5f); }, 0.25f},
      {"Play(0, 0.5)", [](SoundClip& s, AudioManager&) { s.Play(0, 0.5f); }, 0.5f},
      {"PlayButtonSE",
       [](SoundClip& s, AudioManager& a) {
         a.seButton = s;
         a.PlayButtonSE();
       },
       0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Frees the channel of the previous case, so that the volume read below belongs to this one.
    audio->StopSE();
    c.play(slot, *audio);
    engine::AudioChannel* ch = PoolChannelOf(slot.clip);
    ASSERT_TRUE(ch);
    EXPECT_FLOAT_EQ(ch->volume(), c.volume * se);
    EXPECT_TRUE(slot.IsPlaying());
    slot.Stop();
    EXPECT_FALSE(slot.IsPlaying());
  }
  // A slot without a clip may be played and asked about; both do nothing harmful and it reports
  // not playing.
  SoundClip empty;
  empty.Play();
  EXPECT_FALSE(empty.IsPlaying());
}

// The public volume fields are only stored when written. Music channels pick the new value up on
// the next frame, while an effect keeps the volume it was started with.
TEST_F(AudioManagerTest, ANewMusicVolumeReachesTheMusicNextFrameButNotRunningEffects) {
  audio->PlayBGM("BGM_01", true);
  audio->PlaySE("se_010_07", 0);
  engine::AudioChannel* effect = PoolChannelOf(Effect("se_010_07"));
  const float before = effect->volume();
  audio->BGMVolume = 0.3f;
  audio->SEVolume = 0.2f;
  // Still the volume from before the change, since no frame has run yet.
  EXPECT_FLOAT_EQ(audio->bgmSource->volume(), 0.8f);
  frames.Step();
  EXPECT_FLOAT_EQ(audio->bgmSource->volume(), 0.3f);
  EXPECT_FLOAT_EQ(audio->bgmSource2->volume(), 0.3f);
  EXPECT_FLOAT_EQ(effect->volume(), before);
  // The setters clamp: 7 becomes 1 and -1 becomes 0.
  audio->SetBGMVolume(7);
  audio->SetVoiceVolume(-1);
  EXPECT_EQ(audio->BGMVolume, 1.0f);
  EXPECT_EQ(audio->VoiceVolume, 0.0f);
}

// When the mixer reports a new configuration, a tune that was playing starts over from its intro.
// Stopped music stays stopped, and a mute set by a jingle outlives the restart.
TEST_F(AudioManagerTest, AConfigurationChangeRestartsTheCurrentTuneFromItsIntro) {
  // A row that is not in the table, to show that the restart works from the current row itself and
  // not from a lookup by name.
  auto match = std::make_shared<AudioBgmInfo>();
  match->bgmName = "BGM_match_row";
  match->introClip = audio->FindBGM("BGM_match_01")->introClip;
  match->loopClip = audio->FindBGM("BGM_match_01")->loopClip;
  struct Case {
    const char* what;
    void (*set)(AudioManager&, const AudioBgmInfoPtr&);
    bool plays;
    bool muted;
  };
  const Case cases[] = {
      {"table tune", [](AudioManager& a, const AudioBgmInfoPtr&) { a.PlayBGM("BGM_01", true); },
       true, false},
      {"match row", [](AudioManager& a, const AudioBgmInfoPtr& m) { a.PlayBGM(m, true); }, true,
       false},
      {"after StopBGM",
       [](AudioManager& a, const AudioBgmInfoPtr&) {
         a.PlayBGM("BGM_01", true);
         a.StopBGM();
       },
       false, false},
      {"during a jingle",
       [](AudioManager& a, const AudioBgmInfoPtr&) {
         a.PlayBGM("BGM_01", true);
         a.PlayJingle("se_classup", 1);
       },
       true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share one manager, so jingle, music and mute are all cleared. Otherwise the mute
    // of one case would leak into the next.
    audio->StopJingle();
    audio->StopBGM();
    audio->muteBGM(false);
    c.set(*audio, match);
    Render(3000);
    AudioBgmInfoPtr was = audio->currentBGM;
    // The signal is raised by hand, as no device exists here to change.
    audio->mixer().configurationChanged.Emit();
    EXPECT_EQ(audio->currentBGM, was);
    EXPECT_EQ(audio->bgmSource2->isPlaying(), c.plays);
    EXPECT_EQ(audio->bgmSource->isPlaying(), c.plays);  // waiting for the intro's end
    if (c.plays) {
      // The tune was 3,000 frames in, so 0 shows a real restart; the render after it shows that
      // the intro is running again.
      EXPECT_EQ(audio->bgmSource2->timeSamples(), 0);
      Render(1000);
      EXPECT_EQ(audio->bgmSource2->timeSamples(), 1000);
      // No frame is stepped in this loop, so the per-frame check cannot lift the jingle's mute
      // before this is read.
      EXPECT_EQ(audio->bgmSource2->mute(), c.muted);
      EXPECT_EQ(audio->bgmSource->mute(), c.muted);
    }
  }
}

TEST_F(AudioManagerTest, TheFirstRowOfANameWinsAndNullRowsAreSkipped) {
  AudioBgmInfoPtr first = audio->FindBGM("BGM_01");
  auto later = std::make_shared<AudioBgmInfo>();
  later->bgmName = "bgm_01";
  // The duplicate goes in at position 1, so the test relies on BGM_01 being the table's first row.
  // Its lower-case name collides because lookup ignores case.
  audio->bgmList.insert(audio->bgmList.begin() + 1, {nullptr, later});
  auto effect = std::make_shared<AudioClipInfo>();
  effect->audioClipName = "only_here";
  audio->clipsSE.push_back(nullptr);
  audio->clipsSE.push_back(effect);
  // Init builds the lookups again from the changed lists and must step over the null rows.
  audio->Init();
  EXPECT_EQ(audio->FindBGM("Bgm_01"), first);
  EXPECT_EQ(audio->FindSEClip("ONLY_HERE"), effect);
  // The common sounds and the match's slots are not named effects.
  EXPECT_FALSE(audio->FindSEClip("se_button"));
  EXPECT_FALSE(audio->FindSEClip("se_dealcard"));
  EXPECT_FALSE(audio->FindSEClip("se_classup"));
  EXPECT_TRUE(audio->FindSEClip("mf_win"));
  EXPECT_TRUE(audio->seButton.clip && audio->seCancel.clip && audio->seError.clip);
}

}  // namespace

namespace {

// Stored volumes outside 0..1 (an old or damaged settings store) and the
// setters' arguments are taken into 0..1, and so is every channel's volume.
TEST_F(AudioManagerTest, VolumesStayBetweenZeroAndOne) {
  // NaN fails every ordered comparison, so a simple range check can let it through. It is expected
  // to become 0.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    float stored;
    float taken;
  };
  const Case cases[] = {{3.0f, 1.0f}, {-0.5f, 0.0f}, {nan, 0.0f}, {0.4f, 0.4f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    Option& option = Option::Instance();
    option.bgmVolume = option.seVolume = option.voiceVolume = c.stored;
    // Init copies the stored options into the manager, so out-of-range values must be corrected on
    // this path as well as in the setters.
    audio->Init();
    EXPECT_FLOAT_EQ(audio->BGMVolume, c.taken);
    EXPECT_FLOAT_EQ(audio->SEVolume, c.taken);
    EXPECT_FLOAT_EQ(audio->VoiceVolume, c.taken);
    // Sets music and effects together.
    audio->SetVolume(c.stored);
    EXPECT_FLOAT_EQ(audio->BGMVolume, c.taken);
    EXPECT_FLOAT_EQ(audio->SEVolume, c.taken);
    audio->SetSEVolume(c.stored);
    EXPECT_FLOAT_EQ(audio->SEVolume, c.taken);
  }
  // A row's own volume times a full setting stays at most 1 on the channels.
  audio->SetBGMVolume(1.0f);
  audio->SetSEVolume(1.0f);
  audio->PlayBGM("BGM_01", true);
  audio->PlaySE("se_010_07", 0);
  // Music channels take their volume on a frame, so one has to pass before they are read.
  frames.Step();
  EXPECT_LE(audio->bgmSource->volume(), 1.0f);
  EXPECT_GE(audio->bgmSource->volume(), 0.0f);
  for (engine::AudioChannel* ch : audio->seSources) {
    EXPECT_LE(ch->volume(), 1.0f);
    EXPECT_GE(ch->volume(), 0.0f);
  }
}

}  // namespace

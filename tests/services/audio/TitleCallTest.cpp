/*
 * Checks which member's title call is chosen and how it is played. The choice is the member's own
 * call if listed, else a random entry other than the first, else none. Playing goes through the
 * sound service's channels, so that test creates an AudioManager beforehand.
 */
#include "services/audio/TitleCall.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/scene/SceneManager.h"
#include "match/MatchRandom.h"
#include "services/audio/AudioManager.h"
#include "support/HeadlessApp.h"

namespace {

using mallowfen::daifugo::MatchRandom;

TEST(TitleCallTest, WhoseCallPlays) {
  struct Case {
    int member;
    std::vector<int> calls;
    std::set<int> allowed;  // empty: no call
  };
  const Case cases[] = {
      {5, {1, 2, 3}, {2, 3}},  // the first entry is never drawn
      {0, {1, 2, 3}, {2, 3}}, {1, {1, 2, 3}, {1}}, {3, {1, 2, 3}, {3}},
      {1, {1}, {1}},          {2, {1}, {}},  // one entry, not the member's
      {0, {1}, {}},           {4, {}, {}},
  };
  // The fixed seed makes every run draw the same sequence.
  MatchRandom random(22);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "member " << c.member << " of " << c.calls.size());
    std::set<int> seen;
    for (int i = 0; i < 1000; ++i) {
      std::optional<int> who = TitleCall::Choose(c.member, c.calls, random);
      // Whether there is a call at all depends on the inputs alone, so it is checked on every
      // draw.
      ASSERT_EQ(who.has_value(), !c.allowed.empty());
      if (who) seen.insert(*who);
    }
    EXPECT_EQ(seen, c.allowed);  // every allowed member is drawn in 1,000
  }
}

class TitleCallPlayTest : public support::HeadlessApp {};

TEST_F(TitleCallPlayTest, TheBuiltInCallPlaysOnceAsAVoice) {
  AudioManager::SetOutput(AudioManager::Output::Offline);
  auto& audio = engine::SceneManager::CreateRoot("AudioManager").AddComponent<AudioManager>();
  // Set before playing, so the channel's volume can be traced to it.
  audio.VoiceVolume = 0.5f;
  ASSERT_TRUE(TitleCall::Play(3));
  ASSERT_EQ(audio.seSources.size(), 1u);
  engine::AudioChannel* c = audio.seSources[0];
  EXPECT_TRUE(c->isPlaying());
  EXPECT_EQ(c->clip()->name(), "title_voice/vlt_003_3");
  EXPECT_FALSE(c->loop());
  EXPECT_FLOAT_EQ(c->volume(), 0.5f);
  EXPECT_FALSE(TitleCall::Play(999));  // no such line: nothing
  // The refused call took no channel; the count is still that of the first.
  EXPECT_EQ(audio.seSources.size(), 1u);
}

}  // namespace

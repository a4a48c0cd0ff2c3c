/*
 * Runs member voice sets, one-off line loads and the sound service's shared set against packages
 * put in the store beforehand, some of them zipped here from generated WAV data. Loading is
 * asynchronous, so a test asks for a package, steps frames through Until and only then looks at
 * clips. Reference counts are checked next to the clips, because a set takes one reference per
 * package and must give it back on unload, on destruction and when the package arrives too late.
 */
#include "services/audio/MemberVoiceSet.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/WorkerPool.h"
#include "services/AssetStoreFixture.h"
#include "services/audio/AudioManager.h"

namespace services_test {
namespace {

// A mono 16-bit WAV file of `frames` frames of a constant level.
std::string Wav(int frames, std::int16_t level) {
  // Writes the low byte first, as RIFF requires: 22050 is 0x5622 and goes out as 22 56 00 00.
  auto u32 = [](std::string& s, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
      s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  };
  auto u16 = [](std::string& s, std::uint16_t v) {
    s.push_back(static_cast<char>(v & 0xFF));
    s.push_back(static_cast<char>(v >> 8));
  };
  std::string w = "RIFF";
  // The RIFF size leaves out its own eight leading bytes: 4 for "WAVE", 24 for the format chunk
  // and 8 for the data header make 36, plus two per frame. 2205 frames give 4446.
  u32(w, 36 + frames * 2);
  w += "WAVEfmt ";
  u32(w, 16);
  // Format 1 is uncompressed PCM; the 1 after it is the channel count.
  u16(w, 1);
  u16(w, 1);
  u32(w, 22050);
  // Bytes per second: the sample rate times one two-byte mono frame, 44100.
  u32(w, 22050 * 2);
  u16(w, 2);
  u16(w, 16);
  w += "data";
  u32(w, frames * 2);
  for (int i = 0; i < frames; ++i)
    u16(w, static_cast<std::uint16_t>(level));
  return w;
}

// A small voice package holding the named lines (and one undecodable one
// when `broken` is given).
std::string VoicePackage(const fs::path& dir, const std::string& name,
                         const std::vector<std::string>& lines, const std::string& broken = "") {
  // Files are gathered before anything is zipped, because the manifest that goes first needs the
  // finished asset list.
  std::vector<std::pair<std::string, std::string>> members;
  std::string assets;
  // Adds the manifest entry and the file together, so the two cannot disagree. The comma goes in
  // front of every entry but the first.
  auto add = [&](const std::string& line, std::string bytes) {
    if (!assets.empty()) assets += ",";
    assets += R"({"name": ")" + line + R"(", "kind": "audio", "file": ")" + line + R"(.wav"})";
    members.emplace_back(line + ".wav", std::move(bytes));
  };
  // 2205 frames at 22050 per second last a tenth of a second.
  for (const std::string& line : lines)
    add(line, Wav(2205, 3000));
  // The bad line is listed in the manifest like the others, so only its decoding can fail.
  if (!broken.empty()) add(broken, "not a sound");
  members.insert(members.begin(),
                 {"package.json", R"({"formatVersion": 1, "name": ")" + name + R"(", "assets": [)" +
                                      assets + R"(], "dependencies": []})"});
  const std::string path = (dir / (name + ".zip")).string();
  int err = 0;
  // Truncating drops the entries of an earlier archive with the same name.
  zip* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
  EXPECT_TRUE(z);
  for (const auto& [file, data] : members) {
    // The final 1 passed to zip_source_buffer hands the buffer to libzip, which releases it with
    // free(), so it has to come from malloc. At least one byte is requested because malloc(0) may
    // return null.
    void* copy = std::malloc(data.size() ? data.size() : 1);
    std::memcpy(copy, data.data(), data.size());
    zip_file_add(z, file.c_str(), zip_source_buffer(z, copy, data.size(), 1), ZIP_FL_ENC_UTF_8);
  }
  // libzip writes the archive only on closing, so this must come before the file is read back.
  EXPECT_EQ(zip_close(z), 0);
  return ReadBytes(path);
}

// Member voice sets over the real store and loader, with the generator's
// packages for member 7 and small packages of the test's own.
class MemberVoiceSetTest : public AssetStoreTest {
 protected:
  void SetUp() override {
    AssetStoreTest::SetUp();
    AudioManager::SetOutput(AudioManager::Output::Offline);
    audio = &engine::SceneManager::CreateRoot("AudioManager").AddComponent<AudioManager>();
    UseList({"voice_vlt_007_o", "voice_vlt_007_i", "voice_vlt_007_ex"});
    for (const char* name : {"voice_vlt_007_o", "voice_vlt_007_i", "voice_vlt_007_ex"})
      Cache(name, Package(name));
  }
  // Frames until `done`, letting the package worker and the pool finish.
  bool Until(const std::function<bool()>& done, int most = 120) {
    // The condition is tested before each step, so one that already holds costs no frame. The
    // background work is drained first so that its results are ready for the frame that follows. A
    // condition that is never true turns this into a plain wait of `most` frames.
    for (int i = 0; i < most; ++i) {
      if (done()) return true;
      engine::AssetPackageDecoder::WaitIdle();
      engine::WorkerPool::Shared().WaitIdle();
      frames.Step();
    }
    return done();
  }
  // References the store holds for the package; 0 once it is unloaded.
  int Refs(const std::string& name) {
    // A package without an entry in the store reads as 0 and is not passed to Count.
    return store->downloadedAssetBundleDic.count(name) ? Count(name) : 0;
  }
  // Counts the ids the set holds, whether or not a clip came with them.
  static int Held(const MemberVoiceSet& set, const std::vector<int>& ids) {
    int n = 0;
    for (int id : ids)
      n += set.IsClip(id);
    return n;
  }

  AudioManager* audio = nullptr;
};

// Member numbers are padded to three digits in both names and longer ones are kept whole, so 4
// becomes 004 and 1234 stays. Voice numbers are not padded.
TEST_F(MemberVoiceSetTest, NamesOfPackagesAndLines) {
  struct Case {
    int member, voice;
    MemberVoiceSet::VoiceType type;
    const char* bundle;
    const char* line;
  };
  const Case cases[] = {
      {7, 30, MemberVoiceSet::outGame, "voice_vlt_007_o", "vlt_007_30"},
      {120, 5, MemberVoiceSet::inGameExtra, "voice_vlt_120_ex", "vlt_120_5"},
      {1234, 4, MemberVoiceSet::outGame, "voice_vlt_1234_o", "vlt_1234_4"},
      {4, 6, MemberVoiceSet::inGame, "voice_vlt_004_i", "vlt_004_6"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MemberVoiceSet::BundleName(c.member, c.type), c.bundle);
    EXPECT_EQ(MemberVoiceSet::VoiceName(c.member, c.voice), c.line);
  }
  EXPECT_EQ(MemberVoiceSet::outGameVoiceIds.size(), 39u);
  EXPECT_EQ(MemberVoiceSet::inGameVoiceIds, std::vector<int>{6});
  EXPECT_EQ(MemberVoiceSet::inGameExtraVoiceIds.size(), 46u);
  EXPECT_EQ(MemberVoiceSet::inGameExtraVoiceIds.back(), 91);
}

TEST_F(MemberVoiceSetTest, TheOutOfMatchLinesArriveTogetherAndPlayOnTheVoiceVolume) {
  MemberVoiceSet set(7);
  set.LoadClip_Out();
  EXPECT_EQ(set.loadingCount(), 1);
  // Nothing counts as held while the package is still on its way.
  EXPECT_FALSE(set.IsClip(36));
  ASSERT_TRUE(Until([&] { return set.loadingCount() == 0; }));
  EXPECT_EQ(Held(set, MemberVoiceSet::outGameVoiceIds), 39);
  EXPECT_EQ(set.loadBundles(), std::vector<std::string>{"voice_vlt_007_o"});
  // One reference for the whole package, however many of its 39 lines became clips.
  EXPECT_EQ(Refs("voice_vlt_007_o"), 1);
  ASSERT_TRUE(set.GetClip(30));
  EXPECT_EQ(set.GetClip(30)->name(), "vlt_007_30");

  MemberVoiceSet::Clip line = set.Play(30);
  ASSERT_EQ(line, set.GetClip(30));
  EXPECT_TRUE(set.IsPlaying());
  // Play does not say which channel it took, so the channel is found by its clip.
  for (engine::AudioChannel* c : audio->seSources)
    if (c->clip() == line) {
      EXPECT_FLOAT_EQ(c->volume(), audio->VoiceVolume);
    }
  // An id outside the lists plays nothing and silences the last line.
  EXPECT_FALSE(set.Play(6));
  EXPECT_FALSE(audio->IsPlaying(line));
  EXPECT_FALSE(set.IsPlaying());

  // Unloading while a line plays: the channel keeps its clip.
  MemberVoiceSet::Clip playing = set.Play(31);
  set.Unload();
  EXPECT_TRUE(audio->IsPlaying(playing));
  EXPECT_FALSE(set.IsClip(31));
  EXPECT_EQ(Refs("voice_vlt_007_o"), 0);
}

TEST_F(MemberVoiceSetTest, AnIdCountsAsHeldOnceThePackageArrivedWithOrWithoutItsLine) {
  // Of the 39 ids asked for, this package has two good lines and one that cannot be decoded.
  Cache("voice_vlt_1234_o",
        VoicePackage(tmp.path(), "voice_vlt_1234_o", {"vlt_1234_4", "vlt_1234_27"}, "vlt_1234_28"));
  MemberVoiceSet set(1234);
  set.LoadClip_Out();
  ASSERT_TRUE(Until([&] { return set.loadingCount() == 0; }));
  EXPECT_TRUE(set.IsClip(36));
  EXPECT_FALSE(set.GetClip(36));
  EXPECT_FALSE(set.GetClip(28));  // undecodable: no clip, no harm
  EXPECT_TRUE(set.GetClip(4));
  EXPECT_EQ(Held(set, MemberVoiceSet::outGameVoiceIds), 39);
  EXPECT_FALSE(set.Play(36));
}

TEST_F(MemberVoiceSetTest, InThenExtraFillsFortySevenIds) {
  MemberVoiceSet set(7);
  set.LoadClip_In();
  set.LoadClip_InEx();
  // The two kinds come from separate packages, so two loads run side by side.
  EXPECT_EQ(set.loadingCount(), 2);
  ASSERT_TRUE(Until([&] { return set.loadingCount() == 0; }));
  // One in-match id and 46 extra ones make 47.
  EXPECT_EQ(
      Held(set, MemberVoiceSet::inGameVoiceIds) + Held(set, MemberVoiceSet::inGameExtraVoiceIds),
      47);
  // Id 4 is on the out-of-match list, which this set was not asked to load.
  EXPECT_FALSE(set.IsClip(4));
  EXPECT_EQ(set.loadBundles().size(), 2u);

  Cache("voice_vlt_120_ex", VoicePackage(tmp.path(), "voice_vlt_120_ex", {"vlt_120_5"}));
  MemberVoiceSet other(120);
  other.LoadClip_InEx();
  ASSERT_TRUE(Until([&] { return other.loadingCount() == 0; }));
  ASSERT_TRUE(other.GetClip(5));
  EXPECT_EQ(other.GetClip(5)->name(), "vlt_120_5");
  EXPECT_FALSE(other.GetClip(7));
}

TEST_F(MemberVoiceSetTest, APackageThatArrivesAfterTheSetWasReleasedIsGivenBackAtOnce) {
  // Someone else holds the package already: its count must end where it was.
  DownloadedAssetBundlePtr held;
  // `held` stands for another user, whose single reference must survive whatever the sets below
  // do.
  loader->LoadAssetBundle("voice_vlt_007_o", [&](DownloadedAssetBundlePtr b) { held = b; });
  ASSERT_TRUE(Until([&] { return held != nullptr; }));
  ASSERT_EQ(Refs("voice_vlt_007_o"), 1);

  struct Case {
    const char* what;
    int framesBeforeRelease;  // 0: before the package arrives
    bool destroy;
  };
  // The first two cases let go of the set before any frame has run; the third runs one frame with
  // the decoder drained, so the load is further along when it is cut off.
  for (const Case c : {Case{"released", 0, false}, Case{"destroyed", 0, true},
                       Case{"released while decoding", 1, false}}) {
    SCOPED_TRACE(c.what);
    auto set = std::make_unique<MemberVoiceSet>(7);
    set->LoadClip_Out();
    for (int i = 0; i < c.framesBeforeRelease; ++i) {
      engine::AssetPackageDecoder::WaitIdle();
      frames.Step();
    }
    if (c.destroy)
      set.reset();
    else
      set->Unload();
    // Ten more frames give the abandoned load time to finish with no set to receive it.
    Until([] { return false; }, 10);
    // A reference that was not returned would show as 2, and one returned twice as 0.
    EXPECT_EQ(Refs("voice_vlt_007_o"), 1);
    // In the destroyed case there is no set left to ask.
    if (set) {
      EXPECT_FALSE(set->IsClip(4));
    }
  }
}

TEST_F(MemberVoiceSetTest, OneOffLines) {
  // Makes the server answer as if it had no such package.
  missing.insert("voice_vlt_005_o");
  int calls = 0;
  MemberVoiceSet::Clip got;
  std::string from;
  auto record = [&](MemberVoiceSet::Clip clip, const std::string& name) {
    ++calls;
    got = clip;
    from = name;
  };
  // A package the server lacks never calls back.
  MemberVoiceSet::LoadMemberVoiceClip(5, 4, MemberVoiceSet::outGame, record);
  Until([] { return false; }, 30);
  EXPECT_EQ(calls, 0);
  // A single request shows that the failed download was not tried again during those frames.
  EXPECT_EQ(Requests("voice_vlt_005_o"), 1);

  MemberVoiceSet::LoadMemberVoiceClip(7, 33, MemberVoiceSet::outGame, record);
  ASSERT_TRUE(Until([&] { return calls == 1; }));
  ASSERT_TRUE(got);
  EXPECT_EQ(got->name(), "vlt_007_33");
  EXPECT_EQ(from, "voice_vlt_007_o");
  EXPECT_EQ(Refs("voice_vlt_007_o"), 1);  // the receiver's reference
  // Unloading an empty name is accepted and does nothing to the count; the name given to the
  // callback is what releases the package.
  MemberVoiceSet::Unload("");
  MemberVoiceSet::Unload(from);
  EXPECT_EQ(Refs("voice_vlt_007_o"), 0);

  // Through the sound service without an owner: called, then released.
  calls = 0;
  audio->LoadMemberVoiceOnce(7, 4, MemberVoiceSet::outGame, record);
  ASSERT_TRUE(Until([&] { return calls == 1; }));
  EXPECT_EQ(got->name(), "vlt_007_4");
  // The service has already returned the reference, while `got` still holds a usable clip.
  EXPECT_EQ(Refs("voice_vlt_007_o"), 0);
  // With an owner gone by then: nothing, and released.
  struct Screen : engine::Component {};
  engine::Node& node = engine::SceneManager::CreateRoot("screen");
  calls = 0;
  audio->LoadMemberVoiceOnce(7, 4, MemberVoiceSet::outGame, record, &node.AddComponent<Screen>());
  // The owner goes before any frame has run, so the load finishes after it.
  node.Destroy();
  Until([] { return false; }, 10);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(Refs("voice_vlt_007_o"), 0);
  // With downloads off nothing loads.
  GameData::Instance().enableDownloadBundle = false;
  MemberVoiceSet set(7);
  set.LoadClip_Out();
  // The request is dropped and not counted as loading, so waiting for zero would end at once.
  EXPECT_EQ(set.loadingCount(), 0);
  EXPECT_FALSE(set.IsClip(4));
}

TEST_F(MemberVoiceSetTest, TheServiceKeepsOneSetForTheFavouriteMember) {
  audio->LoadMemberVoice(7);
  MemberVoiceSet* first = audio->memberVoiceSet.get();
  ASSERT_TRUE(first);
  // A second call for the same member keeps the set and whatever it has loaded.
  audio->LoadMemberVoice(7);
  EXPECT_EQ(audio->memberVoiceSet.get(), first);
  ASSERT_TRUE(Until([&] { return first->IsClip(4); }));
  audio->PlayMemberVoice(4);
  EXPECT_TRUE(audio->IsPlaying(first->GetClip(4)));
  audio->StopMemberVoice();
  EXPECT_FALSE(audio->IsPlaying(first->GetClip(4)));
  // `first` must not be used after this, because the service drops the set it points to.
  audio->UnoadMemberVoice();
  EXPECT_FALSE(audio->memberVoiceSet);
  EXPECT_EQ(Refs("voice_vlt_007_o"), 0);
  audio->PlayMemberVoice(4);  // no set: nothing
}

}  // namespace
}  // namespace services_test

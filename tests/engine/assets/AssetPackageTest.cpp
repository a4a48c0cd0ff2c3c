/*
 * Checks that asset packages, zip archives or loose folders described by a JSON manifest, open,
 * look up, read and decode correctly, and that malformed ones are refused with a reason. Helpers
 * build a small picture, a manifest and an archive in a scratch folder; most tests then change one
 * part and open the result. Some faults are found when the package opens, others not until an
 * asset is read or decoded, so the tests check the two stages separately. The last test runs the
 * same work through the asynchronous decoder, whose answers wait for the main thread's queue.
 */
#include "engine/assets/AssetPackage.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <zip.h>

#include <unistd.h>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/AssetPackageDecoder.h"
#include "engine/scene/MainThread.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

using Members = std::vector<std::pair<std::string, std::string>>;

// A scratch folder for the archives of one test.
class AssetPackageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and test name keep parallel runs apart. Clearing the folder first removes
    // what a crashed run with the same id may have left.
    dir_ = fs::temp_directory_path() /
           ("asset_package_test_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Writes a zip archive of the given members, in order.
  std::string Write(const std::string& file, const Members& members) {
    std::string path = (dir_ / file).string();
    int err = 0;
    // ZIP_TRUNCATE drops any earlier archive of that name, so a loop can write the same file again
    // for each case.
    zip* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    EXPECT_NE(z, nullptr);
    for (const auto& [name, data] : members) {
      // libzip does not copy the buffer and reads it as late as zip_close, so each member gets its
      // own heap copy. The last argument of zip_source_buffer hands that copy over, and libzip
      // releases it with free, which is why it must come from malloc. An empty member still asks
      // for one byte to get a real pointer.
      void* copy = std::malloc(data.size() ? data.size() : 1);
      std::memcpy(copy, data.data(), data.size());
      zip_source_t* src = zip_source_buffer(z, copy, data.size(), 1);
      EXPECT_GE(zip_file_add(z, name.c_str(), src, ZIP_FL_ENC_UTF_8), 0) << name;
    }
    // The archive is written to disk here; until this call the members are just queued.
    EXPECT_EQ(zip_close(z), 0);
    return path;
  }

  // Encodes a w x h picture whose right half has the given colour, packed as 0xRRGGBBAA, and whose
  // left half is opaque blue. 0xFF0000FF therefore gives blue on the left and opaque red on the
  // right.
  static std::string Png(int w, int h, Uint32 rgba) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(
        s, nullptr,
        SDL_MapRGBA(s->format, rgba >> 24, (rgba >> 16) & 255, (rgba >> 8) & 255, rgba & 255));
    // Left half a second colour, so a cut-out rect can be told apart.
    SDL_Rect left{0, 0, w / 2, h};
    SDL_FillRect(s, &left, SDL_MapRGBA(s->format, 0, 0, 255, 255));
    std::vector<char> buf(1 << 20);
    SDL_RWops* rw = SDL_RWFromMem(buf.data(), static_cast<int>(buf.size()));
    IMG_SavePNG_RW(s, rw, 0);
    // The stream position after saving is the encoded length. It has to be read before the stream
    // is closed, and it cuts off the unused rest of the buffer.
    auto size = SDL_RWtell(rw);
    SDL_RWclose(rw);
    SDL_FreeSurface(s);
    return std::string(buf.data(), static_cast<std::size_t>(size));
  }

  // guide_B_3 stands before guide_A_3 so that manifest order differs from name order. Its rect
  // starts at x = 8, the red half of the 16 x 4 atlas, while guide_A_3 covers the blue half and
  // leaves out pivot and border so that the defaults apply.
  static std::string Manifest() {
    return R"({"formatVersion": 1, "name": "guidemember3", "assets": [
      {"name": "guide_B_3", "kind": "sprite", "file": "atlas.png", "rect": [8, 0, 8, 4],
       "pivot": [0.5, 0], "border": [1, 2, 3, 4]},
      {"name": "guide_A_3", "kind": "sprite", "file": "atlas.png", "rect": [0, 0, 8, 4]},
      {"name": "atlas", "kind": "texture", "file": "atlas.png"},
      {"name": "vlt_003_6", "kind": "audio", "file": "vlt_003_6.wav"},
      {"name": "Style", "kind": "data", "file": "style.json"}
    ], "dependencies": ["fxhonnin_team"]})";
  }

  // An archive holding the manifest and each file it names; the 1000-byte WAV is filler, since it
  // is read as bytes and not decoded as sound.
  std::string Good() {
    return Write("good", {{"package.json", Manifest()},
                          {"atlas.png", Png(16, 4, 0xFF0000FF)},
                          {"vlt_003_6.wav", std::string(1000, 'w')},
                          {"style.json", R"({"lstInfo": []})"}});
  }

  fs::path dir_;
};

TEST_F(AssetPackageTest, OpensAndListsAssetsInManifestOrder) {
  std::string error;
  auto pkg = AssetPackage::Open(Good(), &error);
  ASSERT_TRUE(pkg) << error;
  EXPECT_EQ(pkg->Name(), "guidemember3");
  EXPECT_EQ(pkg->Dependencies(), std::vector<std::string>{"fxhonnin_team"});
  auto sprites = pkg->All(AssetKind::Sprite);
  ASSERT_EQ(sprites.size(), 2u);
  EXPECT_EQ(sprites[0]->name, "guide_B_3");  // manifest order, not name order
  EXPECT_EQ(sprites[1]->name, "guide_A_3");
  EXPECT_EQ(sprites[0]->rect, (AssetRect{8, 0, 8, 4}));
  EXPECT_FLOAT_EQ(sprites[0]->pivot[1], 0.0f);
  EXPECT_EQ(sprites[0]->border, (std::array<int, 4>{1, 2, 3, 4}));
  EXPECT_FLOAT_EQ(sprites[1]->pivot[0], 0.5f);  // default pivot
  EXPECT_EQ(pkg->All(AssetKind::Audio).size(), 1u);
}

TEST_F(AssetPackageTest, NamesCompareWithoutAsciiCase) {
  auto pkg = AssetPackage::Open(Good());
  ASSERT_TRUE(pkg);
  ASSERT_TRUE(pkg->Find("GUIDE_a_3"));
  EXPECT_EQ(pkg->Find("GUIDE_a_3")->name, "guide_A_3");
  EXPECT_TRUE(pkg->Find("style", AssetKind::Data));
  // The name exists but with kind data, so asking for another kind finds nothing.
  EXPECT_FALSE(pkg->Find("style", AssetKind::Text));
  EXPECT_FALSE(pkg->Find("guide_C_3"));
}

TEST_F(AssetPackageTest, ReadsBytesAndDecodesPictures) {
  auto pkg = AssetPackage::Open(Good());
  ASSERT_TRUE(pkg);
  std::vector<std::uint8_t> bytes;
  ASSERT_TRUE(pkg->ReadAsset(*pkg->Find("vlt_003_6"), bytes));
  EXPECT_EQ(bytes.size(), 1000u);

  SurfacePtr whole = pkg->DecodePicture(*pkg->Find("atlas"));
  ASSERT_TRUE(whole);
  EXPECT_EQ(whole->w, 16);
  SurfacePtr right = pkg->DecodeSprite(*pkg->Find("guide_B_3"));
  ASSERT_TRUE(right);
  EXPECT_EQ(right->w, 8);
  Uint8 r, g, b, a;
  // The first pixel of the cut-out is column 8 of the atlas, exactly where the blue half ends. A
  // rect that was ignored or off by one to the left would give blue here.
  SDL_GetRGBA(static_cast<Uint32*>(right->pixels)[0], right->format, &r, &g, &b, &a);
  EXPECT_EQ(r, 255);  // the red half, not the blue one
  EXPECT_EQ(b, 0);
  // An entry that is not a picture gives no surface, though its bytes can be read.
  EXPECT_FALSE(pkg->DecodePicture(*pkg->Find("vlt_003_6")));
}

TEST_F(AssetPackageTest, RefusesUnsafeMemberNames) {
  for (const char* name :
       {"../evil.png", "a/../../evil", "/etc/passwd", "a\\b.png", "C:x", "./a", "a//b"}) {
    // The other members are complete and match the manifest, so the extra name is the one reason
    // left to refuse. The error text is checked as well, to make sure that no other check caused
    // the failure.
    std::string path = Write("bad", {{"package.json", Manifest()},
                                     {"atlas.png", Png(16, 4, 0xFF0000FF)},
                                     {"vlt_003_6.wav", "w"},
                                     {"style.json", "{}"},
                                     {name, "x"}});
    std::string error;
    EXPECT_FALSE(AssetPackage::Open(path, &error)) << name;
    EXPECT_NE(error.find("unsafe member name"), std::string::npos) << name << ": " << error;
  }
}

TEST_F(AssetPackageTest, RefusesTruncatedArchive) {
  std::string path = Good();
  auto size = fs::file_size(path);
  // A zip keeps its directory at the end of the file, so losing even the last 10 bytes damages the
  // record that locates it. The other lengths keep half, a few bytes and nothing. The explicit
  // uintmax_t gives the list a single element type.
  for (auto keep : {size - 10, size / 2, std::uintmax_t{30}, std::uintmax_t{0}}) {
    std::string cut = (dir_ / "cut").string();
    fs::copy_file(path, cut, fs::copy_options::overwrite_existing);
    fs::resize_file(cut, keep);
    std::string error;
    EXPECT_FALSE(AssetPackage::Open(cut, &error)) << keep;
    EXPECT_FALSE(error.empty());
  }
}

TEST_F(AssetPackageTest, RefusesCorruptedMemberData) {
  std::string path = Write("c", {{"package.json", Manifest()},
                                 {"atlas.png", Png(16, 4, 0xFF0000FF)},
                                 {"vlt_003_6.wav", std::string(5000, 'w')},
                                 {"style.json", "{}"}});
  // Flip bytes inside the stored data of the WAV member (after the manifest
  // and picture): the CRC check must catch it.
  std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
  std::string all((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  auto at = all.find("vlt_003_6.wav");
  ASSERT_NE(at, std::string::npos);
  // 13 is the length of the member name found above, so the write starts 8 bytes past the end of
  // that name.
  f.seekp(static_cast<std::streamoff>(at + 13 + 8));
  f.write("\x55\xAA\x55", 3);
  f.close();
  // Both outcomes are accepted: the archive may be refused here, or open and then fail when the
  // member is read.
  auto pkg = AssetPackage::Open(path);
  if (pkg) {  // the member table is intact; reading the member must fail
    std::vector<std::uint8_t> bytes;
    std::string error;
    EXPECT_FALSE(pkg->ReadAsset(*pkg->Find("vlt_003_6"), bytes, &error));
    EXPECT_FALSE(error.empty());
  }
}

TEST_F(AssetPackageTest, RefusesOversizedMembers) {
  AssetPackageLimits limits;
  // The 5000-byte WAV is over this limit and the other members are under it. A run of one letter
  // packs down to far less than 4000 bytes, so the refusal shows that the unpacked size counts.
  limits.maxEntrySize = 4000;
  std::string path = Write("big", {{"package.json", Manifest()},
                                   {"atlas.png", Png(16, 4, 0xFF0000FF)},
                                   {"vlt_003_6.wav", std::string(5000, 'w')},
                                   {"style.json", "{}"}});
  std::string error;
  EXPECT_FALSE(AssetPackage::Open(path, &error, limits));
  EXPECT_NE(error.find("too large"), std::string::npos) << error;

  // Each limit is tried alone, with the others back at their defaults.
  limits = {};
  // The WAV alone uses up exactly 5000 bytes, so the remaining members push the sum over.
  limits.maxTotalSize = 5000;
  EXPECT_FALSE(AssetPackage::Open(path, &error, limits));
  limits = {};
  limits.maxManifestSize = 10;
  EXPECT_FALSE(AssetPackage::Open(path, &error, limits));
  // The same archive opens under the default limits, which shows that the refusals came from the
  // limits and not from the file.
  EXPECT_TRUE(AssetPackage::Open(path, &error));
}

TEST_F(AssetPackageTest, DecodesOnlyPicturesOfAllowedFormatAndSize) {
  std::string manifest = R"({"formatVersion": 1, "name": "p", "assets": [
      {"name": "big", "kind": "texture", "file": "big.png"},
      {"name": "bmp", "kind": "texture", "file": "a.bmp"},
      {"name": "fake", "kind": "texture", "file": "fake.png"}]})";
  // A PNG whose header claims 100000 x 100000 pixels.
  std::string big = Png(4, 4, 0xFF0000FF);
  // In a PNG the width is a big-endian number at bytes 16 to 19 and the height follows at 20 to
  // 23. 00 01 86 A0 is 65536 + 34464 = 100000, and the replace below copies it into the height.
  big[16] = 0;
  big[17] = 1;
  big[18] = static_cast<char>(0x86);
  big[19] = static_cast<char>(0xA0);
  big.replace(20, 4, big.substr(16, 4));
  auto pkg = AssetPackage::Open(Write("pics", {{"package.json", manifest},
                                               {"big.png", big},
                                               {"a.bmp", "BM\x3A\0\0\0"},
                                               {"fake.png", "not a picture at all"}}));
  // Opening succeeds although none of the three pictures can be used: picture content is not
  // judged until it is decoded.
  ASSERT_TRUE(pkg);
  for (const char* name : {"big", "bmp", "fake"}) {
    std::string error;
    EXPECT_FALSE(pkg->DecodePicture(*pkg->Find(name), &error)) << name;
    EXPECT_FALSE(error.empty()) << name;
  }
  AssetPackageLimits small;
  // 16 x 4 is 64 pixels, one more than allowed.
  small.maxPicturePixels = 63;  // the 16 x 4 picture of the good package
  auto good = AssetPackage::Open(Good(), nullptr, small);
  ASSERT_TRUE(good);
  EXPECT_FALSE(good->DecodePicture(*good->Find("atlas")));
}

TEST_F(AssetPackageTest, ReadsAFolderOfLooseFiles) {
  fs::create_directories(dir_ / "folder" / "iconItem");
  // The temporary stream closes at the end of the statement, so the file is complete on disk
  // before the package is opened.
  std::ofstream(dir_ / "folder" / "iconItem" / "icon_heart_01.png", std::ios::binary)
      << Png(16, 4, 0xFF0000FF);
  std::ofstream(dir_ / "folder" / "builtin.json") << R"({"formatVersion": 1, "name": "builtin",
      "assets": [{"name": "iconItem/icon_heart_01", "kind": "sprite",
                  "file": "iconItem/icon_heart_01.png", "rect": [0, 0, 16, 4]}]})";
  std::string error;
  auto pkg = AssetPackage::OpenFolder((dir_ / "folder").string(), "builtin.json", &error);
  ASSERT_TRUE(pkg) << error;
  const AssetEntry* heart = pkg->Find("ICONITEM/icon_heart_01", AssetKind::Sprite);
  ASSERT_TRUE(heart);
  SurfacePtr s = pkg->DecodeSprite(*heart, &error);
  ASSERT_TRUE(s) << error;
  EXPECT_EQ(s->w, 16);

  AssetPackageLimits small;
  small.maxEntrySize = 10;
  auto capped = AssetPackage::OpenFolder((dir_ / "folder").string(), "builtin.json", &error, small);
  // The picture is larger than 10 bytes, yet the folder opens: for loose files the entry limit
  // takes effect on reading.
  ASSERT_TRUE(capped);
  std::vector<std::uint8_t> bytes;
  EXPECT_FALSE(capped->ReadAsset(*capped->Find("iconItem/icon_heart_01"), bytes));

  // A path that climbs out, an absolute path and a file that does not exist each make the whole
  // folder fail to open, before any asset is read.
  for (const char* file : {"../outside.png", "/etc/passwd", "iconItem/missing.png"}) {
    std::ofstream(dir_ / "folder" / "bad.json")
        << R"({"formatVersion": 1, "name": "b", "assets": [{"name": "x", "kind": "texture", "file": ")"
        << file << R"("}]})";
    EXPECT_FALSE(AssetPackage::OpenFolder((dir_ / "folder").string(), "bad.json")) << file;
  }
  EXPECT_FALSE(AssetPackage::OpenFolder((dir_ / "folder").string(), "../builtin.json"));
}

TEST_F(AssetPackageTest, RefusesBadManifests) {
  const std::string png = Png(16, 4, 0xFF0000FF);
  struct Case {
    const char* why;
    Members members;
  };
  // Each case has one fault and otherwise stays well formed. 1e300 is valid JSON but beyond the
  // largest float, about 3.4e38. The names x and X count as duplicates because lookups ignore
  // ASCII case.
  const std::vector<Case> cases = {
      {"no manifest", {{"atlas.png", png}}},
      {"not JSON", {{"package.json", "{\"formatVersion\": 1,"}}},
      {"future format", {{"package.json", R"({"formatVersion": 2, "name": "a", "assets": []})"}}},
      {"no name", {{"package.json", R"({"formatVersion": 1, "name": "", "assets": []})"}}},
      {"missing file",
       {{"package.json",
         R"({"formatVersion": 1, "name": "a", "assets": [{"name": "x", "kind": "texture", "file": "x.png"}]})"}}},
      {"unknown kind",
       {{"package.json",
         R"({"formatVersion": 1, "name": "a", "assets": [{"name": "x", "kind": "mesh", "file": "atlas.png"}]})"},
        {"atlas.png", png}}},
      {"sprite without rect",
       {{"package.json",
         R"({"formatVersion": 1, "name": "a", "assets": [{"name": "x", "kind": "sprite", "file": "atlas.png"}]})"},
        {"atlas.png", png}}},
      {"pivot beyond a float",
       {{"package.json",
         R"({"formatVersion": 1, "name": "a", "assets": [{"name": "x", "kind": "sprite", "file": "atlas.png",
             "rect": [0, 0, 4, 4], "pivot": [1e300, 0]}]})"},
        {"atlas.png", png}}},
      {"duplicate name",
       {{"package.json",
         R"({"formatVersion": 1, "name": "a", "assets": [{"name": "x", "kind": "texture", "file": "atlas.png"},
             {"name": "X", "kind": "texture", "file": "atlas.png"}]})"},
        {"atlas.png", png}}},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(AssetPackage::Open(Write("m", c.members), &error)) << c.why;
    EXPECT_FALSE(error.empty()) << c.why;
  }
  EXPECT_FALSE(AssetPackage::Open((dir_ / "absent").string()));
}

TEST_F(AssetPackageTest, ManifestWriterRoundTrips) {
  AssetManifest m;
  ASSERT_TRUE(ParseAssetManifest(Manifest(), m));
  AssetManifest again;
  std::string error;
  ASSERT_TRUE(ParseAssetManifest(WriteAssetManifest(m), again, &error)) << error;
  // A fatal check, because the loop below indexes both lists by the length of the first. Parsed
  // values are compared rather than text, so the writer is free to lay out its JSON differently.
  ASSERT_EQ(again.assets.size(), m.assets.size());
  for (std::size_t i = 0; i < m.assets.size(); ++i) {
    EXPECT_EQ(again.assets[i].name, m.assets[i].name);
    EXPECT_EQ(again.assets[i].kind, m.assets[i].kind);
    EXPECT_EQ(again.assets[i].rect, m.assets[i].rect);
    EXPECT_EQ(again.assets[i].pivot, m.assets[i].pivot);
    EXPECT_EQ(again.assets[i].border, m.assets[i].border);
  }
  EXPECT_EQ(again.dependencies, m.dependencies);
  AssetManifest unicode;
  ASSERT_TRUE(ParseAssetManifest(
      R"({"formatVersion": 1, "name": "\u3072\ud83c\udccf", "assets": []})", unicode));
  // The escape 3072 becomes three UTF-8 bytes. The surrogate pair d83c dccf must be joined into
  // the single code point 1F0CF, which takes four bytes, and not encoded as two halves.
  EXPECT_EQ(unicode.name, "\xE3\x81\xB2\xF0\x9F\x83\x8F");
}

TEST_F(AssetPackageTest, DecoderAnswersOnTheMainThreadInOrder) {
  // The queue is shared by the whole process, so leftovers from another test would otherwise run
  // here. The callbacks capture locals by reference, so they must also be run before this test
  // returns.
  MainThread::Clear();
  std::vector<std::string> answers;
  std::shared_ptr<AssetPackage> opened;
  AssetPackageDecoder::OpenAsync(Good(), [&](std::shared_ptr<AssetPackage> p, std::string error) {
    EXPECT_TRUE(error.empty()) << error;
    opened = std::move(p);
  });
  AssetPackageDecoder::OpenAsync((dir_ / "absent").string(),
                                 [&](std::shared_ptr<AssetPackage> p, std::string error) {
                                   EXPECT_FALSE(p);
                                   EXPECT_FALSE(error.empty());
                                   answers.push_back("absent");
                                 });
  // Waits for the background work to finish but runs no callbacks; they stay queued until
  // RunPending.
  AssetPackageDecoder::WaitIdle();
  EXPECT_FALSE(opened);  // nothing runs before the main thread takes its queue
  MainThread::RunPending();
  ASSERT_TRUE(opened);

  AssetPackageDecoder::DecodeAsync(opened, "GUIDE_A_3", AssetKind::Sprite, [&](DecodedAsset a) {
    ASSERT_TRUE(a.ok()) << a.error;
    EXPECT_EQ(a.entry->name, "guide_A_3");
    ASSERT_TRUE(a.surface);
    // The surface is the whole 16-pixel atlas, not the 8-pixel sprite; the entry carries the rect
    // to cut out.
    EXPECT_EQ(a.surface->w, 16);
    answers.push_back("sprite");
  });
  AssetPackageDecoder::DecodeAsync(opened, "vlt_003_6", AssetKind::Audio, [&](DecodedAsset a) {
    ASSERT_TRUE(a.ok()) << a.error;
    EXPECT_EQ(a.bytes.size(), 1000u);
    answers.push_back("audio");
  });
  // An unknown name still gets its answer, in its turn, with an error instead of an asset.
  AssetPackageDecoder::DecodeAsync(opened, "guide_Z_3", AssetKind::Sprite, [&](DecodedAsset a) {
    EXPECT_FALSE(a.ok());
    answers.push_back("missing");
  });
  AssetPackageDecoder::WaitIdle();
  MainThread::RunPending();
  // The first entry comes from the earlier RunPending; the other three follow in the order they
  // were requested.
  EXPECT_EQ(answers, (std::vector<std::string>{"absent", "sprite", "audio", "missing"}));
}

}  // namespace
}  // namespace engine

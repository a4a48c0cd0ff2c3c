/*
 * Checks the file naming, the version list, the registry of cached files and the download handler,
 * with no server and no frame loop. The plain tests pass names and JSON text straight to the
 * parsers, while the fixture's tests work on real files in a temporary folder that SetUp makes the
 * data path. AssetBundleUtility holds its hash map, sizes and registry in static state that
 * outlives a test, so SetUp clears the map and the sizes each time. A version list ties the parts
 * together: it gives the hash that names a cached file and the size that file must have.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "foundation/Utility.h"
#include "platform/TempDir.h"
#include "services/assets/AssetBundleHashDataList.h"
#include "services/assets/AssetBundleUtility.h"
#include "services/assets/FileDownloadHandler.h"
#include "support/TestSecrets.h"

namespace fs = std::filesystem;

namespace {

class AssetUtilityTest : public ::testing::Test {
 protected:
  // The data path must be set before the cache folder is created, because that folder lies under
  // it. Clearing the hash map matters too: a map left by an earlier test would change the file
  // names that GetBundleNameToHash gives.
  void SetUp() override {
    support::UseFilePassPhrase("asset-utility-pass");
    support::UseIv("0123456789abcdef");
    mallowfen::Utility::SetPersistentDataPath(tmp.path().string());
    AssetBundleUtility::Init();
    AssetBundleUtility::dicBundlHash.reset();
    AssetBundleUtility::dicBundlSize.clear();
    fs::create_directories(AssetBundleUtility::CacheFolder());
  }
  // Takes the file name as it stands on disk: no name is mapped to a hash and nothing is
  // registered, so a test can make files the registry does not know. The stream is a temporary, so
  // the file is flushed and closed by the end of the statement.
  void Write(const std::string& name, const std::string& bytes) {
    std::ofstream(AssetBundleUtility::LocalStorageFilePath(name), std::ios::binary) << bytes;
  }
  platform_test::TempDir tmp;
};

// SHA-256 of "abc".
constexpr const char* kAbc = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";

TEST(AssetNames, OnlyPlainNamesBecomeFileNames) {
  // 128 characters is the longest name accepted; the refused list below holds the same name with
  // one more, 129, so both sides of the limit are checked.
  const std::string longest(128, 'a');
  for (const std::string& ok :
       {std::string("iconface0001"), std::string("10111_s"), std::string("voice-vlt_003"), longest})
    EXPECT_TRUE(AssetBundleUtility::IsSafeName(ok)) << ok;
  // A single dot inside a name is enough for refusal, as are both kinds of slash, a trailing space
  // and the two UTF-8 bytes of an accented letter.
  for (const std::string& bad :
       {std::string(""), std::string(".."), std::string("a/b"), std::string("a.b"),
        std::string("x\\y"), std::string("name "), longest + "a", std::string("caf\xc3\xa9")})
    EXPECT_FALSE(AssetBundleUtility::IsSafeName(bad)) << bad;
}

TEST(AssetVersionList, ReadsAndWritesTheTextForm) {
  // The first size does not fit in 32 bits (the unsigned limit is 4294967295), so it shows that
  // sizes are carried in a wider type. The second entry has an unknown key, "extra", which is read
  // past and does not come back in ToJson.
  const std::string text =
      R"({"time":"20260101","assetBundleHashDatas":[{"assetBundleName":"iconface0001",)"
      R"("assetBundleHash":"abc123","assetBundleSize":5000000000,"download":true},)"
      R"({"assetBundleName":"sound_se","assetBundleHash":"def","assetBundleSize":3,"download":false,"extra":1}]})";
  auto list = AssetBundleHashDataList::Parse(text);
  ASSERT_TRUE(list);
  EXPECT_EQ(list->time, "20260101");
  ASSERT_EQ(list->assetBundleHashDatas.size(), 2u);
  EXPECT_EQ(list->assetBundleHashDatas[0].assetBundleSize, 5000000000);
  EXPECT_TRUE(list->assetBundleHashDatas[0].download);
  // The text is compared whole, so the order of the keys and the lack of spaces are part of what
  // is checked.
  EXPECT_EQ(
      list->ToJson(),
      R"({"time":"20260101","assetBundleHashDatas":[{"assetBundleName":"iconface0001",)"
      R"("assetBundleHash":"abc123","assetBundleSize":5000000000,"download":true},)"
      R"({"assetBundleName":"sound_se","assetBundleHash":"def","assetBundleSize":3,"download":false}]})");
  // Missing keys take the defaults; a stored copy must carry its stamp.
  auto bare = AssetBundleHashDataList::Parse(R"({"assetBundleHashDatas":[]})");
  ASSERT_TRUE(bare);
  EXPECT_EQ(bare->time, "");
  EXPECT_FALSE(AssetBundleHashDataList::Parse(R"({"assetBundleHashDatas":[]})", true));
}

TEST(AssetVersionList, RefusesAListThatNamesAnUnsafeFile) {
  // Each text breaks one rule: a wrong type at some level, a name or hash that holds a path, an
  // empty hash, or a size that is negative, quoted or too large. The hash is checked like a name
  // because it becomes the file name in the cache folder. The largest size here is 2^64-1, above
  // the signed 64-bit limit of 9223372036854775807. Parse then returns no list at all instead of
  // one without the bad entry.
  const std::vector<std::string> bad = {
      R"([])",
      R"({"time":1})",
      R"({"assetBundleHashDatas":{}})",
      R"({"assetBundleHashDatas":[1]})",
      R"({"assetBundleHashDatas":[{"assetBundleName":"../etc","assetBundleHash":"h"}]})",
      R"({"assetBundleHashDatas":[{"assetBundleName":"a","assetBundleHash":"x/../../y"}]})",
      R"({"assetBundleHashDatas":[{"assetBundleName":"a","assetBundleHash":""}]})",
      R"({"assetBundleHashDatas":[{"assetBundleName":"a","assetBundleHash":"h","assetBundleSize":-1}]})",
      R"({"assetBundleHashDatas":[{"assetBundleName":"a","assetBundleHash":"h","assetBundleSize":"9"}]})",
      R"({"assetBundleHashDatas":[{"assetBundleName":"a","assetBundleHash":"h","download":1}]})",
      R"({"assetBundleHashDatas":[{"assetBundleName":"a","assetBundleHash":"h","assetBundleSize":18446744073709551615}]})",
      "not json"};
  for (const std::string& text : bad)
    EXPECT_FALSE(AssetBundleHashDataList::Parse(text)) << text;
}

TEST_F(AssetUtilityTest, NamesMapToHashesAndTheRegistryAloneSaysWhatIsCached) {
  // With no hash map installed a name stands for itself. The same fallback serves a name missing
  // from an installed map, as "unlisted" shows below.
  EXPECT_EQ(AssetBundleUtility::GetBundleNameToHash("iconface0001"), "iconface0001");
  EXPECT_EQ(AssetBundleUtility::LocalStorageFilePath("h1"),
            (tmp.path() / "AssetBundle" / "h1").string());
  EXPECT_EQ(AssetBundleUtility::GetPlatformFolder(), "android");
  EXPECT_FALSE(AssetBundleUtility::PlatformFolder(AssetBundleUtility::Platform::Other));

  AssetBundleUtility::SetBundlHashDictionary({{"iconface0001", "h1"}, {"other", "h2"}});
  EXPECT_EQ(AssetBundleUtility::GetBundleNameToHash("iconface0001"), "h1");
  EXPECT_EQ(AssetBundleUtility::GetBundleNameToHash("unlisted"), "unlisted");
  EXPECT_EQ(AssetBundleUtility::GetHashToBundleName("h2"), "other");

  Write("h1", "on disk");
  // IsFileExists maps the name to its hash and looks that up in the registry, not on the disk: h1
  // is already written here and still counts as absent.
  EXPECT_FALSE(AssetBundleUtility::IsFileExists("iconface0001"));  // not registered
  AssetBundleUtility::AddFileExists(std::string("h1"));
  EXPECT_TRUE(AssetBundleUtility::IsFileExists("iconface0001"));
  EXPECT_FALSE(AssetBundleUtility::IsFileExists("h1x"));
  // The string overload adds one file, but the vector overload replaces the whole registry, so h1
  // drops out. No file h2 was ever written, yet "other" now counts as cached.
  AssetBundleUtility::AddFileExists(std::vector<std::string>{"h2"});
  EXPECT_FALSE(AssetBundleUtility::IsFileExists("iconface0001"));
  EXPECT_TRUE(AssetBundleUtility::IsFileExists("other"));
  AssetBundleUtility::ClearFileExists();
  EXPECT_FALSE(AssetBundleUtility::IsFileExists("other"));
}

TEST_F(AssetUtilityTest, ARepeatedNameKeepsItsFirstEntry) {
  auto list = AssetBundleHashDataList::Parse(
      R"({"time":"t","assetBundleHashDatas":[{"assetBundleName":"a","assetBundleHash":"h1","assetBundleSize":3},)"
      R"({"assetBundleName":"a","assetBundleHash":"h2","assetBundleSize":9}]})");
  ASSERT_TRUE(list);
  // Both dictionaries must keep the same entry. Mixing h1 with size 9 would make the file of the
  // first entry, 3 bytes long, look damaged.
  AssetBundleUtility::SetBundlDictionaries(*list);
  EXPECT_EQ(AssetBundleUtility::GetBundleNameToHash("a"), "h1");
  EXPECT_EQ(AssetBundleUtility::GetBundleSize("a"), 3);
  EXPECT_EQ(list->Find("a")->assetBundleHash, "h1");
  // A name outside the list has no size, which is different from a size of zero.
  EXPECT_FALSE(AssetBundleUtility::GetBundleSize("b"));
}

TEST_F(AssetUtilityTest, TheStoredListIsAbsentWhenItCannotBeRead) {
  EXPECT_FALSE(AssetBundleUtility::IsExistsLocalVersionFile());
  EXPECT_FALSE(AssetBundleUtility::LoadLocalVersionList());
  AssetBundleHashDataList list;
  list.time = "t1";
  list.assetBundleHashDatas.push_back({"a", "h1", 3, true});
  AssetBundleUtility::SaveLocalVersionList(list);
  ASSERT_TRUE(AssetBundleUtility::IsExistsLocalVersionFile());
  auto read = AssetBundleUtility::LoadLocalVersionList();
  ASSERT_TRUE(read);
  // The two lists are compared through their JSON text, which covers the stamp and every field of
  // the entry at once.
  EXPECT_EQ(read->ToJson(), list.ToJson());

  const std::string path = AssetBundleUtility::LocalStorageFilePath("AssetVersion.json");
  for (const std::string& stored :
       {std::string(R"({"assetBundleHashDatas":[]})"), std::string("[1,2]"), std::string("")}) {
    // Written with SaveCFile, unlike the raw text further down, so these cases are about the
    // content: a list without its time stamp, for example, or an array where an object is needed.
    mallowfen::Utility::SaveCFile(path, stored, true);
    EXPECT_FALSE(AssetBundleUtility::LoadLocalVersionList()) << stored;
  }
  // Written around SaveCFile, so the reading itself fails. The caller gets the same empty answer
  // as for a file that does not exist.
  std::ofstream(path) << "not base64 ciphertext\n";
  EXPECT_FALSE(AssetBundleUtility::LoadLocalVersionList());
}

TEST_F(AssetUtilityTest, RegistersOnlyListedFilesOfTheListedSizeAndDropsPartFiles) {
  AssetBundleHashDataList list;
  list.time = "t";
  list.assetBundleHashDatas = {{"a", "h1", 3, true}, {"b", "h2", 5, false}, {"c", "h3", 1, true}};
  Write("h1", "abc");     // listed, right size
  Write("h2", "abc");     // listed, wrong size (a cut download)
  Write("h9", "zzz");     // not listed
  Write("h3.part", "x");  // an interrupted download
  // The file for "c" is a link to the three-byte h1, while the list gives it one byte; it must
  // stay out of the registry.
  fs::create_symlink(AssetBundleUtility::LocalStorageFilePath("h1"),
                     AssetBundleUtility::LocalStorageFilePath("h3"));
  AssetBundleUtility::RegisterCachedFiles(list);
  // Compares the whole registry, so h2, h3 and h9 are all shown to be left out. Being left out
  // does not mean being deleted: h9 is still on disk below, and only the part file goes.
  EXPECT_EQ(AssetBundleUtility::fileExists, std::vector<std::string>{"h1"});
  EXPECT_FALSE(fs::exists(AssetBundleUtility::LocalStorageFilePath("h3.part")));
  EXPECT_TRUE(fs::exists(AssetBundleUtility::LocalStorageFilePath("h9")));

  // With the folder gone, registering must not fail, and h1 from the call before must not linger
  // in the registry.
  fs::remove_all(AssetBundleUtility::CacheFolder());
  AssetBundleUtility::RegisterCachedFiles(list);
  EXPECT_TRUE(AssetBundleUtility::fileExists.empty());
}

TEST_F(AssetUtilityTest, ADownloadBecomesItsFileOnlyWhenSizeAndHashMatch) {
  // Each block goes to the handler in a call of its own. The accepted flag is the expected answer
  // of the handler and also whether the final file may exist.
  struct Case {
    const char* what;
    std::vector<std::string> blocks;
    std::uint64_t size;
    std::string sha;
    bool accepted;
  };
  // The refused bodies differ in what gives them away: "ab" is 2 bytes of 3, "abd" has the right
  // length but another hash, and "abcd" is 4 bytes against 3. The upper-case entry shows that the
  // hash is compared without regard to case.
  const std::vector<Case> cases = {
      {"whole body in small blocks", {"a", "b", "c"}, 3, kAbc, true},
      {"upper-case hash in the list",
       {"abc"},
       3,
       "BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD",
       true},
      {"cut short", {"ab"}, 3, kAbc, false},
      {"one byte flipped", {"abd"}, 3, kAbc, false},
      {"longer than listed", {"abcd"}, 3, kAbc, false},
  };
  for (const Case& c : cases) {
    const std::string path = AssetBundleUtility::LocalStorageFilePath("pkg");
    // An accepted case leaves its file behind, and the next case uses the same path; without this
    // a refused download would seem to have produced a file.
    fs::remove(path);
    FileDownloadHandler handler("pkg", path, 2, FileDownloadHandler::Expectation{c.size, c.sha});
    // Once a block is refused, the later blocks and CompleteContent are skipped, so a body may be
    // turned down while it arrives or at the end and the case reads the same.
    bool fed = true;
    for (const std::string& b : c.blocks)
      fed = fed && handler.ReceiveData(b.data(), b.size());
    const bool done = fed && handler.CompleteContent();
    EXPECT_EQ(done, c.accepted) << c.what;
    EXPECT_EQ(fs::exists(path), c.accepted) << c.what;
    handler.FailedFinish();  // nothing happens to a completed file
    EXPECT_EQ(fs::exists(path), c.accepted) << c.what;
    EXPECT_FALSE(fs::exists(path + ".part")) << c.what;
  }
}

TEST_F(AssetUtilityTest, AFailedDownloadLeavesNoPartFile) {
  const std::string path = AssetBundleUtility::LocalStorageFilePath("pkg");
  {
    FileDownloadHandler handler("pkg", path);
    ASSERT_TRUE(handler.ReceiveData("abc", 3));
    // Received bytes gather in a ".part" file beside the final path, so a half-written package
    // never carries the final name.
    EXPECT_TRUE(fs::exists(path + ".part"));
    handler.FailedFinish();
    EXPECT_FALSE(fs::exists(path + ".part"));
    // After FailedFinish the handler takes no more data, so a late block cannot bring the part
    // file back.
    EXPECT_FALSE(handler.ReceiveData("d", 1));
  }
  {
    // Neither finish method is called here; the end of the scope destroys the handler, and that
    // alone must remove the part file.
    FileDownloadHandler dropped("pkg", path);  // disposed unfinished
    ASSERT_TRUE(dropped.ReceiveData("abc", 3));
  }
  EXPECT_FALSE(fs::exists(path + ".part"));
  EXPECT_FALSE(fs::exists(path));
  // A file not in the list is kept once the announced length has come.
  FileDownloadHandler unlisted("pkg", path);
  // Without an Expectation the announced length is what the body is measured against: 3 bytes of 4
  // are refused here, and 3 of 3 are accepted below.
  unlisted.ReceiveContentLengthHeader(4);
  ASSERT_TRUE(unlisted.ReceiveData("abc", 3));
  EXPECT_FALSE(unlisted.CompleteContent());
  FileDownloadHandler whole("pkg", path);
  whole.ReceiveContentLengthHeader(3);
  ASSERT_TRUE(whole.ReceiveData("abc", 3));
  EXPECT_TRUE(whole.CompleteContent());
  EXPECT_TRUE(fs::exists(path));
}

}  // namespace

/*
 * Checks how Utility saves, loads, deletes and decrypts text files, and how it joins a folder and
 * a name. The tests work on real files in a temporary folder and reach below the API with ReadRaw
 * and WriteRaw, to inspect the stored bytes or to damage them. The pass phrase and the IV are
 * shared settings that some tests change, so the fixture installs the test values again before
 * each one.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "api/ApiTestSupport.h"
#include "foundation/RijndaelCrypt.h"
#include "foundation/Utility.h"

namespace mallowfen {
namespace {

namespace fs = std::filesystem;

std::string ReadRaw(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // The empty braces become an end-of-stream iterator. A file that cannot be opened gives an empty
  // string, so a test has to check for that itself.
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteRaw(const std::string& path, const std::string& content) {
  // The stream is a temporary and closes at the end of the statement, so the bytes are on file
  // before the next read. Earlier content is replaced.
  std::ofstream(path, std::ios::binary) << content;
}

class CFileTest : public testing::Test {
 protected:
  void SetUp() override { testing_support::UseTestCipherSettings(); }
  testing_support::TempDir dir;
};

TEST_F(CFileTest, SavedFileIsOneLineOfCiphertextThatLoadsBack) {
  const std::string text = "{\"a\":\"\xE6\x97\xA5\",\"list\":[1,2,3]}";
  const std::string path = dir.File("userCardList");
  Utility::SaveCFile(path, text, true);
  std::string raw = ReadRaw(path);
  ASSERT_FALSE(raw.empty());
  EXPECT_EQ(raw.back(), '\n');
  EXPECT_EQ(raw.find('\n'), raw.size() - 1);
  EXPECT_EQ(raw.find("list"), std::string::npos);
  // raw still carries its final newline here, so Decrypt has to accept one after the Base64 text.
  EXPECT_EQ(RijndaelCrypt(testing_support::kTestPassPhrase).Decrypt(raw), text);
  EXPECT_EQ(Utility::LoadCFile(path, true), text);
  // Replacing leaves exactly the new content and no temporary files.
  Utility::SaveCFile(path, "[]", true);
  EXPECT_EQ(Utility::LoadCFile(path, true), "[]");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

TEST_F(CFileTest, EmptyTextSavesAndLoads) {
  const std::string path = dir.File("empty");
  Utility::SaveCFile(path, "", true);
  EXPECT_EQ(Utility::LoadCFile(path, true), "");
}

TEST_F(CFileTest, FailedReadsGiveNoText) {
  const std::string path = dir.File("f");
  EXPECT_EQ(Utility::LoadCFile(dir.File("missing"), true), std::nullopt);
  WriteRaw(path, "{\"plain\":1}\n");
  EXPECT_EQ(Utility::LoadCFile(path, true), std::nullopt);
  Utility::SaveCFile(path, "{\"some\":\"content that spans blocks\"}", true);
  std::string raw = ReadRaw(path);
  WriteRaw(path, raw.substr(0, raw.size() / 2));
  EXPECT_EQ(Utility::LoadCFile(path, true), std::nullopt);
  // Nine characters are the newline and two Base64 groups of four. The text still decodes, but to
  // a cipher that no longer fills its last block.
  WriteRaw(path, raw.substr(0, raw.size() - 9) + "\n");  // whole Base64 groups, short cipher
  EXPECT_EQ(Utility::LoadCFile(path, true), std::nullopt);
  EXPECT_EQ(Utility::LoadCFile(dir.path(), true), std::nullopt);  // a folder
  // Another pass phrase cannot read it.
  WriteRaw(path, raw);
  support::UseFilePassPhrase("AnotherPassPhrase0123456789abcdefg");
  EXPECT_EQ(Utility::LoadCFile(path, true), std::nullopt);
}

TEST_F(CFileTest, ByteOrderMarkIsSkipped) {
  const std::string path = dir.File("bom");
  Utility::SaveCFile(path, "{}", true);
  // ReadRaw finishes before WriteRaw is entered, so the file is read before it is truncated.
  WriteRaw(path, "\xEF\xBB\xBF" + ReadRaw(path));
  EXPECT_EQ(Utility::LoadCFile(path, true), "{}");
}

TEST_F(CFileTest, FailedWritesLeaveNoFile) {
  // Into a folder that does not exist: nothing written, nothing raised.
  Utility::SaveCFile(dir.File("nofolder/list"), "{}", true);
  EXPECT_FALSE(fs::exists(dir.File("nofolder")));
  // A write that cannot happen removes the earlier file, so the next read
  // finds it missing rather than stale.
  const std::string path = dir.File("list");
  Utility::SaveCFile(path, "{}", true);
  ASSERT_TRUE(fs::exists(path));
  support::UseIv("");  // encryption now fails
  Utility::SaveCFile(path, "{\"new\":1}", true);
  EXPECT_FALSE(fs::exists(path));
  // Encryption has to work again here, or the saves below would fail for a reason other than the
  // folder's permissions.
  testing_support::UseTestCipherSettings();
  if (::geteuid() != 0) {  // root writes into read-only folders anyway
    Utility::SaveCFile(path, "{}", true);
    // Without write permission on the folder, entries can be neither added nor removed, so the
    // earlier file stays and the count below is 1.
    fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec);
    Utility::SaveCFile(path, "{\"new\":1}", true);
    fs::permissions(dir.path(), fs::perms::owner_all);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
  }
}

TEST_F(CFileTest, DeleteFileRemovesFilesOnly) {
  const std::string path = dir.File("x");
  WriteRaw(path, "x");
  Utility::DeleteFile(path);
  EXPECT_FALSE(fs::exists(path));
  Utility::DeleteFile(path);  // missing: nothing happens
  fs::create_directory(dir.File("sub"));
  // The folder is empty, a case that a plain filesystem remove would delete.
  Utility::DeleteFile(dir.File("sub"));
  EXPECT_TRUE(fs::exists(dir.File("sub")));
}

TEST_F(CFileTest, DecryptUsesTheGivenPassPhrase) {
  auto cipher = RijndaelCrypt("ApiPassPhrase0123456789abcdefghijk").Encrypt("[1]");
  ASSERT_TRUE(cipher);
  EXPECT_EQ(Utility::Decrypt(*cipher, "ApiPassPhrase0123456789abcdefghijk"), "[1]");
  // A wrong pass phrase throws here, while LoadCFile answers the same mistake with nullopt.
  EXPECT_THROW(Utility::Decrypt(*cipher, testing_support::kTestPassPhrase),
               RijndaelCrypt::CryptError);
  EXPECT_EQ(Utility::Decrypt(std::nullopt, "x"), std::nullopt);
}

TEST(UtilityPaths, PathCombineRefusesNamesThatLeaveTheFolder) {
  EXPECT_EQ(Utility::PathCombine("/data", "mstCard"), "/data/mstCard");
  EXPECT_EQ(Utility::PathCombine("/data/", "a.b"), "/data/a.b");
  for (const char* bad : {"", ".", "..", "../x", "a/b", "/etc/passwd"}) {
    EXPECT_EQ(Utility::PathCombine("/data", bad), std::nullopt) << bad;
  }
  // The length is given explicitly because a view made from the bare literal would end at the NUL
  // and see only "a".
  EXPECT_EQ(Utility::PathCombine("/data", std::string_view("a\0b", 3)), std::nullopt);
}

}  // namespace
}  // namespace mallowfen

/*
 * Follows the master tables from a server reply into memory, onto disk and back into a newly built
 * store. ParseJSON() fills the tables and marks their names in saveMstName, Save() lets a worker
 * write the marked ones, and a completion run by MainThread::RunPending() then writes the version
 * list. Tables go first so that an interrupted save leaves an old version list beside new tables
 * and not the reverse. The constructor reads the files back, and one unreadable table sets the
 * held versions to 0, which the next request reports to the server.
 */
#include "data/master/MasterData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "api/ApiTestSupport.h"
#include "data/master/MstIdolCard.h"
#include "data/master/MstStamp.h"
#include "data/master/MstUrl.h"
#include "engine/scene/MainThread.h"

namespace {

namespace fs = std::filesystem;
using mallowfen::JSONObject;
using mallowfen::Utility;
using mallowfen::testing_support::TempDir;

// The order matters: it has to match the registration order in the store, and FullReply() derives
// the versions from it. The entry at index i gets version i + 1, so mstIdolCardList at index 6 has
// version 7 and mstStampList at index 9 has version 10.
const std::vector<std::string> kTables = {"mstSecretQuestionList",
                                          "mstUrlList",
                                          "mstIconList",
                                          "mstIconRarityTypeList",
                                          "mstPushNotificationList",
                                          "mstIdolMemberList",
                                          "mstIdolCardList",
                                          "mstIdolCardLevelUpList",
                                          "mstSyogoList",
                                          "mstStampList",
                                          "mstCoinUpTicketList",
                                          "mstCardExpUpTicketList",
                                          "mstMissionList",
                                          "mstIdolMessageWordList",
                                          "mstIdolMessageWordTypeList",
                                          "mstTalentList",
                                          "mstIdolIntimacyLvList",
                                          "mstBillingProductList",
                                          "mstCyalumeList"};

// The array the server sends for a table in the replies below; the card
// table carries a key no record reads, which the file must keep.
std::string TableJson(const std::string& name) {
  if (name == "mstIdolCardList")
    return R"([{"cardId":10101,"cardName":"\u661F\u306E\u30AB\u30FC\u30C9","memberId":3,"sucidePeriod":"5/1-5/7","extra":7},{"cardId":10102,"memberId":3}])";
  if (name == "mstUrlList") return R"([{"urlType":100,"url":"https://assets.test/"}])";
  return "[]";
}

// A reply that carries every table (what a first login gets) and versions.
std::string FullReply() {
  // The versions are numbered in table order, starting at 1. The reply ends with a table the store
  // does not know, which shows that such a key is neither marked nor saved.
  std::string info, versions;
  int v = 1;
  for (const auto& name : kTables) {
    if (!info.empty()) info += ",";
    info += "\"" + name + "\":" + TableJson(name);
    if (!versions.empty()) versions += ",";
    versions += R"({"tableName":")" + name + R"(","version":)" + std::to_string(v++) + "}";
  }
  return R"({"resultCode":0,"masterVerList":[)" + versions + R"(],"masterDataInfo":{)" + info +
         R"(,"mstUnknownList":[{"a":1}]}})";
}

// Lists one level without descending, and folders count as entries too, which the delete test
// relies on for mstFolder.
std::set<std::string> FilesIn(const std::string& dir) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir))
    names.insert(entry.path().filename());
  return names;
}

class MasterDataTest : public ::testing::Test {
 protected:
  // The main-thread queue is shared by the whole process. Clearing it before and after each test
  // keeps a completion left over from one test from running in the next.
  void SetUp() override {
    mallowfen::testing_support::UseTestCipherSettings();
    engine::MainThread::Clear();
  }
  void TearDown() override { engine::MainThread::Clear(); }

  // Save, let the worker write, then run the main-thread completion.
  static void SaveAndFinish(MasterData& store) {
    // The order is fixed: the completion is in the queue once WaitForSave() returns, so running
    // the queue earlier could find it empty and leave the version list unwritten.
    store.Save();
    store.WaitForSave();
    engine::MainThread::RunPending();
  }

  static std::vector<int> Versions(const MasterData& store) {
    std::vector<int> out;
    for (const auto& entry : store.masterVerList)
      out.push_back(entry.version);
    return out;
  }

  TempDir dir_;
};

// A store on an empty folder has its tables registered but without records. The size is checked
// with ASSERT because the loop indexes both lists. The request must still carry the key with an
// empty array instead of leaving it out.
TEST_F(MasterDataTest, FirstStartSendsAnEmptyVersionList) {
  MasterData store(dir_.path());
  EXPECT_TRUE(store.masterVerList.empty());
  ASSERT_EQ(store.mstList.size(), kTables.size());
  for (size_t i = 0; i < kTables.size(); ++i) {
    EXPECT_EQ(store.mstList[i]->Name(), kTables[i]) << "registration order";
    EXPECT_EQ(store.Get(kTables[i]), store.mstList[i]);
  }
  EXPECT_TRUE(store.mstIdolCardList->empty());
  EXPECT_EQ(store.Get("mstNoSuchList"), nullptr);

  auto request = JSONObject::Create(JSONObject::Type::OBJECT);
  store.SetVersionList(request);
  EXPECT_EQ(request->ToString(), R"({"masterVerList":[]})");
}

// A full round trip: parse, save, destroy the store, then build a second one on the same folder.
// The block ends before the files are examined, so nothing is read from the first store's memory.
TEST_F(MasterDataTest, SavedTablesComeBackAfterARestart) {
  {
    MasterData store(dir_.path());
    ASSERT_TRUE(store.ParseJSON(JSONObject::Create(FullReply())));
    EXPECT_EQ(store.saveMstName, kTables) << "marked in registration order, unknown key ignored";
    ASSERT_EQ(store.mstIdolCardList->size(), 2u);
    SaveAndFinish(store);
    EXPECT_TRUE(store.saveMstName.empty());
  }
  // One file for each table, including those whose array is empty, plus the version list: 20 names
  // in all. The unknown table of the reply must not appear.
  std::set<std::string> expected(kTables.begin(), kTables.end());
  expected.insert("masterVerList");
  EXPECT_EQ(FilesIn(dir_.path()), expected);

  // The file holds the array exactly as received, keys no record reads included.
  auto text = Utility::LoadCFile(dir_.File("mstIdolCardList"), true);
  ASSERT_TRUE(text);
  EXPECT_EQ(*text, TableJson("mstIdolCardList"));

  MasterData restarted(dir_.path());
  ASSERT_EQ(restarted.masterVerList.size(), kTables.size());
  EXPECT_EQ(restarted.masterVerList[6].tableName, "mstIdolCardList");
  EXPECT_EQ(restarted.masterVerList[6].version, 7);
  auto card = restarted.mstIdolCardList->FindByCardId(10101);
  ASSERT_TRUE(card);
  EXPECT_EQ(card->cardName, "星のカード");
  EXPECT_EQ(card->sucidePeriod, "5/1-5/7");
  EXPECT_EQ(restarted.mstUrlList->GetAssetBundleUrl(), "https://assets.test/");

  auto request = JSONObject::Create(JSONObject::Type::OBJECT);
  restarted.SetVersionList(request);
  EXPECT_NE(request->ToString().find(R"({"tableName":"mstIdolCardList","version":7})"),
            std::string::npos);
}

// Spoils one table file in three ways and expects the same result each time. Not just the version
// of mstUrlList but the whole list falls to 0, while the tables that did load keep their records,
// so the card table still has its two.
TEST_F(MasterDataTest, AnUnreadableTableFileResetsEveryVersion) {
  struct Case {
    const char* what;
    // A plain function pointer is enough because none of the lambdas below captures anything.
    void (*spoil)(const TempDir&);
  } cases[] = {
      {"missing", [](const TempDir& d) { fs::remove(d.File("mstUrlList")); }},
      {"plain text",
       [](const TempDir& d) { std::ofstream(d.File("mstUrlList")) << "[{\"urlType\":1}]\n"; }},
      {"JSON the parser rejects",
       [](const TempDir& d) {
         // Stored in the same form as a good file, so reading succeeds and the failure comes from
         // the parser: the number is about 1e20, beyond the 9.2e18 a 64-bit integer can hold.
         Utility::SaveCFile(d.File("mstUrlList"), "[{\"urlType\":99999999999999999999}]", true);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A folder of its own for each case, so that damage from one case does not reach the next.
    TempDir dir;
    {
      MasterData store(dir.path());
      store.ParseJSON(JSONObject::Create(FullReply()));
      SaveAndFinish(store);
    }
    c.spoil(dir);
    MasterData restarted(dir.path());
    EXPECT_EQ(restarted.masterVerList.size(), kTables.size()) << "the entries stay";
    EXPECT_EQ(Versions(restarted), std::vector<int>(kTables.size(), 0));
    EXPECT_EQ(restarted.mstIdolCardList->size(), 2u) << "tables that loaded keep their records";
    EXPECT_TRUE(restarted.mstUrlList->empty());
  }
}

// The versions are taken over in memory, but no table is marked. Save() then has nothing to do and
// does not write the version list either.
TEST_F(MasterDataTest, AVersionListWithoutTablesSavesNothing) {
  MasterData store(dir_.path());
  store.ParseJSON(
      JSONObject::Create(R"({"masterVerList":[{"tableName":"mstIconList","version":4}]})"));
  ASSERT_EQ(store.masterVerList.size(), 1u);
  EXPECT_EQ(store.masterVerList[0].tableName, "mstIconList");
  EXPECT_EQ(store.masterVerList[0].version, 4);
  EXPECT_TRUE(store.saveMstName.empty());
  SaveAndFinish(store);
  EXPECT_TRUE(FilesIn(dir_.path()).empty());
}

// The second reply replaces the records of the table instead of adding to them, so stamp 1 is
// gone. The name is marked once and keeps its earlier place in the list.
TEST_F(MasterDataTest, ATableChangedTwiceIsSavedOnce) {
  MasterData store(dir_.path());
  store.ParseJSON(JSONObject::Create(R"({"masterDataInfo":{"mstStampList":[{"stampId":1}]}})"));
  store.ParseJSON(JSONObject::Create(
      R"({"masterDataInfo":{"mstStampList":[{"stampId":2}],"mstTalentList":[]}})"));
  EXPECT_EQ(store.saveMstName, (std::vector<std::string>{"mstStampList", "mstTalentList"}));
  EXPECT_FALSE(store.mstStampList->FindById(1));
  EXPECT_TRUE(store.mstStampList->FindById(2));
  // A reply without a version list keeps the one held.
  EXPECT_TRUE(store.masterVerList.empty());
}

// The id heart_100 comes first with type 1 and then with type 2. The map has to keep 1, so a later
// record must not overwrite an earlier one.
TEST_F(MasterDataTest, ProductListKeepsTheFirstRecordOfAnId) {
  MasterData store(dir_.path());
  store.ParseJSON(JSONObject::Create(R"({"masterDataInfo":{"mstBillingProductList":[
      {"productId":"heart_100","productType":1},{"productId":"heart_100","productType":2},
      {"productId":"pass_month","productType":2}]}})"));
  auto products = store.GetProductList();
  EXPECT_EQ(products, (std::map<std::string, int>{{"heart_100", 1}, {"pass_month", 2}}));
}

// Deletion goes by file name and not by the registered tables: mstLeftOver belongs to no table and
// still goes, while names without that beginning stay. mstFolder stays because it is a folder.
TEST_F(MasterDataTest, DeleteRemovesOnlyTableFilesAndTheVersionList) {
  {
    MasterData store(dir_.path());
    store.ParseJSON(JSONObject::Create(FullReply()));
    SaveAndFinish(store);
  }
  std::ofstream(dir_.File("mstLeftOver")) << "x";
  std::ofstream(dir_.File("userIdolCardList")) << "x";
  std::ofstream(dir_.File("settings.db")) << "x";
  fs::create_directory(dir_.File("mstFolder"));

  MasterData store(dir_.path());
  ASSERT_FALSE(store.mstIdolCardList->empty());
  auto before = store.mstIdolCardList;
  store.Delete();
  EXPECT_EQ(FilesIn(dir_.path()),
            (std::set<std::string>{"userIdolCardList", "settings.db", "mstFolder"}));
  EXPECT_TRUE(store.masterVerList.empty());
  EXPECT_TRUE(store.mstIdolCardList->empty());
  EXPECT_NE(store.mstIdolCardList, before) << "tables are replaced, not emptied";
  EXPECT_EQ(store.mstList.size(), kTables.size());
}

// Stops between the two stages of a save. At this point the tables are on disk and exactly one
// completion is queued, and nothing but running that completion creates the version list.
TEST_F(MasterDataTest, TheVersionListIsWrittenOnTheMainThreadAfterTheTables) {
  MasterData store(dir_.path());
  store.ParseJSON(JSONObject::Create(FullReply()));
  store.Save();
  store.WaitForSave();
  // The worker has written the tables; the version list waits for the frame.
  EXPECT_TRUE(fs::exists(dir_.File("mstIdolCardList")));
  EXPECT_FALSE(fs::exists(dir_.File("masterVerList")));
  EXPECT_EQ(engine::MainThread::PendingCount(), 1u);
  engine::MainThread::RunPending();
  EXPECT_TRUE(fs::exists(dir_.File("masterVerList")));
}

TEST_F(MasterDataTest, AnInterruptedSaveLeavesTheEarlierFilesReadable) {
  {
    MasterData store(dir_.path());
    store.ParseJSON(JSONObject::Create(FullReply()));
    SaveAndFinish(store);
  }
  {
    // A second save whose run ends (the app is killed) after the tables were
    // written but before the frame that writes the version list.
    MasterData store(dir_.path());
    store.ParseJSON(
        JSONObject::Create(R"({"masterVerList":[{"tableName":"mstStampList","version":50}],)"
                           R"("masterDataInfo":{"mstStampList":[{"stampId":9}]}})"));
    // Saved without running the queue, so the worker writes the stamp table but version 50 never
    // reaches the disk.
    store.Save();
    store.WaitForSave();
  }
  engine::MainThread::RunPending();  // the completion of a store that is gone does nothing

  MasterData restarted(dir_.path());
  EXPECT_EQ(restarted.masterVerList.size(), kTables.size()) << "the old version list";
  // The list still says 10 for the stamp table although its file already holds stamp 9. A version
  // that lags behind its data costs another download at worst, whereas one that ran ahead would
  // hide a missing update.
  EXPECT_EQ(restarted.masterVerList[9].version, 10);
  EXPECT_TRUE(restarted.mstStampList->FindById(9));
  EXPECT_EQ(restarted.mstIdolCardList->size(), 2u);
}

// The completion may clear only the marks its own save has covered. The stamp table changes again
// after Save() was called, so its mark must outlive the completion, and the next save has to bring
// stamp 3 to disk.
TEST_F(MasterDataTest, ChangesDuringASaveStayMarkedForTheNextOne) {
  MasterData store(dir_.path());
  store.ParseJSON(JSONObject::Create(FullReply()));
  store.Save();
  store.ParseJSON(JSONObject::Create(R"({"masterDataInfo":{"mstStampList":[{"stampId":3}]}})"));
  store.WaitForSave();
  engine::MainThread::RunPending();
  EXPECT_EQ(store.saveMstName, std::vector<std::string>{"mstStampList"});
  SaveAndFinish(store);

  MasterData restarted(dir_.path());
  EXPECT_TRUE(restarted.mstStampList->FindById(3));
}

// Clear() is called without waiting, so the worker may still be busy. Running the queue afterwards
// must not write a version list for tables that were just dropped.
TEST_F(MasterDataTest, ClearDropsTheCompletionOfARunningSave) {
  MasterData store(dir_.path());
  store.ParseJSON(JSONObject::Create(FullReply()));
  store.Save();
  store.Clear();
  engine::MainThread::RunPending();
  EXPECT_FALSE(fs::exists(dir_.File("masterVerList")));
  EXPECT_TRUE(store.saveMstName.empty());
  EXPECT_TRUE(store.masterVerList.empty());
}

TEST_F(MasterDataTest, ATableWhoseFileCannotBeWrittenIsAskedForAgain) {
  // A folder with the name of the table makes it impossible to create the file. It is removed
  // before the restart, so the new store finds no file at all there.
  fs::create_directory(dir_.File("mstTalentList"));  // blocks the table's file
  {
    MasterData store(dir_.path());
    store.ParseJSON(JSONObject::Create(FullReply()));
    SaveAndFinish(store);
  }
  fs::remove(dir_.File("mstTalentList"));
  MasterData restarted(dir_.path());
  // The list has its full number of entries, so it was written in spite of the failed table, but
  // each entry reads 0. The next request therefore claims no table as up to date.
  EXPECT_EQ(Versions(restarted), std::vector<int>(kTables.size(), 0));
}

// Parsing works in memory as usual. Save() must start no worker and queue no completion, and it
// has to keep the marks, since dropping them would lose the tables for a later save.
TEST_F(MasterDataTest, WithoutADataFolderNothingIsReadOrWritten) {
  MasterData store("");
  store.ParseJSON(JSONObject::Create(FullReply()));
  store.Save();
  EXPECT_FALSE(store.IsSaving());
  EXPECT_EQ(store.saveMstName, kTables) << "kept for a save once there is a folder";
  EXPECT_EQ(engine::MainThread::PendingCount(), 0u);
}

}  // namespace

/*
 * Checks a list that fills itself with records from a JSON array, saves that array to a file and
 * reads it back. The fixture sets the test cipher settings and makes its temporary folder the
 * persistent data path, so what a test saves into that folder is what Load() finds. Most tests
 * pass JSON text through JSONObject::Create into ParseJSON, then look at the records and at the
 * result, which is false when there was no array to take.
 */
#include "foundation/JSonBasedList.h"
#include "foundation/JSonBasedListImpl.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "api/ApiTestSupport.h"

namespace mallowfen {
namespace {

struct CardRecord : IJsonBasedObject {
  int id = -1;
  std::string name = "unset";
  // The defaults used here differ from the members' initial values, so a record that was parsed
  // without fields (0 and "") can be told from one that was never parsed (-1 and "unset").
  // Returning false for an element that is not an object does not keep its record out of the list.
  bool ParseJSON(const JSONObjectPtr& json) override {
    id = json->GetInt("id", 0);
    name = json->GetString("name", "").value_or("");
    return json->IsObject();
  }
};

class CardList : public JSonBasedList<CardRecord> {
 public:
  CardList() : JSonBasedList("userCardList") {}
};

class JSonBasedListTest : public testing::Test {
 protected:
  void SetUp() override {
    testing_support::UseTestCipherSettings();
    Utility::SetPersistentDataPath(dir.path());
  }
  // The path is set through a static call and would outlast the fixture, so it is reset before the
  // temporary folder goes away with the dir member.
  void TearDown() override { Utility::SetPersistentDataPath(""); }
  testing_support::TempDir dir;
};

TEST_F(JSonBasedListTest, TakesTheArrayUnderItsNameOrTheArrayItself) {
  CardList list;
  auto reply = JSONObject::Create(R"({"result":0,"userCardList":[{"id":1,"name":"a"},{"id":2}]})");
  ASSERT_TRUE(list.ParseJSON(reply));
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0]->name, "a");
  EXPECT_EQ(list[1]->id, 2);
  EXPECT_EQ(list[1]->name, "");
  EXPECT_EQ(list.JoList(), reply->GetField("userCardList"));

  ASSERT_TRUE(list.ParseJSON(JSONObject::Create(R"([{"id":5}])")));
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0]->id, 5);
}

TEST_F(JSonBasedListTest, AnythingButAnArrayKeepsTheOldRecords) {
  CardList list;
  ASSERT_TRUE(list.ParseJSON(JSONObject::Create(R"([{"id":5}])")));
  auto kept = list[0];
  EXPECT_FALSE(list.ParseJSON(JSONObject::Create(R"({"other":[{"id":6}]})")));
  EXPECT_FALSE(list.ParseJSON(JSONObject::Create(R"({"userCardList":{"id":6}})")));
  EXPECT_FALSE(list.ParseJSON(nullptr));
  ASSERT_EQ(list.size(), 1u);
  // Comparing the pointers, not just the ids, shows that the refused calls did not rebuild the
  // record.
  EXPECT_EQ(list[0], kept);
}

TEST_F(JSonBasedListTest, EveryElementMakesARecord) {
  CardList list;
  ASSERT_TRUE(list.ParseJSON(JSONObject::Create(R"([{"id":1},7,"x",null])")));
  ASSERT_EQ(list.size(), 4u);
  // Elements that are not objects are read with the getters' defaults.
  EXPECT_EQ(list[1]->id, 0);
  EXPECT_EQ(list[3]->name, "");
  EXPECT_EQ(list[0]->id, 1);
  // An empty array is still an array: it is accepted and clears the four records, where a refused
  // value would have kept them.
  EXPECT_TRUE(list.ParseJSON(JSONObject::Create("[]")));
  EXPECT_TRUE(list.empty());
}

TEST_F(JSonBasedListTest, RecordsOutliveARefill) {
  CardList list;
  list.ParseJSON(JSONObject::Create(R"([{"id":1,"name":"kept"}])"));
  // This copy of the shared pointer keeps the record alive when the refill below replaces the
  // list's contents.
  std::shared_ptr<CardRecord> held = list[0];
  list.ParseJSON(JSONObject::Create(R"([{"id":2}])"));
  EXPECT_EQ(held->name, "kept");
}

TEST_F(JSonBasedListTest, SavesTheJsonAsReceivedAndLoadsItBack) {
  CardList list;
  auto reply = JSONObject::Create(R"({"userCardList":[{"id":1,"name":"\u65e5","extra":[1.5]}]})");
  list.ParseJSON(reply);
  list[0]->name = "changed in memory";  // not saved
  list.Save(dir.path());
  const std::string path = dir.File("userCardList");
  EXPECT_EQ(Utility::LoadCFile(path, true), R"([{"id":1,"name":"\u65E5","extra":[1.5]}])");

  CardList loaded;
  ASSERT_TRUE(loaded.Load());
  ASSERT_EQ(loaded.size(), 1u);
  EXPECT_EQ(loaded[0]->id, 1);
  // These three bytes are the UTF-8 form of U+65E5, so the escape in the file was decoded on
  // loading.
  EXPECT_EQ(loaded[0]->name, "\xE6\x97\xA5");
}

TEST_F(JSonBasedListTest, SaveOfAListThatNeverReceivedAValueWritesNothing) {
  CardList list;
  list.Save(dir.path());
  EXPECT_FALSE(std::filesystem::exists(dir.File("userCardList")));
}

TEST_F(JSonBasedListTest, LoadFailuresLeaveTheListUnchanged) {
  CardList list;
  list.ParseJSON(JSONObject::Create(R"([{"id":9}])"));
  EXPECT_FALSE(list.Load());  // missing
  std::ofstream(dir.File("userCardList")) << "not ciphertext\n";
  EXPECT_FALSE(list.Load());  // undecryptable
  // Written through SaveCFile so that the failure comes from the JSON step: the number exceeds
  // even an unsigned 64-bit integer.
  Utility::SaveCFile(dir.File("userCardList"), "[1,99999999999999999999]", true);
  EXPECT_FALSE(list.Load());  // unreadable JSON
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0]->id, 9);
  // A file without this list's array still loads, and keeps the records.
  Utility::SaveCFile(dir.File("userCardList"), R"({"other":[]})", true);
  EXPECT_TRUE(list.Load());
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0]->id, 9);
}

TEST_F(JSonBasedListTest, LoadReadsFromThePersistentDataFolder) {
  CardList list;
  list.ParseJSON(JSONObject::Create(R"([{"id":3}])"));
  testing_support::TempDir other;
  // Save takes its folder as an argument, while Load looks under the persistent data path. The
  // first Load therefore fails until that path is switched to the same folder.
  list.Save(other.path());
  CardList loaded;
  EXPECT_FALSE(loaded.Load());
  Utility::SetPersistentDataPath(other.path());
  EXPECT_TRUE(loaded.Load());
  EXPECT_EQ(loaded.size(), 1u);
}

}  // namespace
}  // namespace mallowfen

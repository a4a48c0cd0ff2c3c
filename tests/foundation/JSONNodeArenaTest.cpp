// Values of a parsed tree live in the parse's arena blocks; these tests hold,
// edit and let go of them the ways the game's code does (a list kept from a
// reply, records read from copies, a tree parsed on a worker and read on the
// main thread) and check that every value stays whole for as long as it is
// held. Run under the sanitizers they also show that nothing is freed early.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "foundation/JSONObject.h"
#include "foundation/JsonCrossCheck.h"

namespace mallowfen {
namespace {

// A reply-like document of about n records, enough to fill many blocks.
std::string Records(int n) {
  std::string out = "{\"resultCode\":0,\"list\":[";
  for (int i = 0; i < n; ++i) {
    if (i > 0) out += ',';
    out += "{\"id\":" + std::to_string(i) + ",\"name\":\"record \\u65E5 number " +
           std::to_string(i) + "\",\"rate\":" + std::to_string(i) +
           ".5,\"on\":" + (i % 2 ? "true" : "false") + ",\"tags\":[" + std::to_string(i % 7) +
           ",null]}";
  }
  out += "]}";
  return out;
}

std::string Expected(int i) {
  return "{\"id\":" + std::to_string(i) + ",\"name\":\"record \\u65E5 number " + std::to_string(i) +
         "\",\"rate\":" + std::to_string(i) + ".5,\"on\":" + (i % 2 ? "true" : "false") +
         ",\"tags\":[" + std::to_string(i % 7) + ",null]}";
}

TEST(JSONNodeArena, ValuesTakenFromAReplyOutliveIt) {
  const int n = 5000;
  JSONObjectPtr root = JSONObject::Create(Records(n));
  ASSERT_TRUE(root->IsObject());
  JSONObjectPtr list = root->GetField("list");
  ASSERT_TRUE(list);
  ASSERT_EQ(list->Count(), n);

  // Every way a caller takes a value: by index, by name, by iteration, from
  // the child list itself.
  std::vector<JSONObjectPtr> kept;
  std::vector<int> ids;
  for (int i = 0; i < n; i += 97) {
    ids.push_back(i);
    kept.push_back((*list)[i]);
  }
  JSONObjectPtr name = (*list)[n - 1]->GetField("name");
  JSONObjectPtr tags = (*(*list)[1])["tags"];
  JSONObjectPtr viaIteration;
  for (const JSONObjectPtr& e : *list)
    viaIteration = e;
  JSONObjectPtr viaList = (*root->list)[0];

  root.reset();
  list.reset();

  for (size_t k = 0; k < kept.size(); ++k) {
    EXPECT_EQ(kept[k]->Print(), Expected(ids[k]));
    EXPECT_EQ(kept[k]->GetInt("id", -1), ids[k]);
  }
  EXPECT_EQ(name->str, "record \xE6\x97\xA5 number " + std::to_string(n - 1));
  EXPECT_EQ(tags->Print(), "[1,null]");
  EXPECT_EQ(viaIteration->Print(), Expected(n - 1));
  EXPECT_EQ(viaList->n, 0);

  // Let go in an order unlike the parse's.
  for (size_t k = kept.size(); k-- > 0;) {
    kept[k].reset();
  }
  EXPECT_EQ(name->GetString("x", "absent"), "absent");
}

TEST(JSONNodeArena, ParsedTreesAreEditedAndMixedWithBuiltValues) {
  JSONObjectPtr reply = JSONObject::Create(R"({"a":1,"b":[true,"x"],"c":{"d":2.5}})");
  JSONObjectPtr built = JSONObject::Create(JSONObject::Type::OBJECT);
  built->AddField("fromReply", reply->GetField("b"));
  reply->GetField("b")->Add(3);
  reply->SetField("a", "replaced");
  reply->GetField("c")->AddField("e", built);
  reply->RemoveField("b");
  EXPECT_EQ(reply->Print(), R"({"c":{"d":2.5,"e":{"fromReply":[true,"x",3]}},"a":"replaced"})");

  // A copy of a parsed value shares its children (records read from copies).
  auto copy = std::make_shared<JSONObject>(*reply->GetField("c"));
  reply.reset();
  EXPECT_EQ(copy->Print(), R"({"d":2.5,"e":{"fromReply":[true,"x",3]}})");
  EXPECT_FLOAT_EQ(copy->GetFloat("d", 0), 2.5f);

  // Clearing and refilling a parsed value in place.
  JSONObjectPtr again = JSONObject::Create("[1,[2,3]]");
  JSONObjectPtr inner = (*again)[1];
  inner->Clear();
  inner->AddField("k", "v");
  EXPECT_EQ(again->Print(), R"([1,{"k":"v"}])");
}

TEST(JSONNodeArena, WeakHandlesSeeWhenTheLastHolderGoes) {
  JSONObjectPtr root = JSONObject::Create(R"({"a":{"b":[1,2,3]}})");
  std::weak_ptr<JSONObject> weakChild = root->GetField("a");
  std::weak_ptr<JSONObject> weakRoot = root;
  JSONObjectPtr kept = root->GetField("a")->GetField("b");
  root.reset();
  EXPECT_TRUE(weakRoot.expired());
  EXPECT_TRUE(weakChild.expired());
  EXPECT_EQ(kept->Print(), "[1,2,3]");
  std::weak_ptr<JSONObject> weakKept = kept;
  EXPECT_EQ(weakKept.lock()->Count(), 3);
  kept.reset();
  EXPECT_TRUE(weakKept.expired());
}

// As the pipeline does: parsed on a worker, read and dropped on the main
// thread, while the worker still holds a piece and drops it later.
TEST(JSONNodeArena, ValuesLetGoOnOtherThreads) {
  const int n = 4000;
  JSONObjectPtr tree;
  JSONObjectPtr workerPiece;
  std::thread worker([&] {
    tree = JSONObject::Create(Records(n));
    workerPiece = (*tree->GetField("list"))[n / 2];
  });
  worker.join();
  JSONObjectPtr list = tree->GetField("list");
  tree.reset();
  std::vector<JSONObjectPtr> halves[2];
  for (int i = 0; i < n; ++i)
    halves[i % 2].push_back((*list)[i]);
  list.reset();
  std::thread a([&] { halves[0].clear(); });
  std::thread b([&] { halves[1].clear(); });
  a.join();
  b.join();
  std::thread late([&] {
    EXPECT_EQ(workerPiece->Print(), Expected(n / 2));
    workerPiece.reset();
  });
  late.join();
}

// Text the single pass gives up on only at its very end: the values of the
// abandoned pass are let go and the scan builds the tree again.
TEST(JSONNodeArena, AnAbandonedSinglePassLeavesTheSameTreeAsTheScan) {
  std::string text = Records(3000);
  text.insert(text.size() - 2, ",");  // [..., ] and }
  JSONObjectPtr fast = JSONObject::Create(text);
  JSONObjectPtr scan = JSONObject::CreateScanning(text);
  EXPECT_EQ(fast->Print(), scan->Print());
  JSONObjectPtr last = (*fast->GetField("list"))[2999];
  fast.reset();
  EXPECT_EQ(last->Print(), Expected(2999));
}

// The one-pass reading of short integers agrees with the general one at the
// edges of its range and of its form.
TEST(JSONNodeArena, IntegersReadTheSameOnBothPaths) {
  const char* cases[] = {
      "[0,-0,000123,+5,-,--1,1-,123456789012345678,-123456789012345678]",
      "[1234567890123456789,-1234567890123456789,9223372036854775807]",
      "[-9223372036854775808,12345678901234567890123]",
      "[9223372036854775808]",
      R"(["INFINITY","NaN","N\u0061N","abcdefgh","\"INFINITY\""])",
  };
  for (const char* text : cases)
    ExpectFastAndScanningAgree(text);
  auto v = JSONObject::Create("[123456789012345678,-0,000123]");
  EXPECT_EQ((*v)[0]->n, 123456789012345678);
  EXPECT_FLOAT_EQ((*v)[0]->f, 123456789012345678.0f);
  EXPECT_EQ((*v)[1]->n, 0);
  EXPECT_EQ((*v)[2]->n, 123);
  EXPECT_THROW(JSONObject::Create("[9223372036854775808]"), JSONObject::ParseError);
}

}  // namespace
}  // namespace mallowfen

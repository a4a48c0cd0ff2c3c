/*
 * Exercises purchase records on their way to the server and in local storage. Receipts must keep
 * their exact text through JSON and the encrypted file, while the debug texts must leave them out.
 * androidPurchase strips backslashes when it is read, whereas androidSavePurchase keeps its text
 * unchanged. The storage tests use the game data fixture for the directory the file is written to.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "foundation/JSONObject.h"
#include "foundation/Utility.h"
#include "data/GameDataFixture.h"
#include "data/model/androidPurchase.h"
#include "data/model/androidSavePurchase.h"

namespace {

using mallowfen::JSONObject;

mallowfen::JSONObjectPtr Json(const char* text) {
  return JSONObject::Create(text);
}

// A purchase nobody has filled already prints as complete JSON with placeholder texts. The
// comparison is on the whole string, so key order and spacing count too.
TEST(PurchaseRecords, NewPurchaseForwardsPlaceholders) {
  androidPurchase p;
  EXPECT_EQ(p.CreateJSON()->Print(),
            R"({"purchaseTransactionId":0,"signature":"<N/A>","purchaseResultJson":"{}"})");
  // A refused read leaves the placeholders as they were.
  EXPECT_FALSE(p.ParseJSON(nullptr));
  EXPECT_EQ(p.signature, "<N/A>");
}

// The receipt is JSON carried inside a JSON string. After normal decoding the value still has a
// backslash before each inner quote, and the read removes these to leave plain JSON.
TEST(PurchaseRecords, PurchaseDataLosesEveryBackslash) {
  androidPurchase p;
  ASSERT_TRUE(p.ParseJSON(Json(
      R"({"purchaseTransactionId": 9000000000, "signature": "sig", "purchaseResultJson": "{\\\"orderId\\\":\\\"GPA.1\\\"}"})")));
  EXPECT_EQ(p.purchaseResultJson, R"({"orderId":"GPA.1"})");
  EXPECT_EQ(p.purchaseTransactionId, 9000000000);
  // Printing escapes the inner quotes once, as JSON requires, so the forwarded text has one
  // backslash where the input had three.
  EXPECT_EQ(
      p.CreateJSON()->Print(),
      R"({"purchaseTransactionId":9000000000,"signature":"sig","purchaseResultJson":"{\"orderId\":\"GPA.1\"}"})");
}

// Puts recognisable texts into the receipt and signature fields and expects none of them in
// ToString, while harmless fields such as the status do appear.
TEST(PurchaseRecords, DebugTextsNeverCarryReceipts) {
  androidPurchase p;
  p.signature = "SECRET-SIGNATURE";
  p.purchaseResultJson = "SECRET-RECEIPT";
  const std::string text = p.ToString();
  // With a start position of 0, rfind can match only at the very beginning, so a result of 0 means
  // that the text starts this way.
  EXPECT_EQ(text.rfind("androidPurchase:\n{\n purchaseTransactionId = 0\n", 0), 0u) << text;
  EXPECT_EQ(text.find("SECRET"), std::string::npos) << text;
  EXPECT_EQ(text.substr(text.size() - 2), "}\n");

  DistAndroidPurchaseResult r;
  r.signature = "SECRET-SIGNATURE";
  r.status = 10;
  EXPECT_EQ(r.ToString().rfind("distAndroidPurchaseResult:\n{\n", 0), 0u);
  EXPECT_NE(r.ToString().find(" status = 10\n"), std::string::npos);
  EXPECT_EQ(r.ToString().find("SECRET"), std::string::npos);

  iosPurchase ios;
  ios.receipt = "SECRET-RECEIPT";
  EXPECT_EQ(ios.ToString().find("SECRET"), std::string::npos);
  DistIosPurchaseResult iosResult;
  iosResult.receipt = "SECRET-RECEIPT";
  EXPECT_EQ(iosResult.ToString().rfind("distIosPurchaseResult:\n", 0), 0u);
  EXPECT_EQ(iosResult.ToString().find("SECRET"), std::string::npos);
}

// The Android results come in an object under the list's name and the iOS results as a bare array;
// both forms are accepted.
TEST(PurchaseRecords, ResultLookups) {
  DistAndroidPurchaseResultList results;
  ASSERT_TRUE(results.ParseJSON(Json(R"({"DistAndroidPurchaseResultList": [
      {"signature": "a", "status": 1, "distCnt": 100}, {"signature": "b", "status": 10}]})")));
  EXPECT_EQ(results.FindBySignature("a")->distCnt, 100);
  EXPECT_EQ(results.FindBySignature("b")->status, 10);
  EXPECT_FALSE(results.FindBySignature("c"));

  DistIosPurchaseResultList iosResults;
  ASSERT_TRUE(iosResults.ParseJSON(Json(R"([{"receipt": "r1", "isSandBox": true}])")));
  EXPECT_TRUE(iosResults.FindByReceipt("r1")->isSandBox);
  EXPECT_FALSE(iosResults.FindByReceipt("r2"));
}

using PendingReceipts = GameDataFixture;

// Follows one record through the full path: serialise, save, load, parse and look up.
TEST_F(PendingReceipts, FileRoundTrip) {
  androidSavePurchaseList list;
  EXPECT_FALSE(list.LoadPurchaseList().has_value());  // no file yet

  auto r = std::make_shared<androidSavePurchase>();
  r->purchaseTransactionId = 9000000001;
  r->signature = "sig-1";
  r->purchaseResultJson = R"({"orderId":"GPA.1","k":"\u00e9"})";
  r->transactionId = "tx-1";
  list.androidSavePurchases.push_back(r);
  EXPECT_EQ(
      list.ToJson(),
      R"({"androidSavePurchases":[{"purchaseTransactionId":9000000001,"signature":"sig-1",)"
      R"("purchaseResultJson":"{\"orderId\":\"GPA.1\",\"k\":\"\\u00e9\"}","transactionId":"tx-1"}]})");
  EXPECT_TRUE(list.SavePurchaseList());

  // The file is encrypted: none of the receipt shows in it.
  const auto path = dataDir() / "androidSavePurchaseList";
  ASSERT_TRUE(std::filesystem::exists(path));
  // Opened as binary so that the bytes are searched exactly as they are stored.
  std::ifstream in(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(bytes.find("sig-1"), std::string::npos);
  EXPECT_EQ(bytes.find("GPA"), std::string::npos);
  auto text = list.LoadPurchaseList();
  ASSERT_TRUE(text.has_value());
  // Loading returns the decrypted text, which must equal the text that was saved.
  EXPECT_EQ(*text, list.ToJson());

  auto back = androidSavePurchaseList::FromJson(*text);
  ASSERT_TRUE(back);
  ASSERT_EQ(back->androidSavePurchases.size(), 1u);
  // Compared with the original record to show that escaping and unescaping cancel out.
  EXPECT_EQ(back->FindBySignature("sig-1")->purchaseResultJson, r->purchaseResultJson);
  EXPECT_EQ(back->FindByTransactionId("tx-1")->purchaseTransactionId, 9000000001);
  EXPECT_FALSE(back->FindBySignature("SIG-1"));
  EXPECT_FALSE(back->FindByTransactionId("tx-2"));
}

// Unknown keys are ignored and missing ones give defaults, so an empty object still becomes a
// record.
TEST_F(PendingReceipts, ReadingIsLenientAboutKeys) {
  auto list = androidSavePurchaseList::FromJson(
      R"({"androidSavePurchases":[{"signature":"s","extra":1},{}],"name":"x"})");
  ASSERT_TRUE(list);
  ASSERT_EQ(list->androidSavePurchases.size(), 2u);
  EXPECT_EQ(list->androidSavePurchases[0]->signature, "s");
  EXPECT_EQ(list->androidSavePurchases[0]->purchaseTransactionId, 0);
  EXPECT_EQ(list->androidSavePurchases[1]->transactionId, "");
  // Valid JSON is not enough: a bare number or an array at the top gives null, because an object
  // is expected.
  EXPECT_FALSE(androidSavePurchaseList::FromJson("12345678901234567890123"));
  EXPECT_FALSE(androidSavePurchaseList::FromJson("[]"));
}

// Saving also changes the list in memory, since its records are replaced by new ones. A pointer
// held from before the save no longer refers to an entry of the list.
TEST_F(PendingReceipts, ForwardedListIsRebuiltAndSaved) {
  androidPurchaseList list;
  auto p = std::make_shared<androidPurchase>();
  p->signature = "sig";
  p->purchaseResultJson = "{}";
  list.push_back(p);
  EXPECT_TRUE(list.SavePurchaseList());
  ASSERT_EQ(list.size(), 1u);
  EXPECT_NE(list.at(0), p);  // fresh records read from their own JSON
  EXPECT_EQ(list.FindBySignature("sig")->purchaseResultJson, "{}");

  // This list starts empty, so what it holds after Load can only come from what the first list
  // saved.
  androidPurchaseList reloaded;
  ASSERT_TRUE(reloaded.Load());
  ASSERT_EQ(reloaded.size(), 1u);
  EXPECT_EQ(reloaded.at(0)->signature, "sig");
}

}  // namespace

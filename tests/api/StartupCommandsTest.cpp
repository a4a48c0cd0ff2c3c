// Start-up and login commands: createDeviceKey, createUser, login,
// getMasterData, distEventReward, timeProc, registerReview, updatePushKey,
// noticeAttStatus.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "api/ProtocolTestSupport.h"
#include "api/protocol/PurchaseService.h"
#include "api/protocol/createDeviceKey.h"
#include "api/protocol/createUser.h"
#include "api/protocol/distEventReward.h"
#include "api/protocol/getMasterData.h"
#include "api/protocol/login.h"
#include "api/protocol/noticeAttStatus.h"
#include "api/protocol/registerReview.h"
#include "api/protocol/timeProc.h"
#include "api/protocol/updatePushKey.h"
#include "data/master/MstUrl.h"
#include "data/model/androidSavePurchase.h"
#include "data/model/userData.h"
#include "data/model/userInfo.h"
#include "foundation/Utility.h"
#include "platform/Device.h"

namespace {

using namespace mallowfen::protocol;
using apitest::Make;
using mallowfen::JSONObject;

// Stands in for the purchase service and records what the login does to it. It registers itself
// for exactly its own lifetime, so a test declares it before calling Parse. Only one may exist at
// a time, because the destructor of any instance clears the registration.
class FakePurchases : public PurchaseService {
 public:
  FakePurchases() { Register(this); }
  ~FakePurchases() override { Register(nullptr); }
  // Returns a reference, so the code under test changes ids directly and the test can read the
  // outcome there.
  std::vector<std::string>& transactionIds() override { return ids; }
  void Initialize() override { ++initialized; }
  // Starts with an entry so that a test can tell a cleared list from one that was never touched.
  std::vector<std::string> ids{"left over"};
  int initialized = 0;
};

class StartupCommandsTest : public apitest::ProtocolFixture {
 protected:
  // The base SetUp provides the identity; the two version numbers are added because the login
  // request prints them, as 2 and 3.
  void SetUp() override {
    ProtocolFixture::SetUp();
    GameData::Instance().contractVerId = 2;
    GameData::Instance().privacyPolicyVerId = 3;
  }

  // Writes the file of unsettled receipts through the same class that reads it at login, one entry
  // for each pair of signature and transaction. An empty argument still writes a file, with a list
  // that has no entries.
  static void WritePending(const std::vector<std::pair<std::string, std::string>>& sigAndTx) {
    androidSavePurchaseList list;
    for (const auto& [sig, tx] : sigAndTx) {
      // A new object for each pair, since the list stores pointers; a shared one would make all
      // entries equal to the last.
      auto r = std::make_shared<androidSavePurchase>();
      r->signature = sig;
      r->purchaseResultJson = "{productId:" + sig + "}";
      r->transactionId = tx;
      // Stored as 77 although the login is expected to send 0, so a request that copied the stored
      // number would be noticed.
      r->purchaseTransactionId = 77;
      list.androidSavePurchases.push_back(r);
    }
    list.SavePurchaseList();
  }
  std::filesystem::path PendingFile() const { return dataDir() / androidSavePurchaseList::name; }
};

TEST_F(StartupCommandsTest, Requests) {
  // The model depends on the machine running the test. Building the expected text with the same
  // JSON class gives it the same quoting and escaping as the request.
  const std::string model = JSONObject::CreateStringObject(platform::Device::Model())->ToString();
  // Passed by address to getMasterData, so it has to live until the builders have run. The names
  // are joined with a bar, giving mstUrlList|mstIconList; a null pointer gives an empty text.
  const std::vector<std::string> tables = {"mstUrlList", "mstIconList"};
  // The rows run in order and share GameData, so a command that changes it affects the requests
  // after it. Text outside ASCII is printed as escapes, while the slash in push/key stays as it
  // is.
  apitest::CheckRequests({
      {"createDeviceKey", [] { return Make<createDeviceKey>(std::string()); },
       R"("clientDeviceKey":"")"},
      {"createUser", [] { return Make<createUser>(std::string("さくら"), 1); },
       R"("deviceName":)" + model + R"(,"playerName":"\u3055\u304F\u3089")"},
      {"login",
       [] {
         auto m = Make<login>();
         GameData::Instance().token = "token-0123";  // emptied by the login; the later rows need it
         return m;
       },
       R"("contractVerId":2,"privacyPolicyVerId":3,"clientDeviceKey":"","androidPurchaseList":[])"},
      {"getMasterData", [] { return Make<getMasterData>(3, nullptr); },
       R"("groupId":3,"tableNames":"")"},
      {"getMasterData", [&] { return Make<getMasterData>(4, &tables); },
       R"("groupId":4,"tableNames":"mstUrlList|mstIconList")"},
      {"distEventReward", [] { return Make<distEventReward>(); }, ""},
      {"timeProc", [] { return Make<timeProc>(); }, ""},
      {"registerReview", [] { return Make<registerReview>(true); }, R"("isReviewed":true)"},
      {"updatePushKey", [] { return Make<updatePushKey>(std::string("push/key")); },
       R"("pushKey":"push/key")"},
      {"noticeAttStatus", [] { return Make<noticeAttStatus>(2); }, R"("status":2)"},
  });
}

// Follows the token through two logins. Create copies token-0123 into the request and then empties
// the stored one; only a successful reply fills it again, and the second login sends that new
// value.
TEST_F(StartupCommandsTest, LoginSendsThePreviousTokenAndEmptiesIt) {
  login first;
  ASSERT_TRUE(first.Create());
  EXPECT_EQ(first.errorCode(), 0);
  EXPECT_EQ(first.joRequest->GetString("token", "").value(), "token-0123");
  // Empty already after Create, before any reply: a request built between the two would carry no
  // token.
  EXPECT_EQ(GameData::Instance().token, "");
  ASSERT_TRUE(first.Parse(Json(R"({"token":"second-token"})")));
  login second;
  ASSERT_TRUE(second.Create());
  EXPECT_EQ(second.joRequest->GetString("token", "").value(), "second-token");
}

TEST_F(StartupCommandsTest, CreateDeviceKeyStoresTheKeyAndMergesTheMasterData) {
  createDeviceKey m;
  ASSERT_TRUE(m.Create(""));
  // One reply updates three places: the message, the device key in GameData and the master store.
  // Version 5 replaces the fixture's 3 for the same table instead of adding a second entry.
  ASSERT_TRUE(m.Parse(
      Json(R"({"deviceKey":"new-device-key-123",)"
           R"("masterVerList":[{"tableName":"mstUrlList","version":5}],)"
           R"("masterDataInfo":{"mstUrlList":[{"urlType":3000,"url":"mailto:a@b.example"}]}})")));
  EXPECT_EQ(m.deviceKey, "new-device-key-123");
  EXPECT_EQ(GameData::Instance().deviceKey, "new-device-key-123");
  ASSERT_EQ(MasterData::Instance()->mstUrlList->size(), 1u);
  ASSERT_EQ(MasterData::Instance()->masterVerList.size(), 1u);
  EXPECT_EQ(MasterData::Instance()->masterVerList[0].version, 5);
  // Reloads the saved state, which shows that the new key was stored by Parse itself.
  Restart();
  EXPECT_EQ(GameData::Instance().deviceKey, "new-device-key-123");
}

TEST_F(StartupCommandsTest, FailedCreateDeviceKeyEmptiesTheMasterStore) {
  createDeviceKey m;
  // Parse is called without Create, since only the handling of the reply matters here.
  EXPECT_FALSE(m.Parse(Json(R"({"resultType":1,"deviceKey":"ignored-device-key"})")));
  // Accepts an empty version list, another table in first place, or version 0. The one thing ruled
  // out is that mstUrlList still counts as known at the fixture's version 3.
  EXPECT_TRUE(MasterData::Instance()->masterVerList.empty() ||
              MasterData::Instance()->masterVerList[0].tableName != "mstUrlList" ||
              MasterData::Instance()->masterVerList[0].version == 0);
  // The key from a failed reply is ignored and the old one remains, although the master store is
  // given up.
  EXPECT_EQ(GameData::Instance().deviceKey, "device-key-0123456789");
}

TEST_F(StartupCommandsTest, CreateUserReply) {
  createUser m;
  ASSERT_TRUE(m.Parse(
      Json(R"({"contractVerId":4,"privacyPolicyVerId":5,"encryptUserId":"ABC123","userId":55})")));
  GameData& gd = GameData::Instance();
  EXPECT_EQ(gd.contractVerId, 4);
  EXPECT_EQ(gd.privacyPolicyVerId, 5);
  EXPECT_EQ(gd.encryptUserId, "ABC123");
  EXPECT_EQ(gd.userId, 55);
  // Without a userId in the reply the stored 55 becomes 0. This command assigns the ID even when
  // it is absent, unlike the base message, which ignores a zero.
  ASSERT_TRUE(m.Parse(Json(R"({"encryptUserId":"ABC123"})")));
  EXPECT_EQ(gd.userId, 0);
}

TEST_F(StartupCommandsTest, LoginReplyWithEveryKey) {
  // Has to be registered before Parse, which clears its list and decides whether to start it.
  FakePurchases purchases;
  login m;
  // Empties the stored token, so the value checked afterwards can only have come from the reply.
  ASSERT_TRUE(m.Create());
  ASSERT_TRUE(m.Parse(
      Json(R"({"token":"fresh-token","needDispLoginBonus":true,"needDispSsLoginBonus":true,)"
           R"("needDispSpecialLoginBonus":true,"needDispBirthdayLoginBonus":true,)"
           R"("needDispComeBackLoginBonus":true,"needDistEventReward":true,"remainOpenCnt":4,)"
           R"("graduateMsg":"\u5352\u696D","costumeUpSuicidePctg":1200,)"
           R"("masterGroupIdList":[{"groupId":1},{"groupId":4}],)"
           R"("notDispOshiMemberIdList":[{"memberId":3},{"memberId":9}],)"
           R"("userData":{"playerName":"Mika"},"userInfo":{}})")));
  GameData& gd = GameData::Instance();
  EXPECT_EQ(gd.token, "fresh-token");
  EXPECT_TRUE(gd.needDispLoginBonus && gd.needDispSsLoginBonus && gd.needDispSpecialLoginBonus &&
              gd.needDispBirthdayLoginBonus && gd.needDispComeBackLoginBonus &&
              gd.needDistEventReward);
  // The count stands at the top level of the reply but is stored in _userData, next to the name
  // from the userData object. Reading one must not wipe the other.
  EXPECT_EQ(gd._userData->remainOpenCnt, 4);
  EXPECT_EQ(gd._userData->playerName, "Mika");
  EXPECT_FALSE(gd._userData->needLogin);
  EXPECT_EQ(gd.graduateMsg, "卒業");
  EXPECT_EQ(gd.costumeUpSuicidePctg, 1200);
  ASSERT_TRUE(m.masterGroupIdList);
  // The reply wraps each number in an object; the list holds just the numbers, in the same order.
  EXPECT_EQ(*m.masterGroupIdList, (std::vector<int>{1, 4}));
  ASSERT_TRUE(gd.notDispOshiMemberIdList);
  EXPECT_EQ(*gd.notDispOshiMemberIdList, (std::vector<int>{3, 9}));
  // The entry planted by the fake is gone, so a login drops transaction IDs from an earlier
  // session.
  EXPECT_TRUE(purchases.ids.empty());
  EXPECT_EQ(purchases.initialized, 0);  // the title starts it after the downloads
}

// With no groups to download there is nothing to wait for, so Parse starts the purchase service
// itself, exactly once.
TEST_F(StartupCommandsTest, LoginReplyWithoutGroupsStartsThePurchasePipeline) {
  FakePurchases purchases;
  login m;
  ASSERT_TRUE(m.Create());
  ASSERT_TRUE(m.Parse(Json(R"({"token":"fresh-token"})")));
  EXPECT_FALSE(m.masterGroupIdList);
  EXPECT_EQ(purchases.initialized, 1);
}

TEST_F(StartupCommandsTest, FailedLoginReplyLeavesTheTokenEmpty) {
  login m;
  ASSERT_TRUE(m.Create());
  EXPECT_FALSE(m.Parse(Json(R"({"resultType":1,"token":"not-taken","needDispLoginBonus":true})")));
  // The failed login neither takes the new token nor brings back the one that Create removed; the
  // next attempt goes out without a token.
  EXPECT_EQ(GameData::Instance().token, "");
  EXPECT_FALSE(GameData::Instance().needDispLoginBonus);
}

// Follows two receipts from the file into the request and on to their settlement. The reply gives
// sigA status 1 and sigB status 10: the first is handed to the purchase service as T-A and dropped
// from the file, the second stays pending.
TEST_F(StartupCommandsTest, PendingReceiptsGoOutAndAreSettledByTheReply) {
  FakePurchases purchases;
  // Written before Create, which loads the file to fill androidPurchaseList.
  WritePending({{"sigA", "T-A"}, {"sigB", "T-B"}});
  login m;
  ASSERT_TRUE(m.Create());
  // The receipts keep their order. The stored transaction text, such as T-A, is not sent; it is
  // needed later, when a result is matched by signature.
  EXPECT_EQ(
      m.joRequest->GetField("androidPurchaseList")->ToString(),
      R"([{"purchaseTransactionId":0,"signature":"sigA","purchaseResultJson":"{productId:sigA}"},)"
      R"({"purchaseTransactionId":0,"signature":"sigB","purchaseResultJson":"{productId:sigB}"}])");
  ASSERT_TRUE(
      m.Parse(Json(R"({"token":"t-12345","distAndroidPurchaseResultList":[)"
                   R"({"signature":"sigA","status":1},{"signature":"sigB","status":10}]})")));
  // Holds T-A alone: the planted entry was cleared, and status 10 adds nothing.
  EXPECT_EQ(purchases.ids, (std::vector<std::string>{"T-A"}));
  EXPECT_TRUE(GameData::Instance().needDispReflect);
  auto& pending = GameData::Instance()._userInfo->androidSavePurchaseList;
  ASSERT_TRUE(pending);
  ASSERT_EQ(pending->androidSavePurchases.size(), 1u);
  EXPECT_EQ(pending->androidSavePurchases[0]->signature, "sigB");
  // Reads the file again, because the list in memory and the one on disk must agree. Otherwise
  // sigA would be sent once more at the next login.
  auto reread = androidSavePurchaseList::FromJson(pending->LoadPurchaseList().value_or(""));
  ASSERT_TRUE(reread);
  ASSERT_EQ(reread->androidSavePurchases.size(), 1u);
  EXPECT_EQ(reread->androidSavePurchases[0]->transactionId, "T-B");
}

// Results are matched by signature, so one that fits no stored receipt settles nothing. The
// receipt for sigA stays, and only the flag shows that a result came in.
TEST_F(StartupCommandsTest, ResultForAnUnknownSignatureChangesNothingButTheReflectFlag) {
  FakePurchases purchases;
  WritePending({{"sigA", "T-A"}});
  login m;
  ASSERT_TRUE(m.Create());
  ASSERT_TRUE(
      m.Parse(Json(R"({"distAndroidPurchaseResultList":[{"signature":"other","status":1}]})")));
  EXPECT_TRUE(purchases.ids.empty());
  EXPECT_TRUE(GameData::Instance().needDispReflect);
  EXPECT_EQ(GameData::Instance()._userInfo->androidSavePurchaseList->androidSavePurchases.size(),
            1u);
}

TEST_F(StartupCommandsTest, PendingFileWithoutSignatureSendsNothingAndStays) {
  WritePending({});
  // Taken before the login, so that the comparison at the end can show the file was neither
  // deleted nor rewritten.
  const auto before = std::filesystem::last_write_time(PendingFile());
  login m;
  ASSERT_TRUE(m.Create());
  EXPECT_EQ(m.joRequest->GetField("androidPurchaseList")->ToString(), "[]");
  ASSERT_TRUE(std::filesystem::exists(PendingFile()));
  EXPECT_EQ(std::filesystem::last_write_time(PendingFile()), before);
}

TEST_F(StartupCommandsTest, UnreadablePendingFileIsDeletedAndTheLoginGoesOn) {
  // Contains the word signature but cannot be parsed, which sets it apart from the readable file
  // without entries in the test above.
  mallowfen::Utility::SaveCFile(PendingFile().string(), "signature, but not JSON {", true);
  login m;
  ASSERT_TRUE(m.Create());
  EXPECT_EQ(m.joRequest->GetField("androidPurchaseList")->ToString(), "[]");
  // Removing the file keeps the same failure from coming back at each later login.
  EXPECT_FALSE(std::filesystem::exists(PendingFile()));
  // An empty list takes the place of the unreadable one, so later code can use the pointer without
  // a null check.
  ASSERT_TRUE(GameData::Instance()._userInfo->androidSavePurchaseList);
  EXPECT_TRUE(
      GameData::Instance()._userInfo->androidSavePurchaseList->androidSavePurchases.empty());
}

TEST_F(StartupCommandsTest, GetMasterDataMergesTheReplyAndAFailureLeavesTheStore) {
  getMasterData m;
  ASSERT_TRUE(m.Create(1, nullptr));
  ASSERT_TRUE(
      m.Parse(Json(R"({"masterVerList":[{"tableName":"mstUrlList","version":9}],)"
                   R"("masterDataInfo":{"mstUrlList":[{"urlType":1,"url":"https://a.example/"},)"
                   R"({"urlType":2,"url":"https://b.example/"}]}})")));
  EXPECT_EQ(MasterData::Instance()->mstUrlList->size(), 2u);
  getMasterData failed;
  // The failed reply carries an empty table. Had it been merged, the two addresses would be gone;
  // here a failure leaves the store alone, unlike a failed createDeviceKey, which empties it.
  EXPECT_FALSE(failed.Parse(Json(R"({"resultType":1,"masterDataInfo":{"mstUrlList":[]}})")));
  EXPECT_EQ(MasterData::Instance()->mstUrlList->size(), 2u);
}

}  // namespace

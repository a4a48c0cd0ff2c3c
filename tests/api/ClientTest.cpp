/*
 * Exercises the request facade Client through one table of calls, a row per facade method. Two
 * tests walk that table: one with a device key and user id but no token, where gated rows must be
 * refused, and one logged in, where every row must be queued and show up as the matching command.
 * Both queue first and then step frames until the callbacks are in. The tests share state with the
 * client through the GameData singleton, above all its token. Three short tests cover the login
 * error value, the single instance and the pass phrase.
 */
#include "api/Client.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "api/ApiClientFixture.h"
#include "api/protocol/Protocol.h"
#include "data/model/userStampDeck.h"
#include "platform/OperatorConfig.h"

namespace {

using apitest::ApiClientFixture;
using Cb = ClientBase::OnResultDelegate;

// An empty list and a null pointer are different input: setCyalumeDeck and setStampDeck refuse
// null in Create, while these empty lists still give a request. The facade takes their address, so
// they sit at namespace scope, where lambdas without captures can name them and the pointers stay
// valid even while a request waits in the queue.
const std::vector<std::shared_ptr<userCyalumeDeck>> kNoCyalumeDecks;
const std::vector<std::shared_ptr<userStampDeck>> kNoStampDecks;

// A row fixes the arguments of one facade method, so that methods with different parameter lists
// share one signature and a test supplies just the client and the callback.
struct Method {
  // Has to be the command name with its first letter in upper case, because the logged-in test
  // derives the expected command from it. It also labels failed checks.
  const char* name;
  // True when the method must return false while there is no token. This is the expectation, not
  // something read from Client, so a change in which methods need a login has to be made here and
  // in the counts 69 and 9 below.
  bool gated;
  // Returns the facade method's own answer, true when the request was queued. The callback comes
  // in by value and is moved on, so the same row can be called again by another test with a fresh
  // one.
  std::function<bool(Client&, Cb)> call;
};

// Every facade method, with arguments that build a request.
const std::vector<Method>& Methods() {
  // Row order matters: the logged-in test compares row i with the i-th callback and the i-th sent
  // command. As a function-local static the table is built on the first call and later calls get
  // the same object. A new row also changes the totals the tests expect.
  static const std::vector<Method> methods = {
      {"Login", false,
       [](Client& c, Cb cb) {
         // The table has no use for the error value; LoginKeepsTheCallersErrorValueOnSuccess
         // checks it separately.
         int e = 0;
         return c.Login(e, std::move(cb));
       }},
      {"CreateDeviceKey", false, [](Client& c, Cb cb) { return c.CreateDeviceKey(std::move(cb)); }},
      {"CreateUser", false,
       [](Client& c, Cb cb) { return c.CreateUser("Player", 0, std::move(cb)); }},
      {"GetMasterData", true,
       [](Client& c, Cb cb) { return c.GetMasterData(1, nullptr, std::move(cb)); }},
      {"DistEventReward", true, [](Client& c, Cb cb) { return c.DistEventReward(std::move(cb)); }},
      {"TimeProc", true, [](Client& c, Cb cb) { return c.TimeProc(std::move(cb)); }},
      {"RegisterReview", true,
       [](Client& c, Cb cb) { return c.RegisterReview(true, std::move(cb)); }},
      {"UpdatePushKey", true,
       [](Client& c, Cb cb) { return c.UpdatePushKey(std::string("x"), std::move(cb)); }},
      {"NoticeAttStatus", true,
       [](Client& c, Cb cb) { return c.NoticeAttStatus(1, std::move(cb)); }},
      {"BeginSingleGame", true,
       [](Client& c, Cb cb) { return c.BeginSingleGame(3, 0, 0, 0, 1, false, std::move(cb)); }},
      {"EndSingleGame", true,
       [](Client& c, Cb cb) { return c.EndSingleGame(int64_t{5}, false, nullptr, std::move(cb)); }},
      {"GetMultiOpenInfo", true,
       [](Client& c, Cb cb) { return c.GetMultiOpenInfo(std::move(cb)); }},
      {"UseGbtItem", true, [](Client& c, Cb cb) { return c.UseGbtItem(std::move(cb)); }},
      {"GetMultiServerInfo", true,
       [](Client& c, Cb cb) { return c.GetMultiServerInfo(1, std::move(cb)); }},
      {"UseGpItem", true, [](Client& c, Cb cb) { return c.UseGpItem(std::move(cb)); }},
      {"ChangeGpIdolCardDeckId", true,
       [](Client& c, Cb cb) { return c.ChangeGpIdolCardDeckId(1, std::move(cb)); }},
      {"ClearAccount", false, [](Client& c, Cb cb) { return c.ClearAccount(std::move(cb)); }},
      {"TransferGameData", false,
       [](Client& c, Cb cb) {
         // The text only has to be accepted when the request is built, as the tests here look at
         // return values and command names, not at the parameters sent.
         return c.TransferGameData(std::string("x"), std::string("x"), std::string("x"),
                                   std::move(cb));
       }},
      {"TransferGameDataByLine", false,
       [](Client& c, Cb cb) { return c.TransferGameDataByLine(std::string("x"), std::move(cb)); }},
      {"TransferGameDataByApple", false,
       [](Client& c, Cb cb) {
         return c.TransferGameDataByApple(std::string("x"), std::string("x"), std::move(cb));
       }},
      {"RegisterAccount", true,
       [](Client& c, Cb cb) {
         return c.RegisterAccount(std::string("x"), 1, std::string("x"), std::move(cb));
       }},
      {"RegisterLineAccount", true,
       [](Client& c, Cb cb) { return c.RegisterLineAccount(std::string("x"), std::move(cb)); }},
      {"RegisterAppleAccount", true,
       [](Client& c, Cb cb) {
         // The two cancel rows that follow are not symmetric: cancelling a Line account is
         // expected to go through without a token, cancelling an Apple account is not.
         return c.RegisterAppleAccount(std::string("x"), true, std::move(cb));
       }},
      {"CancelLineAccount", false,
       [](Client& c, Cb cb) { return c.CancelLineAccount(std::move(cb)); }},
      {"CancelAppleAccount", true,
       [](Client& c, Cb cb) { return c.CancelAppleAccount(std::move(cb)); }},
      {"GetCollectionInfoList", true,
       [](Client& c, Cb cb) { return c.GetCollectionInfoList(std::move(cb)); }},
      {"GetIdolCardList", true,
       [](Client& c, Cb cb) { return c.GetIdolCardList(1, std::move(cb)); }},
      {"SetIdolCardDeck", true,
       [](Client& c, Cb cb) { return c.SetIdolCardDeck(1, nullptr, std::move(cb)); }},
      {"GetAutoSelectDeckList", true,
       [](Client& c, Cb cb) { return c.GetAutoSelectDeckList(1, int64_t{2}, std::move(cb)); }},
      {"SetCyalumeDeck", true,
       [](Client& c, Cb cb) { return c.SetCyalumeDeck(1, &kNoCyalumeDecks, std::move(cb)); }},
      {"SetStampDeck", true,
       [](Client& c, Cb cb) { return c.SetStampDeck(1, &kNoStampDecks, std::move(cb)); }},
      {"ChangeHomeLockCard", true,
       [](Client& c, Cb cb) { return c.ChangeHomeLockCard(int64_t{2}, std::move(cb)); }},
      {"ChangeOshiIdolCard", true,
       [](Client& c, Cb cb) { return c.ChangeOshiIdolCard(int64_t{2}, std::move(cb)); }},
      {"GetIdolMovieUrl", true,
       [](Client& c, Cb cb) { return c.GetIdolMovieUrl(int64_t{2}, std::move(cb)); }},
      {"ResetNewFlg", true,
       [](Client& c, Cb cb) {
         return c.ResetNewFlg(mallowfen::protocol::codes::resetNewFlg::flg_card, 3, std::move(cb));
       }},
      {"GetMstShop", true, [](Client& c, Cb cb) { return c.GetMstShop(1, std::move(cb)); }},
      {"DeclarePurchase", true,
       [](Client& c, Cb cb) { return c.DeclarePurchase(1, 1, 1, std::move(cb)); }},
      {"Purchase", true,
       [](Client& c, Cb cb) { return c.Purchase(false, nullptr, nullptr, std::move(cb)); }},
      {"CancelPurchase", true,
       [](Client& c, Cb cb) { return c.CancelPurchase(int64_t{2}, std::move(cb)); }},
      {"RegisterAge", true,
       [](Client& c, Cb cb) {
         return c.RegisterAge(mallowfen::protocol::codes::registerAge::age_over, std::move(cb));
       }},
      {"GetGachaInfo", true, [](Client& c, Cb cb) { return c.GetGachaInfo(1, std::move(cb)); }},
      {"Gacha", true, [](Client& c, Cb cb) { return c.Gacha(1, 1, std::move(cb)); }},
      {"GetExchangeInfo", true, [](Client& c, Cb cb) { return c.GetExchangeInfo(std::move(cb)); }},
      {"Exchange", true, [](Client& c, Cb cb) { return c.Exchange(1, std::move(cb)); }},
      {"PlayVideo", true, [](Client& c, Cb cb) { return c.PlayVideo(1, std::move(cb)); }},
      {"UseHeartItem", true, [](Client& c, Cb cb) { return c.UseHeartItem(std::move(cb)); }},
      {"GetMstNotice", true, [](Client& c, Cb cb) { return c.GetMstNotice(std::move(cb)); }},
      {"GetMstEventNotice", true,
       [](Client& c, Cb cb) { return c.GetMstEventNotice(1, std::move(cb)); }},
      {"GetMultiBasicEventInfo", true,
       [](Client& c, Cb cb) { return c.GetMultiBasicEventInfo(1, std::move(cb)); }},
      {"GetMultiSpecialEventInfo", true,
       [](Client& c, Cb cb) { return c.GetMultiSpecialEventInfo(1, std::move(cb)); }},
      {"GetPictureMatchInfo", true,
       [](Client& c, Cb cb) { return c.GetPictureMatchInfo(std::move(cb)); }},
      {"OpenPictureMatchCard", true,
       [](Client& c, Cb cb) { return c.OpenPictureMatchCard(1, std::move(cb)); }},
      {"OpenLockBox", true, [](Client& c, Cb cb) { return c.OpenLockBox(1, 1, std::move(cb)); }},
      {"SelectHighLow", true,
       [](Client& c, Cb cb) { return c.SelectHighLow(1, 1, std::move(cb)); }},
      {"PayBackHighLow", true, [](Client& c, Cb cb) { return c.PayBackHighLow(std::move(cb)); }},
      {"GetMissionInfo", true,
       [](Client& c, Cb cb) {
         return c.GetMissionInfo(mallowfen::protocol::codes::getMissionInfo::type_all,
                                 std::move(cb));
       }},
      {"ReceiveMissionReward", true,
       [](Client& c, Cb cb) {
         return c.ReceiveMissionReward(std::string("x"), std::string("x"), std::string("x"),
                                       std::move(cb));
       }},
      {"GetPresentBoxInfo", true,
       [](Client& c, Cb cb) { return c.GetPresentBoxInfo(int64_t{2}, std::move(cb)); }},
      {"ReceivePresentBox", true,
       [](Client& c, Cb cb) { return c.ReceivePresentBox(1, true, int64_t{0}, std::move(cb)); }},
      {"ChangeName", true,
       [](Client& c, Cb cb) { return c.ChangeName(std::string("x"), std::move(cb)); }},
      {"CheckChangeName", false, [](Client& c, Cb cb) { return c.CheckChangeName(std::move(cb)); }},
      {"ChangeIcon", true, [](Client& c, Cb cb) { return c.ChangeIcon(1, std::move(cb)); }},
      {"ChangeSyogo", true, [](Client& c, Cb cb) { return c.ChangeSyogo(1, std::move(cb)); }},
      {"SelectOshiMember", true,
       [](Client& c, Cb cb) { return c.SelectOshiMember(1, std::move(cb)); }},
      {"GetFriendInfo", true,
       [](Client& c, Cb cb) {
         return c.GetFriendInfo(mallowfen::protocol::codes::getFriendInfo::list, std::move(cb));
       }},
      {"SearchFriend", true,
       [](Client& c, Cb cb) { return c.SearchFriend(std::string("x"), std::move(cb)); }},
      {"ApplyFriend", true,
       [](Client& c, Cb cb) { return c.ApplyFriend(std::string("x"), std::move(cb)); }},
      {"ReplyFriend", true,
       [](Client& c, Cb cb) { return c.ReplyFriend(std::string("x"), true, std::move(cb)); }},
      {"BreakFriend", true,
       [](Client& c, Cb cb) { return c.BreakFriend(std::string("x"), std::move(cb)); }},
      {"CancelApplyFriend", true,
       [](Client& c, Cb cb) { return c.CancelApplyFriend(std::string("x"), std::move(cb)); }},
      {"CheckSendFriendHeart", true,
       [](Client& c, Cb cb) { return c.CheckSendFriendHeart(std::string("x"), std::move(cb)); }},
      {"SendFriendHeart", true,
       [](Client& c, Cb cb) { return c.SendFriendHeart(std::string("x"), 1, std::move(cb)); }},
      {"CreateSnsInviteUrl", true,
       [](Client& c, Cb cb) { return c.CreateSnsInviteUrl(std::move(cb)); }},
      {"GetSnsFriendInviteInfo", true,
       [](Client& c, Cb cb) {
         return c.GetSnsFriendInviteInfo(std::string("x"), std::string("x"), std::move(cb));
       }},
      {"PostMessage", true,
       [](Client& c, Cb cb) { return c.PostMessage(std::string("x"), std::move(cb)); }},
      {"ReviewMessage", true, [](Client& c, Cb cb) { return c.ReviewMessage(1, std::move(cb)); }},
      {"GetGameRanking", true,
       [](Client& c, Cb cb) { return c.GetGameRanking(0, 0, 0, std::move(cb)); }},
      {"GetGameRecordHistory", true,
       [](Client& c, Cb cb) { return c.GetGameRecordHistory(std::move(cb)); }},
  };
  return methods;
}

class ClientTest : public ApiClientFixture {};

// Guards the table itself and sends nothing. The nine rows left over (78 - 69) are Login,
// CreateDeviceKey, CreateUser, ClearAccount, the three transfers, CancelLineAccount and
// CheckChangeName.
TEST_F(ClientTest, SixtyNineOfTheSeventyEightMethodsNeedALogin) {
  ASSERT_EQ(Methods().size(), 78u);
  int gated = 0;
  for (const Method& m : Methods())
    gated += m.gated ? 1 : 0;
  EXPECT_EQ(gated, 69);
}

TEST_F(ClientTest, GatedMethodsBeforeLoginReturnFalseAndNeverCallBack) {
  Client& client = MakeClient();
  frames().Step();
  // Device key and user id are filled in so that the absent token is the one thing that can
  // explain a refusal.
  GameData::Instance().deviceKey = "device-key-0123456789";
  GameData::Instance().userId = 7;  // no token yet
  int callbacks = 0;
  int queued = 0;
  for (const Method& m : Methods()) {
    // Refused and accepted calls share one counter. If a refused call invoked its callback too,
    // the count would go past the queued calls, for example 10 against 9.
    bool sent =
        m.call(client, [&](ClientBase::RESULTTYPE, ClientBase::ProtocolPtr) { ++callbacks; });
    EXPECT_EQ(sent, !m.gated) << m.name;
    queued += sent ? 1 : 0;
  }
  EXPECT_EQ(queued, 9);
  // The callbacks hold a reference to the local counter, so the queued requests have to finish
  // before the test returns. The 600 bounds the wait, and the check after it prints both numbers
  // if the wait ends early.
  frames().StepUntil([&] { return callbacks == queued; }, 600);
  EXPECT_EQ(callbacks, queued);
}

TEST_F(ClientTest, EveryMethodQueuesWhenLoggedInAndSendsItsCommand) {
  Client& client = MakeClient();
  LogIn();
  // Sent commands are compared by position, so one extra command in the middle would shift the
  // rest. The long wait is therefore set before the first row is called.
  client.timeprocWait = 1000.0f;
  int callbacks = 0;
  std::vector<std::string> names;
  for (const Method& m : Methods()) {
    EXPECT_TRUE(m.call(client, [&](ClientBase::RESULTTYPE, ClientBase::ProtocolPtr p) {
      ++callbacks;
      // Callbacks append in the order they arrive. Comparing this list with the table later also
      // proves that requests finish in the order they were queued.
      names.push_back(p->name());
    })) << m.name;
    // the login empties the token; put it back for the next method
    GameData::Instance().token = "token-0123";
  }
  // Asserted rather than expected, because the loop below indexes names up to 77.
  ASSERT_TRUE(frames().StepUntil([&] { return callbacks == 78; }, 2000));
  ASSERT_EQ(names.size(), 78u);
  const std::vector<std::string> sentNames = SentCommands();
  // More than 78 is accepted, as only the first 78 are compared. Nothing may come before them,
  // though: entry 0 has to be the command of the table's first row.
  ASSERT_GE(sentNames.size(), 78u);
  for (std::size_t i = 0; i < 78; ++i) {
    std::string expected = Methods()[i].name;
    // Lowers the first letter by its ASCII distance: 'G' is 71, 71 - 65 + 97 is 103, so
    // GetMasterData becomes getMasterData. This holds for capital letters only, which the table's
    // names start with.
    expected[0] = static_cast<char>(expected[0] - 'A' + 'a');
    // The one command whose name differs from its method beyond the first letter. The test
    // compares the already lowered form, so this has to come after that step.
    if (expected == "openLockBox") expected = "openLockbox";
    EXPECT_EQ(names[i], expected);
    EXPECT_EQ(sentNames[i], expected);
  }
}

TEST_F(ClientTest, LoginKeepsTheCallersErrorValueOnSuccess) {
  Client& client = MakeClient();
  // An unlikely value, so that a success path that stored a zero or another code would be noticed.
  // The null callback shows that a login can be queued without one.
  int error = 12345;
  EXPECT_TRUE(client.Login(error, nullptr));
  EXPECT_EQ(error, 12345);
}

TEST_F(ClientTest, ASecondClientDestroysItself) {
  Client& first = MakeClient();
  engine::Node& other = engine::SceneManager::CreateRoot("Other");
  other.AddComponent<Client>();
  // The check comes a frame after the second component was added, so neither its creation nor its
  // first frame may replace the registered instance.
  frames().Step();
  EXPECT_EQ(Client::Instance(), &first);
}

TEST_F(ClientTest, PassPhraseComesFromTheOperatorSettings) {
  Client& client = MakeClient();
  // Set after the client was made: a phrase captured while the client was being created would fail
  // the check.
  support::UseApiPassPhrase("OperatorPassPhrase0123456789abcdef");
  EXPECT_EQ(client.PassKey(), "OperatorPassPhrase0123456789abcdef");
}

}  // namespace

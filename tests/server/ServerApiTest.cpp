/*
 * Exercises the game's commands over HTTP against a running server, from login and master data
 * through matches, purchases and account transfer to malformed input. A Session carries the device
 * key, user id, token and master versions of one player. Calling with a Session sends a command as
 * that player, while calling with a prepared request leaves the body to the test and can report
 * the HTTP status. In a reply, resultType 0 means success; refusals carry another value, often
 * with a resultCode that says why. Several tests also reach into the server directly to change
 * versions, queue scripted replies or read its records.
 */
#include <gtest/gtest.h>

#include <limits>
#include <map>

#include "Game.h"
#include "TestServer.h"

namespace refserver::testing {
namespace {

class ServerApi : public ::testing::Test {
 protected:
  // GoogleTest builds a new fixture object for each TEST_F, so the versions, scripted replies and
  // players of one test do not reach the next.
  TestServer t;
};

TEST_F(ServerApi, LoginChainGivesIdentityTokenAndPlayerData) {
  Session s = t.NewPlayer("ひより");
  EXPECT_GT(s.deviceKey.size(), 10u);
  EXPECT_GT(s.userId, 0);
  EXPECT_EQ(s.encryptUserId.size(), 9u);
  EXPECT_GT(s.token.size(), 4u);
  json r = t.Call(s, "timeProc");
  ASSERT_TRUE(r.is_object());
  EXPECT_EQ(r["resultType"], 0);
  EXPECT_EQ(r["userData"]["playerName"], "ひより");
  // The key counts are pinned: a key added to or dropped from userData or userInfo fails here, and
  // the number has to change along with the reply.
  EXPECT_EQ(r["userData"].size(), 65u);
  EXPECT_EQ(r["userInfo"].size(), 24u);
  for (const char* flag : {"needDispButton", "isDispAtt", "needDispAutoDeckButton", "currentDate"})
    EXPECT_TRUE(r.contains(flag)) << flag;
}

TEST_F(ServerApi, IdentityRules) {
  Session s = t.NewPlayer();
  struct Case {
    const char* what;
    Session session;
    bool ok;
  };
  // Each copy starts from the valid session and has one field spoiled, so a refusal can only come
  // from that field.
  Session shortKey = s, zeroId = s, shortToken = s, wrongToken = s, otherDevice = s;
  shortKey.deviceKey = "0123456789";  // 10 characters: too short
  zeroId.userId = 0;
  shortToken.token = "abcd";
  wrongToken.token = std::string(32, 'f');
  // This key is valid in itself but belongs to a second player, so it must not open the first
  // player's account.
  otherDevice.deviceKey = t.NewPlayer().deviceKey;
  for (const Case& c :
       {Case{"valid", s, true}, Case{"short device key", shortKey, false},
        Case{"user id 0", zeroId, false}, Case{"short token", shortToken, false},
        Case{"wrong token", wrongToken, false}, Case{"another device", otherDevice, false}}) {
    json r = t.Call(c.session, "getMissionInfo", {{"type", 1}});
    ASSERT_TRUE(r.is_object()) << c.what;
    EXPECT_EQ(r["resultType"] == 0, c.ok) << c.what;
    // A refusal must bring a message for the player and must not leak any player data.
    if (!c.ok) {
      EXPECT_FALSE(r.value("dialogMsg", "").empty()) << c.what;
      EXPECT_FALSE(r.contains("userData")) << c.what;
    }
  }
  // Ungated commands identify by device key and user id, not by token.
  EXPECT_EQ(t.Call(wrongToken, "checkChangeName")["resultType"], 0);
  EXPECT_NE(t.Call(zeroId, "checkChangeName")["resultType"], 0);
}

// Goes through the login chain by hand instead of using NewPlayer, because the session has to
// carry masterVerList from reply to reply: the server chooses the groups to offer from the
// versions the client reports.
TEST_F(ServerApi, MasterGroupsFollowTheClientsVersions) {
  Session s;
  json r = t.Call("createDeviceKey", t.Request(s, {{"clientDeviceKey", ""}}));
  ASSERT_TRUE(r["masterDataInfo"].contains("mstUrlList"));
  s.deviceKey = r["deviceKey"];
  s.masterVerList = r["masterVerList"];
  r = t.Call("createUser", t.Request(s, {{"deviceName", "d"}, {"playerName", "ねね"}}));
  s.userId = r["userId"];
  json login = {
      {"contractVerId", 1}, {"privacyPolicyVerId", 1}, {"androidPurchaseList", json::array()}};
  r = t.Call("login", t.Request(s, login));
  s.token = r["token"];
  ASSERT_TRUE(r.contains("masterGroupIdList"));
  std::vector<int> groups;
  for (const auto& g : r["masterGroupIdList"])
    groups.push_back(g["groupId"]);
  EXPECT_EQ(groups, (std::vector<int>{2, 3}));
  std::set<std::string> seen;
  json titles = json::array();
  // Tables the client already has a version for after createDeviceKey count as seen; the groups
  // fetched below must supply the rest of the 19.
  for (const auto& e : s.masterVerList)
    seen.insert(e["tableName"].get<std::string>());
  for (int g : groups) {
    r = t.Call(s, "getMasterData", {{"groupId", g}, {"tableNames", ""}});
    ASSERT_EQ(r["resultType"], 0);
    EXPECT_EQ(r["masterVerList"].size(), 19u);
    // Taking over the new versions is what makes the later login find the client up to date.
    // Without it the same groups would be offered again.
    s.masterVerList = r["masterVerList"];
    for (auto it = r["masterDataInfo"].begin(); it != r["masterDataInfo"].end(); ++it)
      seen.insert(it.key());
    if (r["masterDataInfo"].contains("mstSyogoList")) titles = r["masterDataInfo"]["mstSyogoList"];
  }
  EXPECT_EQ(seen.size(), 19u);  // every table was sent once
  // Event and grand-prix titles carry their event numbers; others 0.
  std::map<int, std::pair<int, int>> typeAndNumber;
  for (const auto& row : titles)
    typeAndNumber[row["syogoId"].get<int>()] = {row["syogoType"], row["eventNumber"]};
  EXPECT_EQ(typeAndNumber[13], std::make_pair(20, 7));
  EXPECT_EQ(typeAndNumber[14], std::make_pair(30, 0));
  EXPECT_EQ(typeAndNumber[1], std::make_pair(1, 0));
  // The session now reports current versions for all tables, so the key is left out altogether
  // rather than sent as an empty list.
  r = t.Call("login", t.Request(s, login));
  EXPECT_FALSE(r.contains("masterGroupIdList"));

  // One changed version makes only that table's group stale: group 3 is offered again and group 2
  // is not.
  t.server.Master().SetVersion("mstStampList", 12345);
  r = t.Call("login", t.Request(s, login));
  ASSERT_TRUE(r.contains("masterGroupIdList"));
  EXPECT_EQ(r["masterGroupIdList"], json::parse(R"([{"groupId":3}])"));
}

TEST_F(ServerApi, TermsVersionsGateTheLogin) {
  Session s = t.NewPlayer();
  // Raises the contract version to 2 and leaves the privacy policy at 1, so a client that still
  // reports 1 and 1 is stopped by the contract alone.
  t.server.GameLogic().SetTermsVersions(2, 1);
  json login = {
      {"contractVerId", 1}, {"privacyPolicyVerId", 1}, {"androidPurchaseList", json::array()}};
  json r = t.Call("login", t.Request(s, login));
  EXPECT_EQ(r["resultCode"], 102);
  EXPECT_EQ(r["nextSceneType"], 3);
  EXPECT_EQ(r["newContractVerId"], 2);
  // Reporting the new version is all it takes: the same login then passes.
  login["contractVerId"] = 2;
  EXPECT_EQ(t.Call("login", t.Request(s, login))["resultType"], 0);
}

TEST_F(ServerApi, SingleGameIsIdempotentOnRetry) {
  Session s = t.NewPlayer();
  t.server.GameLogic().SetMatchServer("127.0.0.1", 1);
  json begin = {{"heartCnt", 1},     {"coinUpTicketId", 0}, {"cardExpUpTicketId", 0},
                {"spoofingType", 0}, {"cardDeckId", 1},     {"isRetry", false},
                {"issuiryoku", 125}, {"tsumikomiId", 0},    {"seatIndex", 0}};
  json a = t.Call(s, "beginSingleGame", begin);
  ASSERT_EQ(a["resultType"], 0) << a.dump();
  int hearts = a["userData"]["heart"];
  ASSERT_EQ(a["seatList"].size(), 4u);
  int players = 0;
  // The player's own seat is the one with playerId 0. There must be exactly one, and it must be
  // seat 0 as seatIndex asked.
  for (const auto& seat : a["seatList"])
    players += seat["playerId"] == 0 ? 1 : 0;
  EXPECT_EQ(players, 1);
  EXPECT_EQ(a["seatList"][0]["playerId"], 0);
  // The id lies above 2^32 = 4294967296, so it needs a 64-bit integer; a 32-bit one would cut it.
  EXPECT_GT(a["gameTransactionId"].get<int64_t>(), int64_t{1} << 32);

  // Repeats the request as a client does that never got the answer. It must get the same match
  // back, not a second one.
  begin["isRetry"] = true;
  json b = t.Call(s, "beginSingleGame", begin);
  EXPECT_EQ(b["gameTransactionId"], a["gameTransactionId"]);
  EXPECT_EQ(b["seatList"], a["seatList"]);
  EXPECT_EQ(b["userData"]["heart"], hearts);  // not spent twice

  json end = {{"gameTransactionId", a["gameTransactionId"]},
              {"isRetry", false},
              {"seatRankingList", json::parse(R"([{"ranking":1,"isHansokuAgari":false},
                  {"ranking":3,"isHansokuAgari":false},{"ranking":2,"isHansokuAgari":false},
                  {"ranking":4,"isHansokuAgari":false}])")},
              {"suitShibariCnt", 0},
              {"numberShibariCnt", 0},
              {"gekiShibariCnt", 0},
              {"kaidanCnt", 1},
              {"hachigiriCnt", 2},
              {"kakumeiCnt", 0},
              {"kakumeiGaeshiCnt", 0},
              {"spade3Cnt", 0},
              {"consumeCyalumeList", json::array()}};
  json e1 = t.Call(s, "endSingleGame", end);
  ASSERT_EQ(e1["resultType"], 0) << e1.dump();
  // The list was sent in seat order with the rankings 1, 3, 2, 4, and the reply turns it round:
  // rank 1 is seat 0, rank 2 is seat 2 and rank 4 is seat 3.
  EXPECT_EQ(e1["ranking1stIndex"], 0);
  EXPECT_EQ(e1["ranking2ndIndex"], 2);
  EXPECT_EQ(e1["ranking4thIndex"], 3);
  EXPECT_GT(e1["getCoin"].get<int>(), 0);
  // Ending is repeated as well: the reply names the same winnings, but the balance must not grow a
  // second time.
  end["isRetry"] = true;
  json e2 = t.Call(s, "endSingleGame", end);
  EXPECT_EQ(e2["getCoin"], e1["getCoin"]);
  EXPECT_EQ(e2["userData"]["coin"], e1["userData"]["coin"]);  // credited once

  // The next match starts from the classes this one gave.
  begin["isRetry"] = false;
  json next = t.Call(s, "beginSingleGame", begin);
  // The winner in seat 0 starts with class 5 and the last, in seat 3, with class 1.
  EXPECT_EQ(next["seatList"][0]["fugoType"], 5);
  EXPECT_EQ(next["seatList"][3]["fugoType"], 1);
}

// The result's factors read as the result screens read them: bonuses that
// do not apply are 0 and a ticket pays its whole multiple (1 without one),
// while the coins and experience still carry the ticket's percentage.
TEST_F(ServerApi, SingleGameResultFactorsAreWholeMultiples) {
  Session s = t.NewPlayer();
  t.server.GameLogic().SetMatchServer("127.0.0.1", 1);
  struct Case {
    int coinTicket, expTicket;
    int coinFactor, expFactor;
    int coins;  // first place, one heart: 300 and the ticket's percentage
  };
  // The starter tickets pay 50 %: less than a whole multiple more.
  const Case cases[] = {{0, 0, 1, 1, 300}, {1, 1, 1, 1, 450}, {1, 0, 1, 1, 450}};
  // With the coin ticket 300 coins become 300 + 50 % = 450, yet the factor stays 1 as without a
  // ticket. The last case uses the coin ticket alone, so the two tickets are shown to work
  // separately.
  for (const Case& c : cases) {
    json begin = {{"heartCnt", 1},
                  {"coinUpTicketId", c.coinTicket},
                  {"cardExpUpTicketId", c.expTicket},
                  {"spoofingType", 0},
                  {"cardDeckId", 1},
                  {"isRetry", false},
                  {"issuiryoku", 125},
                  {"tsumikomiId", 0},
                  {"seatIndex", 0}};
    json a = t.Call(s, "beginSingleGame", begin);
    ASSERT_EQ(a["resultType"], 0) << a.dump();
    // The play counters and the list of used items, which the retry test sends, are left out here:
    // a match can be ended without them.
    json end = {{"gameTransactionId", a["gameTransactionId"]},
                {"isRetry", false},
                {"seatRankingList", json::parse(R"([{"ranking":1,"isHansokuAgari":false},
                    {"ranking":2,"isHansokuAgari":false},{"ranking":3,"isHansokuAgari":false},
                    {"ranking":4,"isHansokuAgari":false}])")}};
    json e = t.Call(s, "endSingleGame", end);
    ASSERT_EQ(e["resultType"], 0) << e.dump();
    EXPECT_EQ(e["timeBonusFactor"], 0);
    EXPECT_EQ(e["honninBonusFactor"], 0);
    EXPECT_EQ(e["coinTicketFactor"], c.coinFactor) << c.coinTicket;
    EXPECT_EQ(e["cardTicketFactor"], c.expFactor) << c.expTicket;
    EXPECT_EQ(e["getCoin"], c.coins) << c.coinTicket;
  }
}

TEST_F(ServerApi, MultiServerInfoBindsTheAuthKeyToUserAndType) {
  Session s = t.NewPlayer();
  json r = t.Call(s, "getMultiServerInfo", {{"matchingType", 2}});
  ASSERT_EQ(r["resultType"], 0);
  EXPECT_EQ(r["serverIp"], "127.0.0.1");
  EXPECT_EQ(r["serverPortNo"], t.server.MatchPort());
  // Starts at 0, so the 2 expected below can only have been written by AuthKeyOwner.
  int type = 0;
  EXPECT_EQ(t.server.GameLogic().AuthKeyOwner(r["authKey"], &type), s.userId);
  EXPECT_EQ(type, 2);
}

TEST_F(ServerApi, BannersNameTheirPicturesUnderTheAssetBase) {
  Session s = t.NewPlayer();
  json home = t.Call(s, "timeProc")["userData"]["mstBannerList"];
  json mode = t.Call(s, "getMultiOpenInfo")["mstBannerModeSelectList"];
  ASSERT_EQ(home.size(), 3u);
  ASSERT_EQ(mode.size(), 3u);
  // Both lists go through the same checks, since the home screen and the mode selection get their
  // banners from different commands.
  for (const json& list : {home, mode}) {
    for (const json& b : list) {
      const std::string url = b["bannerUrl"];
      // With a start position of 0, rfind matches at the very beginning or not at all, which makes
      // this a test for the prefix.
      EXPECT_EQ(url.rfind("https://", 0), 0u) << url;
      // A banner with id 3, for example, must contain /assets/banner/banner_3.png. Only the id may
      // vary, so a picture under another name fails.
      EXPECT_NE(
          url.find("/assets/banner/banner_" + std::to_string(b["bannerId"].get<int>()) + ".png"),
          std::string::npos)
          << url;
      if (b["bannerType"] == 6) {
        EXPECT_EQ(b["webUrl"].get<std::string>().rfind("https://", 0), 0u);
      }
    }
  }
  // No GBT watch: no question.
  EXPECT_EQ(t.Call(s, "getMultiOpenInfo")["isCheckUseGbtItem"], false);
}

TEST_F(ServerApi, ScriptedRepliesAndFaults) {
  Session s = t.NewPlayer();
  ScriptBook& book = t.server.Script();

  // The last argument makes the failure serve two calls. The loop uses both up, and the third call
  // gets the ordinary reply again.
  book.Queue("timeProc", ScriptedReply::Failure(1, 5, 3, "メンテナンス中です", 2));
  for (int i = 0; i < 2; ++i) {
    json r = t.Call(s, "timeProc");
    EXPECT_EQ(r["resultCode"], 5);
    EXPECT_EQ(r["dialogMsg"], "メンテナンス中です");
    // Even a scripted failure has to carry currentDate, as ordinary replies do.
    EXPECT_TRUE(r.contains("currentDate"));
  }
  EXPECT_EQ(t.Call(s, "timeProc")["resultType"], 0);

  // A redirect arrives as resultCode 4, with the new address in serverIp.
  book.Queue("timeProc", ScriptedReply::Redirect("127.0.0.1:1/zoz"));
  json r = t.Call(s, "timeProc");
  EXPECT_EQ(r["resultCode"], 4);
  EXPECT_EQ(r["serverIp"], "127.0.0.1:1/zoz");

  for (int code : {102, 103, 302, 350, 503, 504}) {
    // Queued without a count, a failure serves a single call, so each code is gone before the next
    // one is queued.
    book.Queue("getMstNotice", ScriptedReply::Failure(1, code, 3, "x"));
    EXPECT_EQ(t.Call(s, "getMstNotice")["resultCode"], code);
  }

  // Keys replaces just the named keys of the ordinary reply, which is why userData is still there.
  book.Queue("timeProc", ScriptedReply::Keys({{"needDispButton", false}}));
  r = t.Call(s, "timeProc");
  EXPECT_EQ(r["needDispButton"], false);
  EXPECT_TRUE(r.contains("userData"));

  int status = 0;
  // From here on the replies hold no readable JSON, so Call returns null and the status tells the
  // faults apart: 500 for an HTTP error, -1 when no response came, 200 when the body could not be
  // decoded.
  book.Queue("timeProc", ScriptedReply::FaultOf(ScriptedReply::Fault::Http500));
  EXPECT_TRUE(t.Call("timeProc", t.Request(s), &status).is_null());
  EXPECT_EQ(status, 500);

  book.Queue("timeProc", ScriptedReply::FaultOf(ScriptedReply::Fault::Reset));
  EXPECT_TRUE(t.Call("timeProc", t.Request(s), &status).is_null());
  EXPECT_EQ(status, -1);

  // HTTP itself succeeds here; it is the decoding or decryption of the body that fails.
  for (auto fault : {ScriptedReply::Fault::BrokenBase64, ScriptedReply::Fault::WrongKey}) {
    book.Queue("timeProc", ScriptedReply::FaultOf(fault));
    EXPECT_TRUE(t.Call("timeProc", t.Request(s), &status).is_null());
    EXPECT_EQ(status, 200);
  }

  ScriptedReply slow = ScriptedReply::FaultOf(ScriptedReply::Fault::Delay);
  // The server waits longer than the client, whose limit is the last argument of the call below.
  // The client gives up first and reports -1, just as after a reset connection.
  slow.delayMs = 2500;
  book.Queue("timeProc", slow);
  EXPECT_TRUE(t.Call("timeProc", t.Request(s), &status, 1).is_null());
  EXPECT_EQ(status, -1);
  EXPECT_EQ(t.Call(s, "timeProc")["resultType"], 0);  // the next one is served normally
}

TEST_F(ServerApi, RecordsEveryDecryptedRequestInOrder) {
  Session s = t.NewPlayer();
  // Remembers the last request of the login chain, so that the log read below holds only the two
  // commands sent after it. This relies on NewPlayer having sent at least one request.
  int64_t before = t.server.Script().Requests().back().seq;
  t.Call(s, "getMstNotice");
  t.Call(s, "changeName", {{"playerName", "るり"}});
  auto log = t.server.Script().Requests(before);
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].command, "getMstNotice");
  EXPECT_EQ(log[1].command, "changeName");
  EXPECT_EQ(log[1].request["playerName"], "るり");
  EXPECT_EQ(log[1].request["token"], "***");  // secrets are never kept
  EXPECT_EQ(log[1].path, "/zoz/changeName.vkx");
}

TEST_F(ServerApi, BadInputGetsFailuresOrHttp400) {
  Session s = t.NewPlayer();
  auto cli = t.Client();
  // This body fails before any command is looked at, so the answer is a bare HTTP 400 and not a
  // game reply.
  auto res = cli->Post("/zoz/login.vkx", "not base64 at all", "application-daifugo/json");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 400);
  // Properly encrypted but not JSON: the server can answer in the game's own form, so the status
  // is 200 and the failure sits inside the encrypted reply.
  res = cli->Post("/zoz/login.vkx", t.server.ApiCipher().Encrypt("{not json"),
                  "application-daifugo/json");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
  EXPECT_NE(json::parse(*t.server.ApiCipher().Decrypt(res->body))["resultType"], 0);
  // 2 << 20 is 2097152 bytes. The letter A is valid Base64, so it is the size and not the content
  // that gets this refused.
  res = cli->Post("/zoz/login.vkx", std::string(2 << 20, 'A'), "application-daifugo/json");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 413);

  EXPECT_NE(t.Call(s, "noSuchCommand")["resultType"], 0);
  // The key is present but holds text where a number belongs.
  EXPECT_NE(t.Call(s, "beginSingleGame", {{"heartCnt", "three"}})["resultType"], 0);
  EXPECT_NE(t.Call(s, "changeName")["resultType"], 0);  // missing key
  // The body is valid JSON but an array, so there are no keys to look up at all.
  EXPECT_NE(t.Call("timeProc", json::array({1, 2}))["resultType"], 0);
  // Still serving.
  EXPECT_EQ(t.Call(s, "timeProc")["resultType"], 0);
}

TEST_F(ServerApi, EveryCommandAnswersWellFormed) {
  // Pins the number of commands. PlausibleCalls keeps a list of its own, so a new command needs an
  // entry there as well as a new count here.
  ASSERT_EQ(Game::Commands().size(), 78u);
  Session s = t.NewPlayer();
  for (const auto& command : Game::Commands()) {
    // Would delete the player that the remaining commands need; it has its own test below.
    if (command == "clearAccount") continue;
    // No keys of the command's own are sent, so many commands may refuse. Both outcomes are fine
    // as long as the reply has the right shape: player data after a gated success, a message after
    // a failure.
    json r = t.Call(s, command);
    ASSERT_TRUE(r.is_object()) << command;
    EXPECT_TRUE(r.contains("resultType")) << command;
    EXPECT_TRUE(r.contains("currentDate")) << command;
    if (r["resultType"] == 0 && Game::IsGated(command)) {
      EXPECT_TRUE(r.contains("userData")) << command;
      EXPECT_TRUE(r.contains("userInfo")) << command;
    } else if (r["resultType"] != 0) {
      EXPECT_FALSE(r.value("dialogMsg", "").empty()) << command;
    }
  }
  // The session survived every command (login above replaced the token).
  EXPECT_EQ(t.Call("timeProc", t.Request(s))["resultType"], 0);
}

using Calls = std::vector<std::pair<std::string, json>>;

// A plausible request for every command a player can send once logged in.
Calls PlausibleCalls(TestServer& t, const Session& s) {
  // The friend commands need another existing player, whom they name by the encrypted id.
  Session friendOf = t.NewPlayer("るり");
  json deck = t.Call(s, "timeProc")["userInfo"]["userIdolCardDeckList"][0];
  // The card commands need the serial number of a card the player really holds, so it is taken
  // from the player's first deck.
  int64_t serial = deck["oshiCardSerialNo"];
  // Opens a match so that endSingleGame has a running transaction to close. Building the list
  // therefore already changes the player's state, before any of its entries is sent.
  json begin = t.Call(s, "beginSingleGame",
                      {{"heartCnt", 1}, {"cardDeckId", 1}, {"isRetry", false}, {"issuiryoku", 0}});
  json stampDeck = {{"deckId", 1},   {"stampId1", 1}, {"stampId2", 2},
                    {"stampId3", 3}, {"stampId4", 4}, {"stampId5", 5}};
  json glowDeck = {{"cyalumeDeckId", 1}, {"cyalumeId1", 501}, {"cyalumeId2", 502},
                   {"cyalumeId3", 0},    {"cyalumeId4", 0},   {"cyalumeId5", 0}};
  // The order matters, since callers send the entries from top to bottom and some build on earlier
  // ones: cancelLineAccount follows registerLineAccount, cancelApplyFriend follows applyFriend,
  // and payBackHighLow follows selectHighLow.
  return {
      {"getMasterData", {{"groupId", 1}, {"tableNames", ""}}},
      {"distEventReward", {}},
      {"timeProc", {}},
      {"registerReview", {{"isReviewed", true}}},
      {"updatePushKey", {{"pushKey", "k"}}},
      {"noticeAttStatus", {{"status", 3}}},
      {"endSingleGame", {{"gameTransactionId", begin["gameTransactionId"]}, {"isRetry", false}}},
      {"getMultiOpenInfo", {}},
      {"getMultiServerInfo", {{"matchingType", 1}}},
      {"changeGpIdolCardDeckId", {{"setCardDeckId", 2}}},
      {"registerAccount", {{"mailAddress", "a@b.invalid"}, {"questionId", 2}, {"answer", "x"}}},
      {"registerLineAccount", {{"accessToken", "line-token"}}},
      {"registerAppleAccount", {{"appleResponse", "apple-token"}, {"isForceRegist", true}}},
      {"cancelLineAccount", {}},
      {"cancelAppleAccount", {}},
      {"getCollectionInfoList", {}},
      {"getIdolCardList", {{"memberId", 1}}},
      {"setIdolCardDeck", {{"setCardDeckId", 1}}},
      {"getAutoSelectDeckList", {{"setCardDeckId", 1}, {"setCardSerialNo", serial}}},
      {"setCyalumeDeck", {{"cyalumeDeckId", 1}, {"userCyalumeDeckList", json::array({glowDeck})}}},
      {"setStampDeck", {{"deckId", 1}, {"userStampDeckList", json::array({stampDeck})}}},
      {"changeHomeLockCard", {{"cardSerialNo", serial}}},
      {"changeOshiIdolCard", {{"cardSerialNo", serial}}},
      {"getIdolMovieUrl", {{"cardSerialNo", serial}}},
      {"resetNewFlg", {{"targetType", 1}, {"targetId", 1}}},
      {"getMstShop", {{"countryType", 1}}},
      {"registerAge", {{"ageType", 1}}},
      {"declarePurchase", {{"shopType", 2}, {"goodsId", 201}, {"countryType", 1}}},
      {"purchase", {{"isRestore", false}}},
      {"cancelPurchase", {{"purchaseTransactionId", 1}}},
      {"getGachaInfo", {{"memberId", 0}}},
      {"gacha", {{"gachaId", 1}, {"memberId", 0}}},
      {"getExchangeInfo", {}},
      {"playVideo", {{"type", 20}}},
      {"useHeartItem", {}},
      {"getMstNotice", {}},
      {"getMstEventNotice", {{"eventId", 1}}},
      {"getMultiBasicEventInfo", {{"eventType", 10}}},
      {"getMultiSpecialEventInfo", {{"eventType", 1}}},
      {"getPictureMatchInfo", {}},
      {"openPictureMatchCard", {{"idx", 3}}},
      {"selectHighLow", {{"betCnt", 1}, {"selectType", 1}}},
      {"payBackHighLow", {}},
      {"getMissionInfo", {{"type", 1}}},
      {"receiveMissionReward", {{"missionSeqs", ""}, {"missionIds", "1"}, {"eventMissionIds", ""}}},
      {"getPresentBoxInfo", {{"presentSeq", 0}}},
      {"receivePresentBox", {{"presentBoxType", 1}, {"isBulk", 1}, {"presentSeq", 0}}},
      {"changeName", {{"playerName", "ことね"}}},
      {"checkChangeName", {}},
      {"changeIcon", {{"iconId", 903}}},
      {"changeSyogo", {{"syogoId", 1}}},
      {"selectOshiMember", {{"memberId", 4}}},
      {"getFriendInfo", {{"type", 4}}},
      {"searchFriend", {{"targetUserId", friendOf.encryptUserId}}},
      {"applyFriend", {{"targetUserId", friendOf.encryptUserId}}},
      {"cancelApplyFriend", {{"targetUserId", friendOf.encryptUserId}}},
      {"createSnsInviteUrl", {}},
      {"getSnsFriendInviteInfo",
       {{"inviteUserId", friendOf.encryptUserId}, {"inviteTransactionId", "x"}}},
      {"postMessage", {{"wordIds", "1|4|7"}}},
      // The favourite member's (4) message while none was posted.
      {"reviewMessage", {{"messageId", 1000004}}},
      {"getGameRanking", {{"rankingType", 0}, {"memberId", 0}, {"teamType", 0}}},
      {"getGameRecordHistory", {}},
  };
}

// Each succeeds for a new player, but posting an idol message, which only
// idol accounts may.
TEST_F(ServerApi, EveryCommandSucceedsWithPlausibleKeys) {
  Session s = t.NewPlayer();
  for (const auto& [command, own] : PlausibleCalls(t, s)) {
    json r = t.Call(s, command, own);
    if (command == "postMessage") {
      // The default of -1 equals neither 0 nor 1, so a reply without resultType fails here and in
      // the check below instead of passing unnoticed.
      EXPECT_EQ(r.value("resultType", -1), 1);
      continue;
    }
    EXPECT_EQ(r.value("resultType", -1), 0) << command << ": " << r.value("dialogMsg", "");
    EXPECT_TRUE(r.contains("userData")) << command;
  }
}

// Any value of any kind in any key gives a well-formed reply, and the server
// keeps serving.
TEST_F(ServerApi, WrongKindsOfValuesNeverBreakTheServer) {
  Session s = t.NewPlayer();
  // Covers each kind of JSON value, plus -1 and the largest 64-bit integer, which overflows if a
  // handler adds to it and is cut if it is narrowed to an int.
  const json odd[] = {"x",
                      json::array({1}),
                      json::object(),
                      nullptr,
                      1.5,
                      true,
                      -1,
                      std::numeric_limits<int64_t>::max()};
  for (const auto& [command, own] : PlausibleCalls(t, s)) {
    // Commands listed with empty braces have no keys and are passed over. One with two keys, such
    // as setCyalumeDeck, gets 2 * 8 = 16 requests.
    for (auto it = own.begin(); it != own.end(); ++it) {
      for (const json& value : odd) {
        // Starts from the plausible request each time, so only one key is odd and the others can
        // carry the command as far as the code that reads it.
        json changed = own;
        changed[it.key()] = value;
        json r = t.Call(s, command, changed);
        // Only the shape is checked, not success or failure, because an odd value can be a proper
        // one for some keys: the answer in registerAccount is already "x".
        ASSERT_TRUE(r.is_object()) << command << " " << it.key() << "=" << value.dump();
        ASSERT_TRUE(r.contains("resultType")) << command;
      }
    }
  }
  EXPECT_EQ(t.Call(s, "timeProc")["resultType"], 0);
}

TEST_F(ServerApi, ClearAccountForgetsThePlayer) {
  Session s = t.NewPlayer();
  EXPECT_EQ(t.Call(s, "clearAccount")["resultType"], 0);
  // Uses the same device key, user id and token as before, so the refusal comes from the account
  // being gone.
  json r = t.Call(s, "timeProc");
  EXPECT_NE(r["resultType"], 0);
  // The account is no longer valid: the client wipes its copy.
  EXPECT_EQ(r["resultCode"], 302);
  EXPECT_EQ(r["nextSceneType"], 3);
}

TEST_F(ServerApi, TransferByMailMovesTheAccountToTheNewDevice) {
  Session s = t.NewPlayer("みお");
  ASSERT_EQ(t.Call(s, "registerAccount",
                   {{"mailAddress", "mio@velt36.invalid"},
                    {"questionId", 1},
                    {"answer", "a"}})["resultType"],
            0);
  // The server makes up the transfer password and shows it in the player's own data, so it is read
  // back after registering the mail address.
  std::string password = t.Call(s, "timeProc")["userData"]["password"];
  EXPECT_GE(password.size(), 8u);
  Session other;
  // The new device has a key of its own but no user yet; the transfer is what ties it to the
  // account.
  other.deviceKey = t.Call("createDeviceKey", t.Request(other))["deviceKey"];
  json r = t.Call("transferGameData", t.Request(other, {{"deviceName", "d"},
                                                        {"mailAddress", "mio@velt36.invalid"},
                                                        {"password", password}}));
  ASSERT_EQ(r["resultType"], 0) << r.dump();
  EXPECT_EQ(r["userId"], s.userId);
  json old = t.Call(s, "timeProc");  // the old device lost it
  EXPECT_NE(old["resultType"], 0);
  EXPECT_EQ(old["resultCode"], 302);
  EXPECT_EQ(old["nextSceneType"], 3);
  // A device that never held the account is refused as before.
  Session stranger = s;
  stranger.deviceKey = t.Call("createDeviceKey", t.Request(Session{}))["deviceKey"];
  // The user id and token are the old device's and only the key is new. The answer is 301, not the
  // 302 given to a device that once held the account, so clients can tell the two apart.
  EXPECT_EQ(t.Call(stranger, "timeProc")["resultCode"], 301);
  // The right mail address with a wrong password must not move anything.
  EXPECT_NE(t.Call("transferGameData", t.Request(other, {{"deviceName", "d"},
                                                         {"mailAddress", "mio@velt36.invalid"},
                                                         {"password", "wrong-one"}}))["resultType"],
            0);
}

TEST_F(ServerApi, LineSignInTokenLinksAndTransfers) {
  Session s = t.NewPlayer();
  auto res = t.Client()->Get("/signin/line");
  ASSERT_TRUE(res);
  // One token serves both steps: registering ties it to the account, and the transfer finds the
  // account by it again.
  std::string token = json::parse(res->body)["accessToken"];
  ASSERT_EQ(t.Call(s, "registerLineAccount", {{"accessToken", token}})["resultType"], 0);
  // The flag says whether linking is still possible, so it turns false once the account is linked.
  EXPECT_FALSE(t.Call(s, "timeProc")["userData"]["canRegisterLineAccount"].get<bool>());
  Session other;
  other.deviceKey = t.Call("createDeviceKey", t.Request(other))["deviceKey"];
  json r = t.Call("transferGameDataByLine", t.Request(other, {{"accessToken", token}}));
  EXPECT_EQ(r["userId"], s.userId);
  // This token was never linked to an account, so there is nothing to transfer.
  EXPECT_NE(t.Call("transferGameDataByLine",
                   t.Request(other, {{"accessToken", "line-other"}}))["resultType"],
            0);
}

TEST_F(ServerApi, SignInTokensAreStablePerAccountName) {
  // Gives an empty string both when no response came and when the name was refused.
  auto token = [&](const std::string& query) -> std::string {
    auto res = t.Client()->Get("/signin/line" + query);
    if (!res || res->status != 200) return "";
    return json::parse(res->body)["accessToken"];
  };
  const std::string alice = token("?account=alice");
  // Has to come before the comparisons: two failed calls would both give an empty string and count
  // as the same token.
  ASSERT_FALSE(alice.empty());
  EXPECT_EQ(token("?account=alice"), alice);
  EXPECT_NE(token("?account=bob"), alice);
  EXPECT_NE(token(""), token("")) << "without a name a fresh token";
  // The %20 stands for a space, which the allowed characters do not include.
  EXPECT_EQ(token("?account=a%20b"), "") << "names outside [0-9A-Za-z._-] are refused";
  // The same name at the other sign-in must give a different token, so that one cannot pass for
  // the other.
  auto apple = t.Client()->Get("/signin/apple?account=alice");
  ASSERT_TRUE(apple);
  EXPECT_NE(json::parse(apple->body)["identityToken"], alice);
}

TEST_F(ServerApi, StoreReceiptsAreCreditedOnceWhenSigned) {
  Session s = t.NewPlayer();
  std::string data = R"({"productId":"velt36.coin.1000","orderId":"o-1"})";
  // The signature covers the exact text, so data is signed and sent as the same string. Building
  // the JSON anew could change its bytes and spoil the signature.
  std::string signature = HmacSha256Hex(t.server.Operator().receiptKey, data);
  // Both entries carry the same receipt and differ only in the signature: the signed one is
  // credited (status 1) and the forged one refused (status 3).
  json login = {
      {"contractVerId", 1},
      {"privacyPolicyVerId", 1},
      {"androidPurchaseList",
       json::array(
           {{{"purchaseTransactionId", 0}, {"signature", signature}, {"purchaseResultJson", data}},
            {{"purchaseTransactionId", 0},
             {"signature", "forged"},
             {"purchaseResultJson", data}}})}};
  json r = t.Call("login", t.Request(s, login));
  ASSERT_EQ(r["resultType"], 0);
  EXPECT_EQ(r["distAndroidPurchaseResultList"][0]["status"], 1);
  EXPECT_EQ(r["distAndroidPurchaseResultList"][1]["status"], 3);
  // The balance after the first credit. The second login sends the same receipts, so the first is
  // now reported as already credited (status 2) and the coins must not move.
  int coins = r["userData"]["coin"];
  r = t.Call("login", t.Request(s, login));
  EXPECT_EQ(r["distAndroidPurchaseResultList"][0]["status"], 2);
  EXPECT_EQ(r["userData"]["coin"], coins);
}

// Hex and Base64 are two spellings of one signature: whichever comes first,
// the other is the same receipt, credited before, through purchase and login.
TEST_F(ServerApi, AStoreReceiptIsCreditedOnceInEitherEncoding) {
  const std::string key = t.server.Operator().receiptKey;
  // Runs once for each order, with a new player, so that neither encoding is accepted merely
  // because it came first.
  for (bool hexFirst : {true, false}) {
    SCOPED_TRACE(hexFirst ? "hex first" : "Base64 first");
    Session s = t.NewPlayer();
    // The order id differs between the rounds (o-h and o-b); otherwise the second round would send
    // a receipt already credited in the first.
    std::string data = std::string(R"({"productId":"velt36.coin.1000","orderId":"o-)") +
                       (hexFirst ? "h" : "b") + "\"}";
    std::string hex = HmacSha256Hex(key, data);
    std::string raw;
    // Turns each pair of hex digits into one byte, 4f into 79 for instance. Base64 has to encode
    // these raw bytes; encoding the hex text would give a different signature.
    for (size_t i = 0; i < hex.size(); i += 2)
      raw.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    std::string base64 = Base64Encode(raw);
    std::vector<std::string> order = hexFirst ? std::vector{hex, base64} : std::vector{base64, hex};
    // Only the signature varies between calls; the receipt text and the player stay the same.
    auto buy = [&](const std::string& signature) {
      return t.Call(s, "purchase",
                    {{"isRestore", false},
                     {"androidPurchase",
                      {{"purchaseTransactionId", 0},
                       {"signature", signature},
                       {"purchaseResultJson", data}}}});
    };
    json first = buy(order[0]);
    ASSERT_EQ(first["resultType"], 0);
    EXPECT_EQ(first["distAndroidPurchaseResult"]["status"], 1);
    int coins = first["userData"]["coin"];
    json second = buy(order[1]);
    EXPECT_EQ(second["distAndroidPurchaseResult"]["status"], 2);
    EXPECT_EQ(second["userData"]["coin"], coins);
    json login = t.Call(s, "login",
                        {{"contractVerId", 1},
                         {"privacyPolicyVerId", 1},
                         {"androidPurchaseList", json::array({{{"purchaseTransactionId", 0},
                                                               {"signature", order[1]},
                                                               {"purchaseResultJson", data}}})}});
    EXPECT_EQ(login["distAndroidPurchaseResultList"][0]["status"], 2);
    EXPECT_EQ(login["userData"]["coin"], coins);
    // The server's own record confirms it: the receipt was sent three times, twice by purchase and
    // once by login, and credited once.
    json rows = t.server.GameLogic().PurchaseRows(s.userId);
    EXPECT_EQ(rows["credited"], 1) << rows.dump();
  }
}

}  // namespace
}  // namespace refserver::testing

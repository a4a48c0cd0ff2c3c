/*
 * Plays a player's commands against the reference server and checks the replies, from profile,
 * gacha and presents to decks, friends, hearts, events and rankings. Each test starts with a fresh
 * server and one new player. Commands go through Ok(), which expects success and hands back the
 * reply, or Refused(), which wants an error the player can read. Within a test the order of the
 * calls matters, because later checks build on what earlier commands changed, such as a draw
 * already used or a heart already sent.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "Cipher.h"
#include "Game.h"
#include "TestServer.h"

namespace refserver::testing {
namespace {

// The server has to be declared before the session that is created from it. The session is not
// constant: the timer test replaces its token after a login.
class ServerFeatures : public ::testing::Test {
 protected:
  TestServer t;
  Session s = t.NewPlayer("かのん");
  // A reply without a resultType counts as a failure through the default of -1. The test goes on
  // with the reply all the same, so a later check may fail because of this one.
  json Ok(const std::string& command, const json& own = json::object()) {
    json r = t.Call(s, command, own);
    EXPECT_EQ(r.value("resultType", -1), 0) << command << " " << r.dump();
    return r;
  }
  // A refusal needs both a resultType other than 0 and a dialogMsg that is not empty. A reply
  // without a resultType is read as success and so does not pass as a refusal.
  bool Refused(const std::string& command, const json& own = json::object()) {
    json r = t.Call(s, command, own);
    return r.value("resultType", 0) != 0 && !r.value("dialogMsg", "").empty();
  }
};

TEST_F(ServerFeatures, FavouriteMemberAndProfile) {
  EXPECT_TRUE(Refused("selectOshiMember", {{"memberId", 10}}));  // trainees are not offered
  EXPECT_TRUE(Refused("selectOshiMember", {{"memberId", 999}}));
  json r = Ok("selectOshiMember", {{"memberId", 3}});
  EXPECT_EQ(r["userData"]["memberId"], 3);
  EXPECT_TRUE(r["userData"]["intimacy"].is_object());
  EXPECT_EQ(Ok("changeName", {{"playerName", "えま"}})["userData"]["playerName"], "えま");
  // Eleven characters are too many for a name, while the two characters above are accepted.
  EXPECT_TRUE(Refused("changeName", {{"playerName", "12345678901"}}));
  EXPECT_TRUE(Refused("changeIcon", {{"iconId", 11}}));  // not owned
  EXPECT_EQ(Ok("changeIcon", {{"iconId", 902}})["userData"]["iconId"], 902);
  EXPECT_TRUE(Refused("changeSyogo", {{"syogoId", 10}}));
}

TEST_F(ServerFeatures, TutorialGachaOnceThenPaidDraws) {
  // The tutorial draw gives ten prizes and sets isEndTutorialGacha; after that the same gacha is
  // refused.
  json r = Ok("gacha", {{"gachaId", 2}, {"memberId", 0}});
  EXPECT_EQ(r["prizeType"], 1);
  EXPECT_EQ(r["winPrizeList"].size(), 10u);
  EXPECT_TRUE(r["userData"]["isEndTutorialGacha"].get<bool>());
  EXPECT_TRUE(Refused("gacha", {{"gachaId", 2}, {"memberId", 0}}));
  // Read after the tutorial draw, so the difference checked below is the price of the one paid
  // draw, 300 coins.
  int coins = r["userData"]["coin"];
  r = Ok("gacha", {{"gachaId", 1}, {"memberId", 5}});
  EXPECT_EQ(r["userData"]["coin"], coins - 300);
  int card = r["winPrizeList"][0]["prizeId"];
  // The member number sits in the hundreds and thousands digits of the card number. A card 30512,
  // for example, gives 305 after the division and 5 after the remainder.
  EXPECT_EQ(card / 100 % 100, 5);  // the chosen member's card
  json info = Ok("getGachaInfo", {{"memberId", 0}});
  EXPECT_FALSE(info["masterDataInfo"]["mstGachaGroupList"].empty());
}

TEST_F(ServerFeatures, PresentsAreReceivedOnce) {
  // A new player starts with two presents in the box; the rest of the test uses up both.
  json box = Ok("getPresentBoxInfo", {{"presentSeq", 0}});
  ASSERT_EQ(box["userPresentBoxList"].size(), 2u);
  // Sequence numbers are read as 64-bit values and sent back unchanged to name the present.
  int64_t seq = box["userPresentBoxList"][0]["presentSeq"];
  int coins = box["userData"]["coin"];
  json r = Ok("receivePresentBox", {{"presentBoxType", 1}, {"isBulk", 0}, {"presentSeq", seq}});
  // The first present is worth 500 coins, and only that one leaves the box.
  EXPECT_EQ(r["userData"]["coin"], coins + 500);
  EXPECT_EQ(r["userPresentBoxList"].size(), 1u);
  EXPECT_TRUE(
      Refused("receivePresentBox", {{"presentBoxType", 1}, {"isBulk", 0}, {"presentSeq", seq}}));
  // In bulk the sequence number is 0 and names no single present; everything still in the box is
  // received.
  r = Ok("receivePresentBox", {{"presentBoxType", 1}, {"isBulk", 1}, {"presentSeq", 0}});
  EXPECT_TRUE(r["userPresentBoxList"].empty());
}

TEST_F(ServerFeatures, DeckEditsAreCheckedAndKept) {
  // A slot may be left empty with 0, and the stamps need not be in ascending order.
  json stamp = {{"deckId", 2},   {"stampId1", 6}, {"stampId2", 5},
                {"stampId3", 4}, {"stampId4", 0}, {"stampId5", 1}};
  json r = Ok("setStampDeck", {{"deckId", 2}, {"userStampDeckList", json::array({stamp})}});
  EXPECT_EQ(r["userData"]["stampDeckId"], 2);
  // Deck 2 is at index 1 of the list. The whole object is compared, so the reply must hold the
  // same fields and values as were sent.
  EXPECT_EQ(r["userInfo"]["userStampDeckList"][1], stamp);
  stamp["stampId4"] = 105;  // not owned
  EXPECT_TRUE(
      Refused("setStampDeck", {{"deckId", 2}, {"userStampDeckList", json::array({stamp})}}));
  json glow = {{"cyalumeDeckId", 1}, {"cyalumeId1", 510}, {"cyalumeId2", 0},
               {"cyalumeId3", 0},    {"cyalumeId4", 0},   {"cyalumeId5", 0}};
  Ok("setCyalumeDeck", {{"cyalumeDeckId", 1}, {"userCyalumeDeckList", json::array({glow})}});
  // The deck was accepted a moment ago, so the refusal comes from the second slot alone.
  glow["cyalumeId2"] = 42;
  EXPECT_TRUE(Refused("setCyalumeDeck",
                      {{"cyalumeDeckId", 1}, {"userCyalumeDeckList", json::array({glow})}}));

  // The serial numbers are given out by the server, so the test takes them from the player's first
  // deck instead of writing them down.
  json decks = Ok("timeProc")["userInfo"]["userIdolCardDeckList"];
  json deck = decks[0];
  std::vector<int64_t> serials;
  for (const auto& c : deck["userIdolCardList"])
    serials.push_back(c["cardSerialNo"]);
  // Must be an ASSERT: the lines below index up to serials[4] and would read past the end of a
  // shorter list.
  ASSERT_EQ(serials.size(), 5u);
  // The card in cardSerialNo is also the one in the SEC slot. The server returns it as
  // oshiCardSerialNo, in deck 2 at index 1.
  json edit = {{"cardDeckId", 2},
               {"cardSerialNo", serials[4]},
               {"cardSerialNoN", serials[0]},
               {"cardSerialNoR", serials[1]},
               {"cardSerialNoSR", serials[2]},
               {"cardSerialNoUR", serials[3]},
               {"cardSerialNoSEC", serials[4]}};
  r = Ok("setIdolCardDeck", {{"setCardDeckId", 2}, {"userIdolCardDeckList", json::array({edit})}});
  EXPECT_EQ(r["userData"]["cardDeckId"], 2);
  EXPECT_EQ(r["userInfo"]["userIdolCardDeckList"][1]["oshiCardSerialNo"], serials[4]);
  edit["cardSerialNoN"] = 1;  // someone else's serial
  EXPECT_TRUE(Refused("setIdolCardDeck",
                      {{"setCardDeckId", 2}, {"userIdolCardDeckList", json::array({edit})}}));
}

// Both sides are needed here: the fixture's player asks and gives, while the second player, on the
// same server, accepts and receives.
TEST_F(ServerFeatures, FriendRequestAcceptHeartAndBreak) {
  Session other = t.NewPlayer("つむぎ");
  EXPECT_TRUE(
      Ok("searchFriend", {{"targetUserId", other.encryptUserId}})["isSuccessSearch"].get<bool>());
  // An unknown player is not an error. The command succeeds and only isSuccessSearch says that
  // nobody was found.
  EXPECT_FALSE(Ok("searchFriend", {{"targetUserId", "000000000"}})["isSuccessSearch"].get<bool>());
  Ok("applyFriend", {{"targetUserId", other.encryptUserId}});
  // The request waits on the other player's side and names its sender by encryptUserId, which is
  // also what the answer must send back.
  json theirs = t.Call(other, "getFriendInfo", {{"type", 2}});
  ASSERT_EQ(theirs["userInfo"]["friendPendingList"].size(), 1u);
  EXPECT_EQ(theirs["userInfo"]["friendPendingList"][0]["userId"], s.encryptUserId);
  EXPECT_EQ(t.Call(other, "replyFriend",
                   {{"targetUserId", s.encryptUserId}, {"isAccept", true}})["resultType"],
            0);
  EXPECT_EQ(Ok("getFriendInfo", {{"type", 1}})["userInfo"]["userFriendList"].size(), 1u);
  // The check passes before the heart is sent and is refused right afterwards, so one friend
  // cannot be given two hearts in a row.
  Ok("checkSendFriendHeart", {{"targetUserId", other.encryptUserId}});
  Ok("sendFriendHeart", {{"targetUserId", other.encryptUserId}, {"type", 21}});
  EXPECT_TRUE(Refused("checkSendFriendHeart", {{"targetUserId", other.encryptUserId}}));
  // The heart reaches the friend through the present box, in the list kept for presents from
  // friends.
  EXPECT_EQ(
      t.Call(other, "getPresentBoxInfo", {{"presentSeq", 0}})["userFriendPresentBoxList"].size(),
      1u);
  Ok("breakFriend", {{"targetUserId", other.encryptUserId}});
  EXPECT_TRUE(Ok("getFriendInfo", {{"type", 1}})["userInfo"]["userFriendList"].empty());
}

TEST_F(ServerFeatures, HeartsItemsAndVideos) {
  // One item is used up and two remain. Hearts from items and videos may pass 5, the full count in
  // the timer test below.
  json r = Ok("useHeartItem");
  EXPECT_EQ(r["userData"]["heart"], 10);
  EXPECT_EQ(r["userData"]["heartItemCnt"], 2);
  r = Ok("playVideo", {{"type", 20}});
  EXPECT_EQ(r["userData"]["heart"], 11);
  // After a video a waiting time runs and the button is hidden, so a second video at once is
  // refused.
  EXPECT_GT(r["userData"]["remainSecW"].get<int>(), 0);
  EXPECT_FALSE(r["needDispButton"].get<bool>());
  EXPECT_TRUE(Refused("playVideo", {{"type", 20}}));
}

// A subscriber's heart timer runs until the hearts are full, so that one
// heart per 30 minutes still to run comes to the hearts held.
TEST_F(ServerFeatures, TheSubscriptionTimerRunsUntilTheHeartsAreFull) {
  // The server's clock stands still from now on, moved only by the test.
  auto now = std::make_shared<std::chrono::system_clock::time_point>(
      std::chrono::time_point_cast<std::chrono::seconds>(std::chrono::system_clock::now()));
  // The lambda holds its own share of the time point. The server belongs to the fixture and
  // outlives the test body, so a reference to a local variable would be left dangling.
  t.server.GameLogic().SetClock([now] { return *now; });
  t.server.GameLogic().SetMatchServer("127.0.0.1", 1);
  // Starts a single game that costs the given number of hearts and returns the player's data as it
  // stands after paying.
  auto spend = [&](int hearts) {
    json begin = {{"heartCnt", hearts}, {"coinUpTicketId", 0}, {"cardExpUpTicketId", 0},
                  {"spoofingType", 0},  {"cardDeckId", 1},     {"isRetry", false},
                  {"issuiryoku", 125},  {"tsumikomiId", 0},    {"seatIndex", 0}};
    return Ok("beginSingleGame", begin)["userData"];
  };
  // Logs in again to read the timer. The session takes over the token of the reply, or keeps its
  // old one if none came, so that later commands still go through.
  auto login = [&](const json& extra) {
    json r = t.Call("login", t.Request(s, extra));
    EXPECT_EQ(r.value("resultType", -1), 0) << r.dump();
    s.token = r.value("token", s.token);
    return r["userData"];
  };
  json base = {{"contractVerId", 1}, {"privacyPolicyVerId", 1}};

  // Without a subscription there is no timer, whatever the hearts.
  EXPECT_EQ(spend(3)["remainSecRSS2"], 0);
  // Back to full hearts, then subscribed: full hearts need no timer.
  *now += std::chrono::seconds(3 * 1800);
  // Kept as a raw string because the signature covers these exact bytes. The same string is sent
  // as purchaseResultJson; building it again from JSON could change spacing or key order and break
  // the match.
  std::string data = R"({"productId":"velt36.pass.monthly","orderId":"pass-1"})";
  json receipt = base;
  // Signed with the server's own receipt key. Only this one login carries the purchase; the later
  // ones send base alone.
  receipt["androidPurchaseList"] =
      json::array({{{"purchaseTransactionId", 0},
                    {"signature", HmacSha256Hex(t.server.Operator().receiptKey, data)},
                    {"purchaseResultJson", data}}});
  json u = login(receipt);
  // A positive remainSecRSS1 shows that the subscription was taken, without which the timer checks
  // would mean nothing.
  ASSERT_GT(u["remainSecRSS1"].get<int64_t>(), 0);
  ASSERT_EQ(u["heart"], 5);
  EXPECT_EQ(u["remainSecRSS2"], 0);

  // Two hearts held: the next in 30 minutes, then two more.
  u = spend(3);
  ASSERT_EQ(u["heart"], 2);
  // Three hearts are missing from five, so the timer shows 3 * 1800 = 5400 seconds.
  EXPECT_EQ(u["remainSecRSS2"], 3 * 1800);
  *now += std::chrono::seconds(100);
  // With the clock 100 seconds on, 5300 seconds are left; logging in does not restart the timer.
  EXPECT_EQ(login(base)["remainSecRSS2"], 3 * 1800 - 100);
  *now += std::chrono::seconds(1800);  // one heart came back
  u = login(base);
  // 1900 seconds have passed in all: 1800 brought one heart back and 100 count towards the next.
  // Two hearts are missing, so 3600 - 100 = 3500 seconds remain.
  EXPECT_EQ(u["heart"], 3);
  EXPECT_EQ(u["remainSecRSS2"], 2 * 1800 - 100);
}

TEST_F(ServerFeatures, EventInfoForEveryBasicEventOfANewPlayer) {
  // Each event type answers under a key of its own; the number and the key have to stay paired.
  for (auto [type, key] : std::vector<std::pair<int, const char*>>{{6, "minChalleInfo"},
                                                                   {7, "lotteryInfo"},
                                                                   {8, "lockBoxInfo"},
                                                                   {9, "gpInfo"},
                                                                   {10, "highLowInfo"}}) {
    EXPECT_TRUE(Ok("getMultiBasicEventInfo", {{"eventType", type}}).contains(key)) << type;
  }
  EXPECT_TRUE(Ok("getMultiSpecialEventInfo", {{"eventType", 1}}).contains("idol17thGen"));
  json board = Ok("getPictureMatchInfo");
  EXPECT_EQ(board["pictureCardList"].size(), 8u);
  json opened = Ok("openPictureMatchCard", {{"idx", 0}});
  // Opening a card uses up one of the openings left. The refused calls below try a card already
  // open and an index outside the eight cards.
  EXPECT_EQ(opened["remainOpenCnt"], board["remainOpenCnt"].get<int>() - 1);
  EXPECT_FALSE(opened.contains("matchingReward"));  // a pair's second card resolves it
  EXPECT_TRUE(Refused("openPictureMatchCard", {{"idx", 0}}));
  EXPECT_TRUE(Refused("openPictureMatchCard", {{"idx", 99}}));
}

TEST_F(ServerFeatures, RankingsAnswerEveryType) {
  // Type 0 asks for the start of the ranking screen. Only this reply carries the list of types
  // that may be requested; the loop below checks that the others leave it out.
  json first = Ok("getGameRanking", {{"rankingType", 0}, {"memberId", 0}, {"teamType", 0}});
  EXPECT_FALSE(first["canRequestRankingTypeList"].empty());
  for (auto [type, key] :
       std::vector<std::pair<int, const char*>>{{100, "currentNormalRanking"},
                                                {101, "pastNormalRanking"},
                                                {200, "currentIdolRankingList"},
                                                {211, "pastSpecialRanking"},
                                                {300, "currentTeamRankingList"},
                                                {310, "currentTeamIdolRankingList"},
                                                {501, "pastTgcIdolRankingList"}}) {
    json r = Ok("getGameRanking", {{"rankingType", type}, {"memberId", 0}, {"teamType", 1}});
    EXPECT_TRUE(r.contains(key)) << type;
    EXPECT_FALSE(r.contains("canRequestRankingTypeList")) << type;
  }
  // A type the server does not know is refused with a message and not answered with an empty
  // ranking.
  EXPECT_TRUE(Refused("getGameRanking", {{"rankingType", 7}, {"memberId", 0}, {"teamType", 0}}));
}

}  // namespace
// The fictional field beside the real player: ties share a place, points
// pass 2^31, names that look like tags travel as they are, the player's
// own slice reaches past the first hundred, the fans of one member are
// that member's only, and the trainees are a team of the team ranking.
TEST_F(ServerFeatures, RankingsRankTheFictionalFieldWithThePlayer) {
  auto ranking = [&](int type, int member, int team) {
    return Ok("getGameRanking", {{"rankingType", type}, {"memberId", member}, {"teamType", team}});
  };
  json first = ranking(0, 0, 0);
  std::vector<int> types;
  for (const auto& e : first["canRequestRankingTypeList"])
    types.push_back(e["rankingType"].get<int>());
  // The order counts as well as the content, because the next two checks go by position: index 6
  // is type 300 and index 8 is type 500.
  EXPECT_EQ(types, (std::vector<int>{100, 101, 200, 201, 220, 221, 300, 301, 500, 501}));
  EXPECT_EQ(first["canRequestRankingTypeList"][6]["medal"], 3);
  EXPECT_EQ(first["canRequestRankingTypeList"][8]["isTallying"], true);

  // A copy taken out of the reply. The references top and own point into it, so it has to stay
  // alive and unchanged to the end of the test.
  json normal = ranking(100, 0, 0)["currentNormalRanking"];
  const json& top = normal["top100List"];
  ASSERT_EQ(top.size(), 100u);
  EXPECT_EQ(top[0]["playerName"], "<b>強い</b>");
  // 1 << 31 is 2147483648, one more than a signed 32-bit number can hold, so points must be read
  // as 64-bit values here.
  EXPECT_GT(top[0]["point"].get<int64_t>(), int64_t{1} << 31);
  // Records that a tie was met at all; without one the check for equal places would pass without
  // ever running.
  bool tie = false;
  for (std::size_t i = 1; i < top.size(); ++i) {
    // Places may repeat but never fall from one row to the next.
    EXPECT_GE(top[i]["ranking"].get<int>(), top[i - 1]["ranking"].get<int>());
    if (top[i]["point"] == top[i - 1]["point"]) {
      tie = true;
      EXPECT_EQ(top[i]["ranking"], top[i - 1]["ranking"]);
    }
  }
  EXPECT_TRUE(tie);
  // The new players have no points: below the fictional 150, with ten
  // places above the player's own and at most ten below.
  const json& own = normal["containsOwnList"];
  // Ten rows above, the player's own and at most ten below make 11 to 21 rows. The lower bound is
  // also what makes own[10] valid.
  ASSERT_GE(own.size(), 11u);
  ASSERT_LE(own.size(), 21u);
  // With ten rows above it, the player's row is at index 10. The row before it has points, so it
  // is the first row without any.
  EXPECT_EQ(own[10]["point"], 0);
  EXPECT_GT(own[10]["ranking"].get<int>(), 100);
  EXPECT_GT(own[9]["point"], 0);
  EXPECT_EQ(ranking(101, 0, 0)["pastNormalRanking"]["pointType"], 2);

  json fans = ranking(210, 3, 0);
  // An empty list would let the loop below pass without checking a single line.
  ASSERT_FALSE(fans["currentSpecialRanking"]["top100List"].empty());
  for (const auto& line : fans["currentSpecialRanking"]["top100List"])
    EXPECT_EQ(line["memberId"], 3);
  json byTeam = ranking(300, 0, 0);
  std::vector<int> teams;
  // This t is a line of the ranking and hides the fixture's server inside the loop.
  for (const auto& t : byTeam["currentTeamRankingList"])
    teams.push_back(t["teamType"].get<int>());
  EXPECT_NE(std::find(teams.begin(), teams.end(), 99), teams.end());
}

}  // namespace refserver::testing

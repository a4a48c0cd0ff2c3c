/*
 * Plays a new player against a test server and checks which cards may lie in which deck slot: in
 * the starter decks, after edits, in the automatic proposals and after admin grants. Tests take
 * card serials from timeProc or getIdolCardList, look up the rarity type of the card in the master
 * tables and hold it against the slot rule in Fits. Server state lasts through a test, so later
 * steps build on earlier edits and grants.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>

#include "TestServer.h"

namespace refserver::testing {
namespace {

// Every card the player owns: the owned entries of each member's list
// (memberId 0 is the archive of graduated members, who have lists of their
// own too).
json Owned(const std::function<json(int memberId)>& list) {
  // The fetch is passed in, so the same walk can serve any session, as the grant test does for two
  // players.
  json all = json::array();
  // Starting at 1 leaves out the archive, which would count the graduated member's cards a second
  // time.
  for (int member = 1; member <= 13; ++member) {
    // The reply needs a name: looping straight over list(member)["userIdolCardList"] would, before
    // C++23, leave a reference into a destroyed temporary.
    const json reply = list(member);
    for (const auto& c : reply["userIdolCardList"])
      if (c["cardSerialNo"] != 0) all.push_back(c);
  }
  return all;
}

// The position in this array is the slot number, which Fits computes from the rarity type and Edit
// uses to fill the keys. Reordering it breaks both.
const char* const kSlotKeys[] = {"cardSerialNoN", "cardSerialNoR", "cardSerialNoSR",
                                 "cardSerialNoUR", "cardSerialNoSEC"};

class ServerDecks : public ::testing::Test {
 protected:
  TestServer t;
  Session s = t.NewPlayer("るり");

  json Ok(const std::string& command, const json& own = json::object()) {
    json r = t.Call(s, command, own);
    EXPECT_EQ(r.value("resultType", -1), 0) << command << " " << r.dump();
    return r;
  }
  // A refusal needs a non-zero resultType and a message for the player. The defaults make a reply
  // lacking either field count as not refused.
  bool Refused(const std::string& command, const json& own) {
    json r = t.Call(s, command, own);
    return r.value("resultType", 0) != 0 && !r.value("dialogMsg", "").empty();
  }
  // Every master table of the groups the login names.
  json Master() {
    // Merges the groups into one object keyed by table name; if two groups held the same table,
    // the later one would win.
    json all = json::object();
    for (int g : {1, 2, 3}) {
      json r = t.Call(s, "getMasterData", {{"groupId", g}, {"tableNames", ""}});
      for (auto it = r["masterDataInfo"].begin(); it != r["masterDataInfo"].end(); ++it)
        all[it.key()] = it.value();
    }
    return all;
  }
  // Keyed by cardId. Callers look up with operator[], so an unknown id yields a null entry, and
  // reading its rarityType as an int throws and fails the test.
  std::map<int, json> CardMasters() {
    std::map<int, json> byId;
    const json master = Master();
    for (const auto& c : master["mstIdolCardList"])
      byId[c["cardId"].get<int>()] = c;
    return byId;
  }
  json Decks() { return Ok("timeProc")["userInfo"]["userIdolCardDeckList"]; }
  // Without an HTTP response the status is -1 and the result null. A body that is not JSON gives a
  // discarded value instead of an exception, so callers check the status first.
  json Admin(const std::string& route, const json& body, int* status) {
    auto res =
        t.Client()->Post(("/admin/" + route).c_str(), {{"X-Admin-Token", t.server.AdminToken()}},
                         body.dump(), "application/json");
    *status = res ? res->status : -1;
    return res ? json::parse(res->body, nullptr, false) : json();
  }
  // Builds one deck entry of a setIdolCardDeck request. Slots not given are sent as 0, meaning
  // empty, so Edit(101, 0, {}) clears the whole deck; serials past the fifth are dropped.
  static json Edit(int deckId, int64_t oshi, const std::vector<int64_t>& slots) {
    json d = {{"cardDeckId", deckId}, {"cardSerialNo", oshi}};
    for (size_t k = 0; k < 5; ++k)
      d[kSlotKeys[k]] = k < slots.size() ? slots[k] : 0;
    return d;
  }
  // Decks above 100 take types 9 and 10 in any slot. In the others two types share a slot: 7 and 8
  // both give 4 - 1 = 3 by integer division, the UR slot, and 9 and 10 give slot 4.
  static bool Fits(int deckId, size_t slot, int rarityType) {
    if (deckId > 100) return rarityType == 9 || rarityType == 10;
    return (rarityType + 1) / 2 - 1 == static_cast<int>(slot);
  }
};

TEST_F(ServerDecks, CardsTakeTenRarityTypesAndEachMemberARarityFourIcon) {
  json master = Master();
  std::set<int> types;
  for (const auto& c : master["mstIdolCardList"]) {
    int id = c["cardId"], n = id % 10, r = id / 10 % 10;
    SCOPED_TRACE(id);
    EXPECT_EQ(c["rarityType"], 2 * r - 2 + n);
    // The second card of a pair points back to the first: 10122 has n = 2, so 10121 is expected,
    // while 10121 itself expects 0.
    EXPECT_EQ(c["beforeEvolveCardId"], n == 2 ? id - 1 : 0);
    types.insert(c["rarityType"].get<int>());
  }
  EXPECT_EQ(types, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));

  std::map<int, int> costumeOfRarity7;  // member -> costume
  for (const auto& c : master["mstIdolCardList"])
    if (c["rarityType"] == 7) costumeOfRarity7[c["memberId"]] = c["costumeId"];
  std::map<int, int> rarity4;  // member -> costume of the member's rarity-4 icon
  // The last two digits of an icon id are the member: 407 belongs to member 7.
  for (const auto& i : master["mstIconList"])
    if (i["rarityType"] == 4) rarity4[i["iconId"].get<int>() % 100] = i["costumeId"];
  // Map equality compares the members as well as the costumes, so a member with a type 7 card but
  // no rarity 4 icon fails, and so does the opposite.
  EXPECT_EQ(rarity4, costumeOfRarity7);
  bool factor4 = false;
  for (const auto& r : master["mstIconRarityTypeList"])
    factor4 = factor4 || (r["rarityType"] == 4 && r["upSuicidePctg"].get<int>() > 10000);
  EXPECT_TRUE(factor4);
}

TEST_F(ServerDecks, StarterDecksAreFiveSlotsByTheRuleWithEmptyOnes) {
  auto masters = CardMasters();
  json info = Ok("timeProc")["userInfo"];
  std::set<int> heldTypes;
  for (const auto& d : info["userIdolCardDeckList"])
    for (const auto& c : d["userIdolCardList"])
      if (c["cardSerialNo"] != 0) heldTypes.insert(masters[c["cardId"]]["rarityType"].get<int>());
  json held = Owned([&](int m) { return Ok("getIdolCardList", {{"memberId", m}}); });
  std::set<int> ownedTypes;
  for (const auto& c : held) {
    int type = masters[c["cardId"]]["rarityType"];
    ownedTypes.insert(type);
    // The grand-prix rate is the card's own, nothing on N cards.
    if (type <= 2)
      EXPECT_EQ(c["gpSuicidePctg"], 0) << c.dump();
    else
      EXPECT_GT(c["gpSuicidePctg"].get<int>(), 0) << c.dump();
  }
  EXPECT_EQ(ownedTypes, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));

  std::vector<int> ids;
  for (const auto& d : info["userIdolCardDeckList"]) {
    int id = d["cardDeckId"];
    SCOPED_TRACE(id);
    ids.push_back(id);
    EXPECT_EQ(d["deckType"], id > 100 ? 2 : 1);
    // Fatal on purpose, since the loop below indexes five slots.
    ASSERT_EQ(d["userIdolCardList"].size(), 5u);
    bool oshiInDeck = false;
    int empty = 0;
    for (size_t k = 0; k < 5; ++k) {
      const json& c = d["userIdolCardList"][k];
      if (c["cardSerialNo"] == 0) {
        EXPECT_EQ(c["cardId"], 0);
        ++empty;
        continue;
      }
      EXPECT_TRUE(Fits(id, k, masters[c["cardId"]]["rarityType"])) << c.dump();
      oshiInDeck = oshiInDeck || c["cardSerialNo"] == d["oshiCardSerialNo"];
    }
    // A deck with at least one card must have its favourite among them; a deck with five empty
    // slots cannot have one.
    EXPECT_EQ(oshiInDeck, empty < 5);
    if (id == 3) {
      EXPECT_EQ(empty, 4);
    }
    if (id == 102) {
      EXPECT_EQ(empty, 5);
    }
  }
  // Other tests index the deck list by this order: [3] is deck 101 and [4] is deck 102.
  EXPECT_EQ(ids, (std::vector<int>{1, 2, 3, 101, 102}));
}

TEST_F(ServerDecks, DeckEditsKeepTheSlotRuleAndTheirEmptySlots) {
  json decks = Decks();
  std::vector<int64_t> one, sec;
  for (const auto& c : decks[0]["userIdolCardList"])
    one.push_back(c["cardSerialNo"]);
  for (const auto& c : decks[3]["userIdolCardList"])
    sec.push_back(c["cardSerialNo"]);
  // Serial 0 means an empty slot, so without these two cards the edits below would move nothing.
  ASSERT_NE(one[4], 0);
  ASSERT_NE(sec[0], 0);

  // Deck 3 takes deck 1's N and SEC cards with the rest empty; deck 102
  // the secondary card in its last slot; deck 101 is emptied.
  json r = Ok("setIdolCardDeck",
              {{"setCardDeckId", 3},
               {"userIdolCardDeckList",
                json::array({Edit(3, one[4], {one[0], 0, 0, 0, one[4]}),
                             Edit(102, 0, {0, 0, 0, 0, sec[0]}), Edit(101, 0, {})})}});
  EXPECT_EQ(r["userData"]["cardDeckId"], 3);
  json after = r["userInfo"]["userIdolCardDeckList"];
  EXPECT_EQ(after[2]["oshiCardSerialNo"], one[4]);
  EXPECT_EQ(after[2]["userIdolCardList"][1]["cardSerialNo"], 0);
  EXPECT_EQ(after[2]["userIdolCardList"][4]["cardSerialNo"], one[4]);
  EXPECT_EQ(after[4]["userIdolCardList"][4]["cardSerialNo"], sec[0]);
  EXPECT_EQ(after[4]["oshiCardSerialNo"], sec[0]);  // the first card when none is named
  EXPECT_EQ(after[3]["oshiCardSerialNo"], 0);

  struct Case {
    const char* what;
    json request;
  };
  // The case choosing deck 101 sends no edits and relies on that deck having been emptied above,
  // so this loop has to follow the successful request.
  for (const Case& c : {
           Case{"a card in another rarity's slot",
                {{"setCardDeckId", 1},
                 {"userIdolCardDeckList", json::array({Edit(1, one[0], {one[1], one[0]})})}}},
           Case{"a normal card in a secondary deck",
                {{"setCardDeckId", 1},
                 {"userIdolCardDeckList", json::array({Edit(101, one[0], {one[0]})})}}},
           Case{"someone else's card",
                {{"setCardDeckId", 1}, {"userIdolCardDeckList", json::array({Edit(1, 0, {1})})}}},
           Case{"no such deck",
                {{"setCardDeckId", 1}, {"userIdolCardDeckList", json::array({Edit(103, 0, {})})}}},
           Case{"an empty deck chosen", {{"setCardDeckId", 101}}},
           Case{"a favourite outside the deck",
                {{"setCardDeckId", 1},
                 {"userIdolCardDeckList", json::array({Edit(1, one[1], {one[0]})})}}},
       }) {
    SCOPED_TRACE(c.what);
    EXPECT_TRUE(Refused("setIdolCardDeck", c.request));
  }
  // Comparing the full deck list shows that none of the refused requests left a partial change.
  EXPECT_EQ(Decks(), after);
}

TEST_F(ServerDecks, TwoNamedProposalsKeepTheKindsRuleAndTheFavourite) {
  auto masters = CardMasters();
  json deck = Decks()[0];
  int64_t oshi = deck["oshiCardSerialNo"];
  int member = deck["memberId"];
  // Two strong cards of another member and a weaker one of the favourite's.
  int other = member == 1 ? 2 : 1;
  int status = 0;
  // Both cards compete for the R slot: with member 1 as favourite they are 10221 (type 3) and
  // 10122 (type 4), and Fits puts both types in slot 1. The other member's card has the far higher
  // suicidePctg, so the two proposals must choose differently. No userId is given, so the grant
  // goes to the newest player, here the only one created.
  Admin("grant",
        {{"cards",
          {{{"cardId", 10000 + other * 100 + 21}, {"suicidePctg", 9000}},
           {{"cardId", 10000 + member * 100 + 22}, {"suicidePctg", 400}}}}},
        &status);
  ASSERT_EQ(status, 200);
  json r = Ok("getAutoSelectDeckList", {{"setCardDeckId", 1}, {"setCardSerialNo", oshi}});
  json cards = r["userIdolCardList"];
  // Finds a card by serial among those the reply lists, or returns null. Empty slots are skipped
  // before the lookup, as serial 0 stands for no card.
  auto card = [&](int64_t serial) {
    for (const auto& c : cards)
      if (c["cardSerialNo"] == serial) return c;
    return json();
  };
  json proposals = r["userIdolCardDeckList"];
  ASSERT_EQ(proposals.size(), 2u);
  EXPECT_EQ(proposals[0]["autoSelectDeckName"], "おまかせ（ボーナス重視）");
  EXPECT_EQ(proposals[1]["autoSelectDeckName"], "推しメン重視");
  for (const auto& p : proposals) {
    SCOPED_TRACE(p.dump());
    EXPECT_EQ(p["cardDeckId"], 1);
    EXPECT_EQ(p["cardSerialNo"], oshi);
    for (size_t k = 0; k < 5; ++k) {
      int64_t serial = p[kSlotKeys[k]];
      if (serial) {
        EXPECT_TRUE(Fits(1, k, masters[card(serial)["cardId"]]["rarityType"]));
      }
    }
  }
  // The bonus proposal takes the strongest R card, the other the favourite
  // member's.
  EXPECT_EQ(card(proposals[0]["cardSerialNoR"])["memberId"], other);
  EXPECT_EQ(card(proposals[1]["cardSerialNoR"])["memberId"], member);

  r = Ok("getAutoSelectDeckList", {{"setCardDeckId", 101}, {"setCardSerialNo", oshi}});
  for (const auto& p : r["userIdolCardDeckList"]) {
    SCOPED_TRACE(p.dump());
    int placed = 0;
    for (const char* key : kSlotKeys) {
      int64_t serial = p[key];
      if (!serial) continue;
      ++placed;
      for (const auto& c : r["userIdolCardList"])
        if (c["cardSerialNo"] == serial) {
          EXPECT_GE(masters[c["cardId"]]["rarityType"].get<int>(), 9);
        }
    }
    // The type check above runs only for filled slots, so a proposal with none would pass it.
    EXPECT_GT(placed, 0);
    // The normal favourite cannot lie in a secondary deck: one of its cards is.
    EXPECT_NE(p["cardSerialNo"], oshi);
  }
  EXPECT_TRUE(Refused("getAutoSelectDeckList", {{"setCardDeckId", 4}, {"setCardSerialNo", 0}}));
}

TEST_F(ServerDecks, GrantGivesCardsAndIconsOrNothing) {
  // Created after s, which makes this the newest player; the first grant therefore has to name
  // s.userId.
  Session other = t.NewPlayer("しずく");
  int status = 0;
  json answer = Admin(
      "grant",
      {{"userId", s.userId},
       {"cards", {{{"cardId", 10741}, {"level", 3}, {"suicidePctg", 123456}}, {{"cardId", 10111}}}},
       {"icons", {{{"iconId", 407}, {"cnt", 3}}}}},
      &status);
  ASSERT_EQ(status, 200) << answer.dump();
  ASSERT_EQ(answer["serials"].size(), 2u);
  json held = Owned([&](int m) { return Ok("getIdolCardList", {{"memberId", m}}); });
  std::map<int64_t, json> bySerial;
  for (const auto& c : held)
    bySerial[c["cardSerialNo"]] = c;
  // The serials are expected in the order of the request, so [0] is the 10741 card and [1] the
  // 10111 card sent without a level, which gets level 1.
  json granted = bySerial[answer["serials"][0]];
  EXPECT_EQ(granted["cardId"], 10741);
  EXPECT_EQ(granted["level"], 3);
  EXPECT_EQ(granted["suicidePctg"], 123456);
  EXPECT_EQ(bySerial[answer["serials"][1]]["level"], 1);
  int icons = 0;
  const json info = Ok("timeProc")["userInfo"];
  for (const auto& i : info["userIconList"])
    if (i["iconId"] == 407) icons = i["iconCnt"];
  EXPECT_EQ(icons, 3);

  // The newest player by default; a wrong entry gives nothing at all.
  answer = Admin("grant", {{"icons", {{{"iconId", 401}}}}}, &status);
  EXPECT_EQ(status, 200);
  EXPECT_EQ(answer["userId"], other.userId);
  // The last entry pairs a valid card with an unknown icon: the card must not be given either.
  for (const json& bad : {json{{"cards", {{{"cardId", 99999}}}}},
                          json{{"cards", {{{"cardId", 10111}, {"level", 0}}}}},
                          json{{"cards", {{{"cardId", 10111}, {"suicidePctg", -1}}}}},
                          json{{"cards", {{{"level", 2}}}}}, json{{"icons", {{{"iconId", 12345}}}}},
                          json{{"cards", {{{"cardId", 10111}}}}, {"icons", {{{"iconId", 5}}}}}}) {
    SCOPED_TRACE(bad.dump());
    Admin("grant", bad, &status);
    EXPECT_EQ(status, 400);
  }
  // Both players are expected to start with equally many cards, and only s was granted two. The
  // bad requests name no user, so a card slipping through would go to the newest player and upset
  // the difference. Ok is tied to s, hence the direct call for the other session.
  EXPECT_EQ(Owned([&](int m) {
              return t.Call(other, "getIdolCardList", {{"memberId", m}});
            }).size(),
            Owned([&](int m) {
              return Ok("getIdolCardList", {{"memberId", m}});
            }).size() -
                2);
}

}  // namespace
}  // namespace refserver::testing

/*
 * Runs a match state object through its life: set-up, seat lookups, dealing, clearing and ending.
 * A set-up takes a record built by Offline or Online plus the user's own data, finds the local
 * seat and fills four players, and the checks then read the game's public fields. Offline the
 * local seat is the one with player id 0, online the one with the user's own id. Several tests run
 * more than one set-up on the same object, because leftovers of an earlier match must not show in
 * the next.
 */
#include "match/Game.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "match/MatchAppService.h"
#include "match/MatchConnectionService.h"

namespace mallowfen::daifugo {
namespace {

using Class = DaifugoConst::Class;

// The card id is 5000 plus the player id, so a check can tell whose card was used: 5011 is player
// 11's, 5000 the local player's. The user type must not pass 100000000, since 100000001 already
// counts as an entertainer.
SeatInfo Seat(int playerId, const std::string& name, int fugoType = 0,
              const std::string& deck = "") {
  SeatInfo s;
  s.playerId = playerId;
  s.playerName = name;
  s.fugoType = fugoType;
  s.deck = deck;
  s.cardId = 5000 + playerId;
  s.iconId = 7;
  s.syogoId = 8;
  s.syogoCnt = 9;
  s.issuiRyoku = 12.5f;
  s.spoofingType = 1;
  s.userType = 100000000 - playerId;  // an ordinary player
  return s;
}

// The local player, player id 0, sits second, so an own index left at 0 cannot pass for the right
// one. The rank codes 5, 1, 3 and 0 become Daifugo, Daihinmin, Heimin and Unknown.
SinglePlaySetup Offline() {
  SinglePlaySetup api;
  api.timeBonusFlg = true;
  api.guideMemberId = 0;
  api.memberInfoList = {Seat(11, "cpu1", 5), Seat(0, "me", 1), Seat(12, "cpu2", 3),
                        Seat(13, "cpu3", 0)};
  return api;
}

// All four seats carry player id 0, so looking for the own seat by player id would stop at the
// first one. The user ids user0 to user3 are what tells them apart.
MultiPlaySetup Online() {
  MultiPlaySetup notice;
  for (int i = 0; i < 4; ++i) {
    SeatInfo s = Seat(0, "p" + std::to_string(i), i + 1);
    s.userId = "user" + std::to_string(i);
    notice.memberInfoList.push_back(s);
  }
  notice.shutampList = {1, 2, 3};
  notice.isBonusTime = true;
  notice.basicEventType = 4;
  notice.guideMemberId = 0;
  notice.cyalumeDeck = {{501, 3, 0}};
  return notice;
}

class GameTest : public ::testing::Test {
 protected:
  Game game;
  MatchUserData user;
};

TEST_F(GameTest, OfflineSetupReadsTheSeats) {
  SinglePlaySetup api = Offline();
  // The zero, the empty piece and the letters are dropped, which leaves 101 and 1002. The empty
  // text given to seat 0 is another case: it yields no preset at all, not an empty list.
  api.memberInfoList[2].deck = "101|0||abc|1002";
  api.memberInfoList[0].deck = "";
  ASSERT_TRUE(game.InitSinglePlay(api, user));
  EXPECT_EQ(game.myPlayerIndex, 1);
  EXPECT_TRUE(game.isBonusTime);
  EXPECT_FALSE(game.isOnlineMulti);
  ASSERT_NE(game.MyPlayer(), nullptr);
  EXPECT_EQ(game.MyPlayer()->playerName, "me");
  EXPECT_EQ(game.GetPlayer(0)->currentClass, Class::Daifugo);  // fugoType 5
  EXPECT_EQ(game.GetPlayer(0)->afterClass, Class::Daifugo);
  EXPECT_EQ(game.GetPlayer(1)->currentClass, Class::Daihinmin);
  EXPECT_EQ(game.GetPlayer(2)->currentClass, Class::Heimin);
  EXPECT_EQ(game.GetPlayer(3)->currentClass, Class::Unknown);  // fugoType 0
  const Player& seat0 = *game.GetPlayer(0);
  EXPECT_EQ(seat0.index, 0);
  EXPECT_EQ(seat0.oshiCardId, 5011);
  EXPECT_EQ(seat0.iconId, 7);
  EXPECT_FLOAT_EQ(seat0.issuiRyoku, 12.5f);
  EXPECT_TRUE(seat0.userId.empty());
  EXPECT_FALSE(game.singleDeck[0].has_value());
  ASSERT_TRUE(game.singleDeck[2].has_value());
  EXPECT_EQ(*game.singleDeck[2], (std::vector<int>{101, 1002}));
}

TEST_F(GameTest, PresetDeckText) {
  EXPECT_EQ(Game::ParsePresetDeck("101|0||abc|1002"), (std::vector<int>{101, 1002}));
  // Blanks around a number and a plus sign are accepted, while 12x and a number too large for an
  // int are dropped whole. The -3 is kept: the parser does not check that a number names a card.
  EXPECT_EQ(Game::ParsePresetDeck(" 201 |+202|-3|12x|99999999999|"),
            (std::vector<int>{201, 202, -3}));
  EXPECT_TRUE(Game::ParsePresetDeck("|||").empty());
}

TEST_F(GameTest, SetupsWithoutAnOwnSeatAreRejected) {
  SinglePlaySetup api = Offline();
  // With no player id 0 left the set-up fails and the own index is -1. The helpers that count from
  // the own seat must then answer null or -1 instead of computing with it.
  api.memberInfoList[1].playerId = 99;
  EXPECT_FALSE(game.InitSinglePlay(api, user));
  EXPECT_EQ(game.myPlayerIndex, -1);
  EXPECT_EQ(game.MyPlayer(), nullptr);
  EXPECT_EQ(game.PlayerFromMe(0), nullptr);
  EXPECT_EQ(game.SeatIndex(0), -1);

  SinglePlaySetup three = Offline();
  three.memberInfoList.pop_back();
  EXPECT_FALSE(game.InitSinglePlay(three, user));
  EXPECT_EQ(game.GetPlayer(0), nullptr);

  user.encryptUserId = "nobody";
  EXPECT_FALSE(game.InitMultiPlay(Online(), user));
  EXPECT_EQ(game.MyPlayer(), nullptr);
  EXPECT_FALSE(game.isOnlineMulti);

  OchimodoriSetup rejoin;
  rejoin.noticeMatchingComplete = Online();
  EXPECT_FALSE(game.InitOchimodori(rejoin, user));
  EXPECT_FALSE(game.isOchimodori);
}

TEST_F(GameTest, OnlineSetupFindsTheOwnSeatByUserId) {
  user.encryptUserId = "user2";
  MultiPlaySetup notice = Online();
  notice.memberInfoList[0].userType = 42;         // an idol's own account
  notice.memberInfoList[3].userType = 100000001;  // an entertainer
  ASSERT_TRUE(game.InitMultiPlay(notice, user));
  EXPECT_TRUE(game.isOnlineMulti);
  EXPECT_EQ(game.myPlayerIndex, 2);
  EXPECT_TRUE(game.isHonninPresent);
  EXPECT_TRUE(game.isGeininPresent);
  EXPECT_EQ(game.basicEventType, 4);
  EXPECT_EQ(game.shutampList, (std::vector<int>{1, 2, 3}));
  ASSERT_EQ(game.cyalumeDeck.size(), 1u);
  EXPECT_EQ(game.cyalumeDeck[0].cyalumeId, 501);
  EXPECT_EQ(game.GetPlayer(3)->userId, "user3");
  EXPECT_EQ(game.GetPlayer(0)->currentClass, Class::Daihinmin);  // fugoType 1

  // Both values lie just outside the special ranges: 1000 is one past the last idol, 100000000 one
  // before the first entertainer. The second set-up also shows that the flags are worked out anew
  // and can go back to false.
  notice.memberInfoList[0].userType = 1000;
  notice.memberInfoList[3].userType = 100000000;
  ASSERT_TRUE(game.InitMultiPlay(notice, user));
  EXPECT_FALSE(game.isHonninPresent);
  EXPECT_FALSE(game.isGeininPresent);
}

TEST_F(GameTest, RejoinSetup) {
  user.encryptUserId = "user1";
  OchimodoriSetup rejoin;
  rejoin.noticeMatchingComplete = Online();
  // The glowstick state and the remaining time come from the rejoin record itself, the seats from
  // the notice inside it.
  rejoin.cyalumeState = {0, 2};
  rejoin.remainChoukoTime = 32.767f;
  ASSERT_TRUE(game.InitOchimodori(rejoin, user));
  EXPECT_TRUE(game.isOchimodori);
  EXPECT_TRUE(game.isOnlineMulti);
  EXPECT_EQ(game.myPlayerIndex, 1);
  EXPECT_EQ(game.cyalumeState, (std::vector<int>{0, 2}));
  EXPECT_FLOAT_EQ(game.ochimodoriDat.remainChoukoTime, 32.767f);
  // A later set-up starts clean.
  ASSERT_TRUE(game.InitSinglePlay(Offline(), user));
  EXPECT_FALSE(game.isOchimodori);
  EXPECT_TRUE(game.cyalumeState.empty());
}

TEST_F(GameTest, SeatHelpers) {
  ASSERT_TRUE(game.InitSinglePlay(Offline(), user));
  // Moved by hand so that wrapping shows. SeatIndex turns an offset into a seat, (own + offset)
  // mod 4: from seat 2, offset 3 gives 5 mod 4 = 1. IndexFromMe goes the other way, so seat 3 is
  // offset 1.
  game.myPlayerIndex = 2;
  EXPECT_EQ(game.SeatIndex(0), 2);
  EXPECT_EQ(game.SeatIndex(2), 0);
  EXPECT_EQ(game.SeatIndex(3), 1);
  EXPECT_EQ(game.PlayerFromMe(1), game.GetPlayer(3));
  EXPECT_EQ(game.IndexFromMe(3), 1);
  // Values outside 0 to 3 are refused, not wrapped; otherwise offset 4 would quietly come back to
  // the own seat.
  EXPECT_EQ(game.SeatIndex(4), -1);
  EXPECT_EQ(game.SeatIndex(-1), -1);
  EXPECT_EQ(game.IndexFromMe(7), -1);
  EXPECT_EQ(game.PlayerFromMe(-2), nullptr);
  EXPECT_EQ(game.GetPlayer(4), nullptr);
  EXPECT_EQ(game.GetPlayer(-1), nullptr);
  EXPECT_EQ(game.MyPlayer(), game.GetPlayer(2));
}

TEST_F(GameTest, ClearResetsTheMatch) {
  ASSERT_TRUE(game.InitSinglePlay(Offline(), user));
  game.isKakumei = true;
  game.flagShibari = 6;
  game.handType = DaifugoConst::HandType::MULTI;
  game.handCardNum = 2;
  game.autoActive = true;
  game.showShutamp = false;
  game.timeLong = 3;
  game.isFirstTurn = false;
  game.endSingleGameParam.kaidanCnt = 4;
  game.noticeCommands.push_back(nullptr);
  game.cyalumeDeck.push_back({501, 1, 0});
  // The two settings get opposite values, so a Clear that reset both to one default would fail.
  // They are taken over from the user data, whereas autoActive is switched off.
  user.guideActive = false;
  user.autoPassActive = true;
  game.Clear(user);
  EXPECT_FALSE(game.isKakumei);
  EXPECT_EQ(game.flagShibari, 0);
  EXPECT_EQ(game.handType, DaifugoConst::HandType::FREE);
  EXPECT_EQ(game.handCardNum, 2);  // left for the first period to set
  EXPECT_FALSE(game.autoActive);
  EXPECT_TRUE(game.showShutamp);
  EXPECT_FALSE(game.guideActive);
  EXPECT_TRUE(game.autoPassActive);
  EXPECT_FLOAT_EQ(game.timeLong, Game::DEFAULT_TIME_LONG);
  EXPECT_FLOAT_EQ(game.timeBase, Game::DEFAULT_TIME_BASE);
  EXPECT_TRUE(game.isFirstTurn);
  EXPECT_EQ(game.endSingleGameParam.kaidanCnt, 0);
  EXPECT_TRUE(game.noticeCommands.empty());
  EXPECT_TRUE(game.cyalumeDeck.empty());
  EXPECT_EQ(game.myPlayerIndex, -1);
  EXPECT_EQ(game.currentPlayerIndex, -1);
  EXPECT_EQ(game.GetPlayer(0), nullptr);
}

// Every field of a seat a set-up fills or resets.
void ExpectSameSeat(const Player& got, const Player& want) {
  EXPECT_EQ(got.index, want.index);
  EXPECT_EQ(got.playerName, want.playerName);
  EXPECT_EQ(got.userId, want.userId);
  EXPECT_EQ(got.userType, want.userType);
  EXPECT_EQ(got.iconId, want.iconId);
  EXPECT_EQ(got.syogoId, want.syogoId);
  EXPECT_EQ(got.syogoCnt, want.syogoCnt);
  EXPECT_EQ(got.oshiCardId, want.oshiCardId);
  EXPECT_FLOAT_EQ(got.issuiRyoku, want.issuiRyoku);
  EXPECT_EQ(got.currentClass, want.currentClass);
  EXPECT_EQ(got.afterClass, want.afterClass);
  EXPECT_EQ(got.spoofingType, want.spoofingType);
  EXPECT_EQ(got.isPassed, want.isPassed);
  EXPECT_EQ(got.isTraded, want.isTraded);
  EXPECT_EQ(got.isShowPassedFx, want.isShowPassedFx);
  EXPECT_EQ(got.deck, want.deck);
  EXPECT_EQ(got.exchange, want.exchange);
  EXPECT_EQ(got.state, want.state);
  EXPECT_EQ(got.ranking, want.ranking);
  EXPECT_EQ(got.rankingLast, want.rankingLast);
}

// Both games must have been set up successfully, since the seat pointers are dereferenced without
// a check.
void ExpectSameSeats(Game& got, Game& want) {
  for (int i = 0; i < Game::SEAT_NUM; ++i) {
    SCOPED_TRACE(i);
    ExpectSameSeat(*got.GetPlayer(i), *want.GetPlayer(i));
  }
}

TEST_F(GameTest, EverySetUpSeatsFreshPlayers) {
  // A set-up after a played match (offline and online, the second also after
  // a set-up that was rejected) seats players just like a first set-up.
  ASSERT_TRUE(game.InitSinglePlay(Offline(), user));
  // Gives the fields that change during play values a set-up would not give, so one left behind
  // shows in the comparison with the fresh game.
  for (int i = 0; i < Game::SEAT_NUM; ++i) {
    Player& p = *game.GetPlayer(i);
    p.playerName = "a name too long for the string's own buffer";
    p.userId = "someone";
    p.afterClass = Class::Fugo;
    p.isPassed = p.isTraded = p.isShowPassedFx = true;
    p.deck = {101, 202, 303};
    p.exchange = {404};
    p.state = Player::STATE::AGARI;
    p.ranking = p.rankingLast = 2;
  }
  ASSERT_TRUE(game.InitSinglePlay(Offline(), user));
  Game fresh;
  ASSERT_TRUE(fresh.InitSinglePlay(Offline(), user));
  ExpectSameSeats(game, fresh);

  game.GetPlayer(2)->deck = {105};
  SinglePlaySetup threeSeats = Offline();
  threeSeats.memberInfoList.pop_back();
  EXPECT_FALSE(game.InitSinglePlay(threeSeats, user));
  user.encryptUserId = "user2";
  ASSERT_TRUE(game.InitMultiPlay(Online(), user));
  Game freshOnline;
  ASSERT_TRUE(freshOnline.InitMultiPlay(Online(), user));
  ExpectSameSeats(game, freshOnline);
}

TEST_F(GameTest, StampsAndGlowsticksOfTheDecksInUse) {
  std::array<int, 5> shutampDeck = {9, 9, 9, 9, 9};
  // The user data holds the address of this local array and set-up writes the stamps in use back
  // through it, so the array must outlive the set-ups.
  user.shutampDeck = &shutampDeck;
  user.stampDeck = std::vector<int>{31, 32, 33, 34, 35, 36};
  // This order decides the result, not that of the owned list. The 0 names no glowstick and 504 is
  // not owned, so both fall out; 501 and 503 remain, and 501 takes its count of 5 from the owned
  // list.
  user.cyalumeDeckIds = std::vector<int>{501, 0, 503, 504};
  user.ownedCyalumes = std::vector<CyalumeInfo>{{503, 2, 0}, {501, 5, 0}};
  ASSERT_TRUE(game.InitSinglePlay(Offline(), user));
  EXPECT_EQ(game.shutampList, (std::vector<int>{31, 32, 33, 34, 35}));
  EXPECT_EQ(shutampDeck, (std::array<int, 5>{31, 32, 33, 34, 35}));
  ASSERT_EQ(game.cyalumeDeck.size(), 2u);
  EXPECT_EQ(game.cyalumeDeck[0].cyalumeId, 501);
  EXPECT_EQ(game.cyalumeDeck[0].cyalumeCnt, 5);
  EXPECT_EQ(game.cyalumeDeck[1].cyalumeId, 503);
  EXPECT_EQ(game.cyalumeDeck[1].state, 0);

  // No stamp deck: five zeros and no stamps; no glowstick list: no glowsticks.
  user.stampDeck.reset();
  user.ownedCyalumes.reset();
  ASSERT_TRUE(game.InitSinglePlay(Offline(), user));
  EXPECT_TRUE(game.shutampList.empty());
  EXPECT_EQ(shutampDeck, (std::array<int, 5>{0, 0, 0, 0, 0}));
  EXPECT_TRUE(game.cyalumeDeck.empty());
}

TEST_F(GameTest, GuideMember) {
  SinglePlaySetup api = Offline();
  // The guide is chosen in steps: a non-zero id in the reply wins, then the home card's member,
  // then a lookup through the local player's favourite card, and 0 if that finds nothing. The
  // blocks below take away one source after another.
  api.guideMemberId = 17;
  user.homeCardMemberId = 4;
  ASSERT_TRUE(game.InitSinglePlay(api, user));
  EXPECT_EQ(game.guideMemberId, 17);  // the reply's choice stands

  ASSERT_TRUE(game.InitSinglePlay(Offline(), user));
  EXPECT_EQ(game.guideMemberId, 4);  // the home card's member

  int askedFor = 0;
  user.homeCardMemberId = 0;
  // Keeps the card id it is asked for. The lookup is reached because both earlier sources are 0 by
  // now.
  user.masterCardMemberId = [&](int cardId) -> std::optional<int> {
    askedFor = cardId;
    return 6;
  };
  ASSERT_TRUE(game.InitSinglePlay(Offline(), user));
  EXPECT_EQ(askedFor, 5000);  // the local player's favourite card
  EXPECT_EQ(game.guideMemberId, 6);

  user.masterCardMemberId = [](int) -> std::optional<int> { return std::nullopt; };
  ASSERT_TRUE(game.InitSinglePlay(Offline(), user));
  EXPECT_EQ(game.guideMemberId, 0);
}

TEST_F(GameTest, DealCardSortsEachHand) {
  ASSERT_TRUE(game.InitSinglePlay(Offline(), user));
  game.isFirstTurn = false;
  game.DealCard({std::vector<int>{1002, 101}, std::vector<int>{413, 201}, std::vector<int>{},
                 std::vector<int>{305}});
  EXPECT_TRUE(game.isFirstTurn);
  EXPECT_EQ(game.GetPlayer(0)->deck, (std::vector<int>{101, 1002}));
  EXPECT_EQ(game.GetPlayer(1)->deck, (std::vector<int>{201, 413}));
  EXPECT_TRUE(game.GetPlayer(2)->deck.empty());
}

struct RecordingServices : MatchAppService, MatchConnectionService {
  int ended = 0;
  int disconnected = 0;
  void EndMultiGame() override { ++ended; }
  void Disconnect() override { ++disconnected; }
};

TEST_F(GameTest, EndGameAndDisconnect) {
  RecordingServices services;
  // The registered object is a local, so both registrations are set back to null before the test
  // ends; otherwise a later test could call a destroyed object. The checks in between are EXPECT,
  // not ASSERT, so a failed one cannot skip that step.
  MatchAppService::Register(&services);
  MatchConnectionService::Register(&services);
  game.isInited = game.isOchimodori = game.isInplay = true;
  game.noticeCommands.push_back(nullptr);
  game.EndGame();
  EXPECT_EQ(services.ended, 1);
  EXPECT_FALSE(game.isInited);
  EXPECT_FALSE(game.isOchimodori);
  EXPECT_FALSE(game.isInplay);
  EXPECT_TRUE(game.noticeCommands.empty());
  game.isConnected = game.isAuthenticated = game.isMatched = true;
  game.Disconnect();
  EXPECT_EQ(services.disconnected, 1);
  EXPECT_FALSE(game.isConnected || game.isAuthenticated || game.isMatched);
  // Without services both still end the state.
  MatchAppService::Register(nullptr);
  MatchConnectionService::Register(nullptr);
  Game bare;
  bare.isInplay = true;
  bare.EndGame();
  bare.Disconnect();
  EXPECT_FALSE(bare.isInplay);
}

TEST(GameInstance, OneObjectForTheRun) {
  // Code that reaches the match through Instance(), such as a player's card search, relies on
  // seeing the state its caller set.
  EXPECT_EQ(&Game::Instance(), &Game::Instance());
}

}  // namespace
}  // namespace mallowfen::daifugo

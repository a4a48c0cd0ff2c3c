#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "match/DaifugoConst.h"
#include "match/EndSingleGameParam.h"
#include "match/GameSetup.h"
#include "match/Player.h"

namespace mallowfen::daifugo {

class Command;
class MatchAppService;
class MatchConnectionService;

// The state of the current match: the four seats, the field, revolution and
// locks, periods and turns, timers, the match notices waiting to be executed
// and the local player's stamps and glowsticks. One object for the whole run
// (Instance()); every set-up clears it first.
class Game {
 public:
  static constexpr float DEFAULT_TIME_BASE = 5.0f;    // basic time per turn, seconds
  static constexpr float DEFAULT_TIME_LONG = 25.0f;   // long-thinking reserve per match
  static constexpr float DEFAULT_TIME_TRADE = 20.0f;  // time to choose trade cards
  static constexpr float HAYAUCHI_LIMIT = 1.0f;  // a play this soon after the turn starts is quick
  static constexpr int SEAT_NUM = 4;

  using CyalumeInfo = daifugo::CyalumeInfo;

  struct FieldHistory {
    int who = -1;
    std::vector<int> dropCardList;
  };

  // The match state, made on first use. Install puts another in place (a
  // test's own); after a null one the next Instance() makes a fresh one.
  static Game& Instance();
  static void Install(std::unique_ptr<Game> game);

  Game();
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  bool isInited = false;
  bool isConnected = false;
  bool isAuthenticated = false;
  bool isMatched = false;
  bool isOchimodori = false;
  bool isInplay = false;
  bool isOnlineMulti = false;
  bool isHonninPresent = false;
  bool isGeininPresent = false;
  std::deque<std::shared_ptr<Command>> noticeCommands;
  int lastCommandIndex = 0;
  OchimodoriSetup ochimodoriDat;
  float ochimodoriRemainChoukoTime = 0;
  std::vector<int> shutampList;
  bool autoActive = false;
  bool autoPassActive = false;
  bool guideActive = true;
  bool showShutamp = true;
  bool detailProfile = false;
  bool isBonusTime = false;
  std::array<std::unique_ptr<Player>, SEAT_NUM> players;
  int myPlayerIndex = -1;
  int currentPlayerIndex = -1;
  int lastPlayerIndex = -1;
  DaifugoConst::HandType handType = DaifugoConst::HandType::FREE;
  int handCardNum = 0;
  int handMinNumber = 0;
  int periodCount = 0;
  int turnCount = 0;
  bool isFirstTurn = true;
  bool isKakumei = false;
  std::uint8_t flagShibari = 0;
  float timeBase = DEFAULT_TIME_BASE;
  float timeLong = DEFAULT_TIME_LONG;
  int basicEventType = 0;
  int basicEventParam1 = 0;
  int basicEventParam2 = 0;
  int hayauchiCount = 0;
  EndSingleGameParam endSingleGameParam;
  std::array<std::optional<std::vector<int>>, SEAT_NUM> singleDeck;  // preset hands, none per seat
  std::vector<FieldHistory> fieldHistoryList;
  std::array<int, 3> history_number{};
  std::array<std::uint8_t, 3> history_suite{};
  int guideMemberId = 0;
  std::vector<CyalumeInfo> cyalumeDeck;
  std::vector<int> cyalumeState;

  bool isShibariNumber() const { return (flagShibari & DaifugoConst::MASK_SHIBARI_NUMBER) != 0; }
  bool isShibariSuite() const { return (flagShibari & DaifugoConst::MASK_SHIBARI_SUITE) != 0; }

  // Resets for a new match; the guide and automatic pass come from the
  // stored options.
  void Clear(const MatchUserData& user);
  // Sets up an offline match from the start reply. False, and the state
  // cleared, when the reply has not four seats or none of them is the
  // local player's (playerId 0).
  bool InitSinglePlay(const SinglePlaySetup& api, const MatchUserData& user);
  // Sets up an online match from the matching-complete message. False, and
  // the state cleared, when it has not four seats or none of them carries
  // the local player's user id.
  bool InitMultiPlay(const MultiPlaySetup& notice, const MatchUserData& user);
  // Sets up a rejoined online match from the rejoin message; false as for
  // InitMultiPlay.
  bool InitOchimodori(OchimodoriSetup notice, const MatchUserData& user);
  // Fills guideMemberId when it is 0: the home card's member, else the member
  // of the local player's favourite card.
  void SetupGuideMemberInfo(const MatchUserData& user);
  // Ends the match: the application ends the online match, then isInited,
  // isOchimodori and isInplay are cleared and the notices dropped.
  void EndGame();
  // Clears the connection flags and closes the match-server connection.
  void Disconnect();
  // Four hands, seat 0 first: each seat's hand becomes a sorted copy.
  void DealCard(const std::array<std::vector<int>, SEAT_NUM>& deck);

  // Seats. None for a seat number outside 0..3 or a seat not set up.
  Player* MyPlayer();
  const Player* MyPlayer() const;
  Player* GetPlayer(int index) {
    return IsSeat(index) ? players[static_cast<std::size_t>(index)].get() : nullptr;
  }
  const Player* GetPlayer(int index) const {
    return IsSeat(index) ? players[static_cast<std::size_t>(index)].get() : nullptr;
  }
  // The screen seat (0 = the local player) of an absolute seat; -1 when
  // either seat is unknown.
  int SeatIndex(int index) const;
  // The player at screen seat index; none when unknown.
  Player* PlayerFromMe(int index);
  // The absolute seat of screen seat index; -1 when unknown.
  int IndexFromMe(int index) const;

  // The services above the match core; none until registered.

  // The preset hand of a seat's deck text: the parts between "|" that read
  // as a non-zero integer, in order.
  static std::vector<int> ParsePresetDeck(const std::string& text);

 private:
  static bool IsSeat(int index) { return index >= 0 && index < SEAT_NUM; }
  std::unique_ptr<Player> MakePlayer(int index, const SeatInfo& entry);
  // A new Player for the seat, made from the last match's one when there is
  // one so that its hand keeps its storage.
  std::unique_ptr<Player> NewPlayer(int index);

  // The Players Clear took off the seats, until the next set-up reuses them.
  std::array<std::unique_ptr<Player>, SEAT_NUM> spares_;
};

}  // namespace mallowfen::daifugo

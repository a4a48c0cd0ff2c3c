#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace mallowfen::daifugo {

class Command;

// One glowstick of the local player for this match.
struct CyalumeInfo {
  int cyalumeId = 0;
  int cyalumeCnt = 0;  // how many times it may be used
  int state = 0;       // 0 after setup
};

// One seat of a set-up, as the server's seat lists give it. The offline
// start reply fills playerId and deck; the matching-complete message fills
// userId.
struct SeatInfo {
  int playerId = 0;    // offline: 0 marks the local player's seat
  std::string userId;  // online: the player's encrypted user id
  int cardId = 0;      // the seat's favourite idol card
  int iconId = 0;
  int syogoId = 0;
  int syogoCnt = 0;
  int playerRank = 0;
  int userType = 0;
  std::string playerName;
  float issuiRyoku = 0;
  int fugoType = 0;  // class from earlier results: class = 6 - fugoType
  int spoofingType = 0;
  std::string deck;  // offline: a preset hand, card ids joined by "|"
};

// An offline match as the beginSingleGame reply gives it.
struct SinglePlaySetup {
  bool timeBonusFlg = false;
  int guideMemberId = 0;
  std::vector<SeatInfo> memberInfoList;  // four seats in seat order
};

// An online match as the matching-complete message gives it.
struct MultiPlaySetup {
  std::vector<SeatInfo> memberInfoList;  // four seats in seat order
  std::vector<int> shutampList;          // the local player's stamps
  bool isBonusTime = false;
  int basicEventType = 0;
  int basicEventParam1 = 0;
  int basicEventParam2 = 0;
  int guideMemberId = 0;
  std::vector<CyalumeInfo> cyalumeDeck;
};

// A rejoined online match as the rejoin message gives it.
struct OchimodoriSetup {
  MultiPlaySetup noticeMatchingComplete;
  std::vector<std::shared_ptr<Command>> commandList;  // the match's past notices, in order
  float remainChoukoTime = 0;
  float remainBasicTime = 0;
  int hayauchiCount = 0;
  std::vector<int> cyalumeState;
};

// What a set-up reads of the player's data, the stored options and the
// master data, gathered by the caller.
struct MatchUserData {
  // Stored options "guideactive" and "autopassactive".
  bool guideActive = true;
  bool autoPassActive = false;
  // The player's encrypted user id (GameData::encryptUserId).
  std::string encryptUserId;
  // The stamp ids of the player's stamp deck in use, when the player's
  // records are loaded and the deck is found; none otherwise.
  std::optional<std::vector<int>> stampDeck;
  // Receives the five stamp ids of an offline match (GameData::shutampDeck);
  // may be none.
  std::array<int, 5>* shutampDeck = nullptr;
  // The glowstick ids of the player's glowstick deck in use, when found.
  std::optional<std::vector<int>> cyalumeDeckIds;
  // The glowsticks the player owns with their counts, when the list exists.
  std::optional<std::vector<CyalumeInfo>> ownedCyalumes;
  // The member id of the player's home idol card, when there is one.
  std::optional<int> homeCardMemberId;
  // The member id of a master idol card by card id, none when not found.
  std::function<std::optional<int>(int cardId)> masterCardMemberId;
};

}  // namespace mallowfen::daifugo

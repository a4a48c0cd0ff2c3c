/*
 * Holds the data of event replies as records with public fields and default values, each filled by
 * its ParseJSON. Repeated items live in list classes that hand a fixed name to their base, and
 * most of these lists add a lookup by id. The larger records own their nested lists and rankings
 * through shared pointers, which are null at first. Code that reads them has to test those
 * pointers, because a successful parse sets them only when the reply has the key.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/model/top100.h"
#include "foundation/JSonBasedList.h"
#include "foundation/RecordJson.h"

// State of the timed events and minigames as the event commands report it.

// Grand prix.
class gpInfo : public mallowfen::IJsonBasedObject {
 public:
  std::string title;
  // Kept as the text of the reply; no date is parsed or checked here.
  std::string openDt;
  int ownRanking = 0;
  int totalGpPoint = 0;
  int noticeId = 0;
  std::string gpTokkoCardName;
  int classType = 0;
  std::string cheeringMsg;
  int gpDecItemCnt = 0;
  bool canUseGpDecItem = false;
  int classPt = 0;
  int nextClassPt = 0;
  // A snapshot taken when the reply was parsed; nothing in this record counts it down.
  int endGpEventRemainSec = 0;
  bool ParseJSON(const recordjson::Json& json) override;
};

// High & Low.
class highLowInfo : public mallowfen::IJsonBasedObject {
 public:
  std::string openDt;
  int noticeId = 0;
  int chipCnt = 0;
  int consecutiveWinCnt = 0;
  int payBackCnt = 0;
  bool ParseJSON(const recordjson::Json& json) override;
};

// Keys of one kind held.
class lockBoxKey : public mallowfen::IJsonBasedObject {
 public:
  int keyType = 0;
  int cnt = 0;
  bool ParseJSON(const recordjson::Json& json) override;
};

// Keeps files that include this header from generating the list code again; EventRecords.cpp holds
// the instantiation.
extern template class mallowfen::JSonBasedList<lockBoxKey>;
class lockBoxKeyList : public mallowfen::JSonBasedList<lockBoxKey> {
 public:
  lockBoxKeyList() : JSonBasedList("lockBoxKeyList") {}
  // Null when no key of this kind is in the list, which is different from a record whose cnt is 0.
  std::shared_ptr<lockBoxKey> FindById(int keyType) const;
};

// The key counts that may be used at once on one box type.
class tryUseKeyCnt : public mallowfen::IJsonBasedObject {
 public:
  int lockboxType = 0;
  // Null until the first successful parse and set from then on; empty when the reply has no such
  // key. The same holds for goldKeyCntList.
  std::shared_ptr<std::vector<int>> silverKeyCntList;
  std::shared_ptr<std::vector<int>> goldKeyCntList;
  bool ParseJSON(const recordjson::Json& json) override;
};

extern template class mallowfen::JSonBasedList<tryUseKeyCnt>;
class tryUseKeyCntList : public mallowfen::JSonBasedList<tryUseKeyCnt> {
 public:
  tryUseKeyCntList() : JSonBasedList("tryUseKeyCntList") {}
  std::shared_ptr<tryUseKeyCnt> FindById(int lockboxType) const;
};

// State of the box event, with the held keys and the usable key counts as nested lists. When
// ParseJSON returns false because of an exception, some fields may already be new.
class lockBoxInfo : public mallowfen::IJsonBasedObject {
 public:
  int remainOpenSec = 0;
  std::string openDt;
  int lockboxType = 0;
  int noticeId = 0;
  int getHoldEntryTicket = 0;
  int openBoxCnt = 0;
  bool canExchangeKey = false;
  std::string presentCampainUrl;
  std::shared_ptr<lockBoxKeyList> keyList;                   // null until a reply has "keyList"
  std::shared_ptr<class tryUseKeyCntList> tryUseKeyCntList;  // likewise
  bool ParseJSON(const recordjson::Json& json) override;
};

// One reward of a box, given as a type, an id and a count.
class LockboxReward : public mallowfen::IJsonBasedObject {
 public:
  int rewardType = 0;
  int rewardId = 0;
  int rewardCnt = 0;
  std::optional<std::string> discription;  // no text when the reply has none
  bool ParseJSON(const recordjson::Json& json) override;
};

extern template class mallowfen::JSonBasedList<LockboxReward>;
class LockboxRewardList : public mallowfen::JSonBasedList<LockboxReward> {
 public:
  LockboxRewardList() : JSonBasedList("LockboxRewardList") {}
};

// One lottery entry and whether it won.
class lottery : public mallowfen::IJsonBasedObject {
 public:
  int lotteryId = 0;
  bool isWin = false;
  bool ParseJSON(const recordjson::Json& json) override;
};

extern template class mallowfen::JSonBasedList<lottery>;
class lotteryList : public mallowfen::JSonBasedList<lottery> {
 public:
  lotteryList() : JSonBasedList("lotteryList") {}
  std::shared_ptr<lottery> FindById(int lotteryId) const;
};

// State of the lottery event together with its entries.
class lotteryInfo : public mallowfen::IJsonBasedObject {
 public:
  std::string openDt;
  int remainDayCnt = 0;
  int holdLotteryCnt = 0;
  int maxLotteryCnt = 0;
  bool isTallying = false;
  int noticeId = 0;
  bool isWinEffect = false;
  // Null until a reply has "lotteryList". Member and type share one name, hence the class keyword
  // here and in ParseJSON.
  std::shared_ptr<class lotteryList> lotteryList;
  bool ParseJSON(const recordjson::Json& json) override;
};

// Group challenge with its top-100 ranking.
class minChalleInfo : public mallowfen::IJsonBasedObject {
 public:
  // A plain holder without a parser of its own; minChalleInfo::ParseJSON fills it.
  class Ranking {
   public:
    int pointType = 0;
    std::shared_ptr<class top100List> top100List;
  };

  std::string title;
  std::string openDt;
  std::string totalCntTitle;
  int totalCnt = 0;
  int ownTotalCnt = 0;
  int noticeId = 0;
  std::string endMessage;
  // Null until a reply has "ranking"; a later reply without it keeps the former object.
  std::shared_ptr<Ranking> ranking;
  bool ParseJSON(const recordjson::Json& json) override;
};

// One card of the picture-matching board.
class pictureCard : public mallowfen::IJsonBasedObject {
 public:
  int rewardType = 0;
  int rewardId = 0;
  int rewardCnt = 0;
  int dispType = 0;
  bool ParseJSON(const recordjson::Json& json) override;
};

extern template class mallowfen::JSonBasedList<pictureCard>;
class pictureCardList : public mallowfen::JSonBasedList<pictureCard> {
 public:
  pictureCardList() : JSonBasedList("pictureCardList") {}
};

// Reward of a completed picture match.
class MatchingReward : public mallowfen::IJsonBasedObject {
 public:
  int rewardType = 0;
  int rewardId = 0;
  int rewardCnt = 0;
  // Always a string, so a missing text cannot be told from an empty one, unlike in LockboxReward.
  std::string discription;
  bool ParseJSON(const recordjson::Json& json) override;
};

// The points of one member in the ranking of idol13thGen.
class idol13th : public mallowfen::IJsonBasedObject {
 public:
  int memberId = 0;
  // 64 bits wide, so totals above 2147483647 fit.
  int64_t point = 0;
  bool ParseJSON(const recordjson::Json& json) override;
};

extern template class mallowfen::JSonBasedList<idol13th>;
class Idol13thList : public mallowfen::JSonBasedList<idol13th> {
 public:
  // This name has 17 and a capital I, while ParseJSON of idol13thGen reads the key "idol17thList";
  // the two strings are separate and not interchangeable.
  Idol13thList() : JSonBasedList("Idol17thList") {}
  std::shared_ptr<idol13th> FindById(int memberId) const;
};

// The special member-generation ranking event (reply key "idol17thGen").
class idol13thGen : public mallowfen::IJsonBasedObject {
 public:
  // Filled by idol13thGen::ParseJSON, which also creates the list, so the pointer inside is null
  // only on an object made elsewhere or not yet filled.
  class Ranking {
   public:
    std::string rankingTitle;
    int pointType = 0;
    std::shared_ptr<Idol13thList> idol13ThList;
  };

  std::string title;
  std::string openDt;
  std::string totalCntTitle;
  int64_t totalCnt = 0;
  int64_t ownTotalCnt = 0;
  int noticeId = 0;
  std::string endMessage;
  // Null until a reply has "ranking"; test it before reaching for the list inside.
  std::shared_ptr<Ranking> ranking;
  bool ParseJSON(const recordjson::Json& json) override;
};

/*
 * Turns the JSON of a finished match into a GameResult and passes some of it on to the shared
 * GameData. ParseJson reads the keys in a fixed order inside one try block, so an exception ends
 * the reading there and later fields keep their earlier values. The grand-prix block and each
 * class change in it have their own try blocks, so trouble there does not cost the intimacy, card
 * and user data that follow. SeatOfPlace and PlaceOfSeat then translate between finishing places
 * and seats.
 */
#include "match/GameResult.h"

#include <exception>

#include "data/GameData.h"
#include "data/model/userData.h"
#include "data/model/userIdolCard.h"
#include "data/model/userInfo.h"
#include "foundation/RecordJson.h"
#include "foundation/Debug.h"

namespace mallowfen::daifugo {

using namespace recordjson;

namespace {

// These endings build the per-place keys, such as "ranking1stIndex" and "friendApplyFlg1st".
constexpr const char* kOrdinals[4] = {"1st", "2nd", "3rd", "4th"};

// Passes none as the default, so a missing text can be told apart from an empty one.
std::optional<std::string> Text(const Json& j, const char* key) {
  return j->GetString(key, std::nullopt);
}

// Every element that is neither none nor the JSON null read into a new
// report; an absent key gives none.
std::shared_ptr<::cardLevelUpInfoList> ReadLevelUps(const Json& json, const char* key) {
  // The list exists even when nothing is read, so a caller gets an empty report and not a null
  // pointer.
  auto list = std::make_shared<::cardLevelUpInfoList>();
  for (const Json& element : Elements(Field(json, key))) {
    if (IsNone(element)) continue;
    auto info = std::make_shared<::cardLevelUpInfo>();
    info->ParseJSON(element);
    list->push_back(std::move(info));
  }
  return list;
}

}  // namespace

GameResult::GameResult() = default;

// The return value says nothing about success. ParseJson ignores it and keeps the change, even one
// read only in part.
bool GameResult::GpClassUp::ParseJSON(const JSONObjectPtr& json) {
  try {
    // GP_CLASS has int as its fixed underlying type, so a grade outside the named ones can be
    // held, but it matches none of them. Code that switches on it needs a default.
    classType = static_cast<GP_CLASS>(Int(json, "classType"));
    breforeExp = Int(json, "breforeExp");
    afterExp = Int(json, "afterExp");
    maxExp = Int(json, "maxExp");
    if (!Has(json, "rewardList")) return false;
    for (const Json& e : Elements(Field(json, "rewardList"))) {
      if (!e) continue;
      rewardList.push_back({Int(e, "rewardType"), Int(e, "rewardId"), Int(e, "rewardCnt")});
    }
  } catch (const std::exception& e) {
    // Caught here so that one bad change does not stop the loop in ParseJson that reads the
    // others.
    Debug::LogWarning("match: a grand-prix class change is read only in part: ", e.what());
  }
  return false;
}

// Copies the object into a shared pointer, the form the reading helpers take, so the caller's
// object is not tied to the result.
bool GameResult::ParseJson(const JSONObject& jsonobj) {
  return ParseJson(std::make_shared<JSONObject>(jsonobj));
}

bool GameResult::ParseJson(const JSONObjectPtr& json) {
  // A null result counts as read: the fields keep their values and GameData is not touched.
  if (!json) return true;
  try {
    for (std::size_t i = 0; i < 4; ++i) {
      const std::string suffix = kOrdinals[i];
      // Index i is the place less one, so seatIndexes[0] holds the winner's seat. The values are
      // stored unchecked, and SeatOfPlace does the range check.
      seatIndexes[i] = Int(json, "ranking" + suffix + "Index");
      friendState[i] = Int(json, "friendApplyFlg" + suffix);
      gameIconFlg[i] = Int(json, "gameIconFlg" + suffix);
    }
    timeBonusFactor = Int(json, "timeBonusFactor");
    honninBonusFactor = Int(json, "honninBonusFactor");
    // Sent as an integer in thousandths: 1500 becomes 1.5. The cast comes before the division so
    // that the fraction is not lost.
    playerRankBonusFactor = static_cast<float>(Int(json, "playerRankBonusFactor")) / 1000.0f;
    isGetFriendBonusCoin = Bool(json, "isGetFriendBonusCoin");
    goldenTimeBonusFactor = Int(json, "goldenTimeBonusFactor");
    isDispHeartIconByGetItem = Bool(json, "isDispHeartIconByGetItem");
    isDispBirthdayIconByIntimacy = Bool(json, "isDispBirthdayIconByIntimacy");
    isDispHonninIconByIntimacy = Bool(json, "isDispHonninIconByIntimacy");
    isDispCampaignIconByIntimacy = Bool(json, "isDispCampaignIconByIntimacy");
    isDispGoldPassIcon = Bool(json, "isDispGoldPassIcon");
    getPlayerRankExp = Int(json, "getPlayerRankExp");
    getCardExp = Int(json, "getCardExp");
    getTotalCardExp = Int(json, "getTotalCardExp");
    getCoin = Int(json, "getCoin");
    cardTicketFactor = Int(json, "cardTicketFactor");
    coinTicketFactor = Int(json, "coinTicketFactor");
    heartFactor = Int(json, "heartFactor");
    // This factor is in ten-thousandths, unlike the one above: 12500 becomes 1.25.
    cardExpUpCampaignFactor = static_cast<float>(Int(json, "cardExpUpCampaignFactor")) / 10000.0f;
    isDispCoinGekokujoIcon = Bool(json, "isDispCoinGekokujoIcon");
    isGetRareNpcReward = Bool(json, "isGetRareNpcReward");

    // Written straight to the shared data, so it takes effect even if a later part of the result
    // fails.
    GameData::Instance().isDispReview = Bool(json, "isDispReview");

    for (const Json& e : Elements(Field(json, "playerRankList"))) {
      playerRankList.push_back({Int(e, "playerRank"), Int(e, "exp"), Int(e, "maxExp")});
    }
    for (const Json& e : Elements(Field(json, "oshimenEventList"))) {
      OshimenEvent ev;
      ev.oshimenEventType = Int(e, "oshimenEventType");
      ev.oshimenEventName = Text(e, "oshimenEventName");
      ev.oshimenGetEventPoint = Int(e, "oshimenGetEventPoint");
      // Read as 64 bits, while the points of a single match fit the int beside it.
      ev.oshimenTotalEventPoint = Long(e, "oshimenTotalEventPoint");
      ev.oshimenBeforeRanking = Int(e, "oshimenBeforeRanking");
      ev.oshimenAfterRanking = Int(e, "oshimenAfterRanking");
      ev.isDispGekokujoIcon = Bool(e, "isDispGekokujoIcon");
      ev.isDispIchioshiIcon = Bool(e, "isDispIchioshiIcon");
      ev.isDispGBTIcon = Bool(e, "isDispGBTIcon");
      ev.heartBoostIcon = Int(e, "heartBoostIcon");
      ev.cyalumeBonusIcon = Int(e, "cyalumeBonusIcon");
      oshimenEventList.push_back(std::move(ev));
    }
    // The basic event lies flat in the result and not in an array, so one reading adds at most one
    // entry to BasicEventList.
    if (Has(json, "basicEventType")) {
      BasicEvent ev;
      ev.basicEventType = Int(json, "basicEventType");
      ev.basicEventName = Text(json, "basicEventName");
      ev.basicGetEventPoint = Int(json, "basicGetEventPoint");
      ev.basicTotalEventPoint = Int(json, "basicTotalEventPoint");
      ev.basicBeforeRanking = Int(json, "basicBeforeRanking");
      ev.basicAfterRanking = Int(json, "basicAfterRanking");
      BasicEventList.push_back(std::move(ev));
    }

    isCompleteReward = Bool(json, "isCompleteReward");
    canReward = Bool(json, "canReward");
    justGetRewardCnt = Int(json, "justGetRewardCnt");
    for (const Json& e : Elements(Field(json, "rewardList"))) {
      rewardList.push_back({Int(e, "rewardType"), Int(e, "rewardId"), Int(e, "rewardCnt"),
                            Text(e, "rewardMessage")});
    }

    hayauchiCoinRate = Int(json, "hayauchiCoinRate");
    hayauchiCoin = Int(json, "hayauchiCoin");
    getLotteryCnt = Int(json, "getLotteryCnt");
    getLockboxType = Int(json, "getLockboxType");
    // Emptied before filling, so the keys of an earlier reading are not counted again.
    getLockboxkeyList.clear();
    for (const Json& e : Elements(Field(json, "getLockboxkeyList"))) {
      if (IsNone(e)) continue;
      getLockboxkeyList.push_back({Int(e, "keyType"), Int(e, "cnt")});
    }

    // The grand-prix block fails on its own.
    try {
      gpItemRemainMinutes = Int(json, "gpItemRemainMinutes");
      gpItemCnt = Int(json, "gpItemCnt");
      gpRensyoBonus = Int(json, "gpRensyoBonus");
      gpRensyoCnt = Int(json, "gpRensyoCnt");
      // Sent in hundredths: 250 becomes 2.5.
      totalGpTokkou = static_cast<float>(Int(json, "totalGpTokkou")) / 100.0f;
      for (const Json& e : Elements(Field(json, "gpClassUpList"))) {
        GpClassUp change;
        change.ParseJSON(e);
        gpClassUpList.push_back(std::move(change));
      }
    } catch (const std::exception& e) {
      Debug::LogWarning("match: the result's grand-prix block is read only in part: ", e.what());
    }

    beforeIntimacyLv = Int(json, "beforeIntimacyLv");
    afterIntimacyLv = Int(json, "afterIntimacyLv");
    getIntimacyExp = Int(json, "getIntimacyExp");
    getBonusIntimacyExp = Int(json, "getBonusIntimacyExp");
    for (const Json& e : Elements(Field(json, "intimacyLvUpRewardList"))) {
      intimacyLvUpRewardList.push_back({Int(e, "rewardType"), Text(e, "rewardMessage")});
    }

    GameData& data = GameData::Instance();
    // Without this key the member stays as it was, null in a new result, and GameData keeps its
    // earlier report.
    if (Has(json, "cardLevelUpInfoList")) {
      cardLevelUpInfoList = ReadLevelUps(json, "cardLevelUpInfoList");
      // Both pointers share one list, so a change made through either shows in the other. The
      // reward report below stays in this result only.
      data._cardLevelUpInfoList = cardLevelUpInfoList;
    }
    if (Has(json, "rewardCardLevelUpInfoList")) {
      rewardCardLevelUpInfoList = ReadLevelUps(json, "rewardCardLevelUpInfoList");
    }
    if (Has(json, "userData")) {
      // Gets the whole result, not the "userData" part, and so does the userInfo call below.
      data.ParseUserData(json);
    }
    if (Has(json, "userInfo")) {
      // Made only when there is none yet; otherwise the existing object is updated, and whoever
      // holds a pointer to it sees the new values.
      if (!data._userInfo) data._userInfo = std::make_shared<::userInfo>();
      data._userInfo->ParseJSON(json);
    }
  } catch (const std::exception& e) {
    Debug::LogWarning("match: the result is read only in part: ", e.what());
    // What was read stays.
  }
  return true;
}

int GameResult::SeatOfPlace(int place) const {
  if (place < 1 || place > 4) return -1;
  const int seat = seatIndexes[static_cast<std::size_t>(place - 1)];
  return seat >= 0 && seat < 4 ? seat : -1;
}

// Goes through SeatOfPlace, so invalid seat values never match. If a seat is listed twice, the
// better place wins: with seatIndexes {2, 0, 2, 1}, seat 2 gives 1 and seat 3 gives 0. In a result
// not yet read all four entries are 0, so seat 0 gives 1 and the others 0.
int GameResult::PlaceOfSeat(int seat) const {
  if (seat < 0 || seat >= 4) return 0;
  for (int place = 1; place <= 4; ++place) {
    if (SeatOfPlace(place) == seat) return place;
  }
  return 0;
}

}  // namespace mallowfen::daifugo

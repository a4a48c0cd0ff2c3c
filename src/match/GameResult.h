#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/JSONObject.h"

class cardLevelUpInfoList;

namespace mallowfen::daifugo {

// The end-of-match result: finishing order, coins and experience with their
// factors, event points, rewards, lock-box keys, grand-prix class changes,
// intimacy with the favourite member and card level-ups. Read from the
// online result or from the endSingleGame reply; reading it also refreshes
// GameData::isDispReview, GameData's card level-ups and the player's
// userData and userInfo.
class GameResult {
 public:
  struct rank {
    int playerRank = 0;
    int exp = 0;
    int maxExp = 0;
  };
  struct OshimenEvent {
    int oshimenEventType = 0;
    std::optional<std::string> oshimenEventName;
    int oshimenGetEventPoint = 0;
    std::int64_t oshimenTotalEventPoint = 0;
    int oshimenBeforeRanking = 0;
    int oshimenAfterRanking = 0;
    bool isDispGekokujoIcon = false;
    bool isDispIchioshiIcon = false;
    bool isDispGBTIcon = false;
    int heartBoostIcon = 0;
    int cyalumeBonusIcon = 0;
  };
  struct BasicEvent {
    int basicEventType = 0;
    std::optional<std::string> basicEventName;
    int basicGetEventPoint = 0;
    int basicTotalEventPoint = 0;
    int basicBeforeRanking = 0;
    int basicAfterRanking = 0;
  };
  struct Reward {
    int rewardType = 0;
    int rewardId = 0;
    int rewardCnt = 0;
    std::optional<std::string> rewardMessage;
  };
  struct GetLockboxkey {
    int keyType = 0;
    int cnt = 0;
  };
  struct IntimacyLvUpReward {
    int rewardType = 0;
    std::optional<std::string> rewardMessage;
  };
  // A grand-prix class change.
  class GpClassUp {
   public:
    // Grades, 1 the highest.
    enum class GP_CLASS : int { NONE = 0, S = 1, A = 2, B = 3, C = 4, D = 5, E = 6, F = 7 };
    struct GpReward {
      int rewardType = 0;
      int rewardId = 0;
      int rewardCnt = 0;
    };

    GP_CLASS classType = GP_CLASS::NONE;
    int breforeExp = 0;
    int afterExp = 0;
    int maxExp = 0;
    std::vector<GpReward> rewardList;

    // Fills this change; a missing "rewardList" ends the reading. Gives false.
    bool ParseJSON(const JSONObjectPtr& json);
  };

  GameResult();

  std::array<int, 4> seatIndexes{};  // the seat that finished 1st .. 4th
  std::array<int, 4> friendState{};
  std::array<int, 4> gameIconFlg{};
  int timeBonusFactor = 0;
  int honninBonusFactor = 0;
  float playerRankBonusFactor = 0;
  bool isGetFriendBonusCoin = false;
  int goldenTimeBonusFactor = 0;
  bool isDispHeartIconByGetItem = false;
  bool isDispBirthdayIconByIntimacy = false;
  bool isDispHonninIconByIntimacy = false;
  bool isDispCampaignIconByIntimacy = false;
  bool isDispGoldPassIcon = false;
  int getPlayerRankExp = 0;
  int getCardExp = 0;
  int getTotalCardExp = 0;
  int getCoin = 0;
  int cardTicketFactor = 0;
  int coinTicketFactor = 0;
  int heartFactor = 0;
  int getItemHeartFactor = 0;
  float cardExpUpCampaignFactor = 0;
  bool isDispCoinGekokujoIcon = false;
  bool isGetRareNpcReward = false;
  std::vector<rank> playerRankList;
  std::vector<OshimenEvent> oshimenEventList;
  std::vector<BasicEvent> BasicEventList;
  bool isCompleteReward = false;
  bool canReward = false;
  int justGetRewardCnt = 0;
  std::vector<Reward> rewardList;
  int hayauchiCoinRate = 0;
  int hayauchiCoin = 0;
  int getLotteryCnt = 0;
  int getLockboxType = 0;
  std::vector<GetLockboxkey> getLockboxkeyList;
  int gpItemRemainMinutes = 0;
  int gpItemCnt = 0;
  int gpRensyoBonus = 0;
  int gpRensyoCnt = 0;
  float totalGpTokkou = 0;
  std::vector<GpClassUp> gpClassUpList;
  int beforeIntimacyLv = 0;
  int afterIntimacyLv = 0;
  int getIntimacyExp = 0;
  int getBonusIntimacyExp = 0;
  std::vector<IntimacyLvUpReward> intimacyLvUpRewardList;
  std::shared_ptr<::cardLevelUpInfoList> cardLevelUpInfoList;
  std::shared_ptr<::cardLevelUpInfoList> rewardCardLevelUpInfoList;

  // Reads the result; a reading that fails part-way keeps what was read.
  // Always true.
  bool ParseJson(const JSONObjectPtr& jsonobj);
  bool ParseJson(const JSONObject& jsonobj);

  // The seat that finished at place (1..4); -1 for a place outside 1..4 or a
  // seat value outside 0..3, so a bad result never indexes a seat.
  int SeatOfPlace(int place) const;
  // The place (1..4) of a seat by seatIndexes; 0 when the seat is not listed.
  int PlaceOfSeat(int seat) const;
};

}  // namespace mallowfen::daifugo

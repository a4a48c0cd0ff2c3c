#pragma once

#include <memory>
#include <string>

#include "foundation/RecordJson.h"

// Named here only; a unit that reads them includes their record headers.
class Intimacy;
class userIdolCard;
class InviteFriend;

class MstBannerList;

// The player's own profile and counters as the server last reported them.
// Every "userData" object of a reply replaces the whole profile; a key that
// is missing resets its field.
class userData {
 public:
  static constexpr const char* DEFAULT_PLAYER_NAME = "PLAYER";
  static constexpr int LANGUAGE_TYPE_JAPANESE = 0;
  static constexpr int USERID_LENGTH = 9;
  static constexpr int MIN_PASSWORD_LENGTH = 8;
  static constexpr int MAX_PASSWORD_LENGTH = 16;
  static constexpr int MIN_PLAYERNAME_LENGTH = 2;
  static constexpr int MAX_PLAYERNAME_LENGTH = 10;
  static constexpr int MIN_MAILADDRESS_LENGTH = 5;
  static constexpr int MAX_MAILADDRESS_LENGTH = 200;
  static constexpr int MIN_SECRET_ANSWER_LENGTH = 1;
  static constexpr int MAX_SECRET_ANSWER_LENGTH = 15;
  static constexpr int MIN_MAIL_TITLE_LENGTH = 1;
  static constexpr int MAX_MAIL_TITLE_LENGTH = 15;
  static constexpr int MIN_MAIL_BODY_LENGTH = 1;
  static constexpr int MAX_MAIL_BODY_LENGTH = 100;
  static constexpr int MAX_HEART_CNT = 5;
  static constexpr int MAX_HEART_PLUSCNT = 99;
  static constexpr int MAX_COIN_CNT = 999999999;
  static constexpr int MAX_ITEM_CNT = 9999;

  enum USER_TYPE { userAccount = 1, idolAccount = 2, geininAccount = 3 };

  // The favourite member's latest message.
  class oshiIdolMessage {
   public:
    int messageId = 0;
    std::string message;
    std::string postDt;
    int goodCnt = 0;
    bool ParseJSON(const recordjson::Json& json);
  };

  bool isInited = false;
  std::string playerName;
  std::string mailAddress;
  // Transfer password as the server reports it: shown on the account screens
  // only, never stored or logged.
  std::string password;
  int playerRank = 0;
  int playerExp = 0;
  int maxPlayerExp = 0;
  int heart = 0;
  int heartItemCnt = 0;
  int coin = 0;
  int paidCoin = 0;
  int kiramekiPt = 0;
  int diamondPieceCnt = 0;
  int fugoTicket = 0;
  int daifugoTicket = 0;
  int iconId = 0;
  int syogoId = 0;
  int syogoCnt = 0;
  int memberId = 0;  // favourite member, 0 = none
  int multiFugoType = 0;
  int singleFugoType = 0;
  int maxFriendCnt = 0;
  int userType = 0;
  int ageType = 0;
  int totalPurchase = 0;
  int maxTotalPurchase = 0;
  int eventPushMemRanking = 0;
  bool needLogin = false;       // only ever set here; the login reply clears it
  bool needDispNotice = false;  // only ever set here; the home screen clears it
  bool needDispEventNotice = false;
  bool needDispWeeklyMission = false;
  bool needDispPictureMatching = false;
  bool needDispMinChalle = false;
  bool needDispLottery = false;
  int needDispLockbox = 0;
  bool needDispGp = false;
  bool needDispHighLow = false;
  bool needDispIdol13thGen = false;
  bool canRegisterAccount = false;
  bool canRegisterLineAccount = false;
  bool canRegisterAppleAccount = false;
  std::string siwaUserId;
  int lastNoticeId = 0;
  bool isEndTutorialGacha = false;
  int remainSecH = 0;
  int remainSecW = 0;
  int remainSecR = 0;
  int remainSecB1 = 0;
  int remainSecB2 = 0;
  int remainSecGT = 0;
  int remainSecGTItem = 0;
  int remainSecGpItem = 0;
  int remainSecRSS1 = 0;
  int remainSecRSS2 = 0;
  int cardDeckId = 0;  // 1-based index into the card decks
  int gpCardDeckId = 0;
  int stampDeckId = 0;
  int cyalumeDeckId = 0;
  int maxPresentBoxCnt = 0;
  std::shared_ptr<userIdolCard> oshiCard;
  int adType = 0;
  bool isBonusTime = false;
  std::shared_ptr<Intimacy> intimacy;
  bool isCanReviewIdolMsg = false;
  std::shared_ptr<Intimacy> intimacyHome;
  std::shared_ptr<userIdolCard> oshiIdolCardHome;
  std::shared_ptr<MstBannerList> mstBannerList;
  bool isDispSyogoDialog = false;
  bool updated = false;
  bool updateGBT = false;
  bool updateFriend = false;
  bool updateGP = false;
  bool enableMaxDiaMsg = false;
  int remainOpenCnt = 0;
  bool isAutoHeratRecover = false;
  std::shared_ptr<oshiIdolMessage> idolMessage;
  std::string inviteFriendMsg;
  std::shared_ptr<InviteFriend> inviteFriend;

  userData() = default;
  explicit userData(const recordjson::Json& json) { ParseJSON(json); }

  // Reads the reply's "userData" object (the argument is the whole reply).
  bool ParseJSON(const recordjson::Json& json);
  bool IsIdolAccount() const { return userType == idolAccount; }
};

/*
 * Reads the player's profile from a server reply into one long-lived object. Plain fields are
 * overwritten on each read, while a few members follow rules of their own: some flags are only
 * raised, and some nested objects survive a reply that omits them. The update flags are raised at
 * the very end, so they signal a profile that was read to the end.
 */
#include "data/model/userData.h"

#include <exception>

#include "data/master/MstBanner.h"
#include "data/model/Intimacy.h"
#include "data/model/userIdolCard.h"
#include "foundation/Debug.h"

using namespace recordjson;

bool userData::oshiIdolMessage::ParseJSON(const Json& json) {
  if (!json) return false;
  messageId = Int(json, "messageId");
  message = Str(json, "message");
  postDt = Str(json, "postDt");
  goodCnt = Int(json, "goodCnt");
  return true;
}

bool userData::ParseJSON(const Json& json) {
  // The argument is the whole reply, and false here means that it carries no profile; the object
  // is left as it was.
  if (!json || !Has(json, "userData")) return false;
  const Json o = Field(json, "userData");
  // A "userData" key with no value counts as success but changes nothing, so isInited and the
  // update flags keep their state.
  if (IsNone(o)) return true;

  try {
    playerName = Str(o, "playerName");
    mailAddress = Str(o, "mailAddress");
    password = Str(o, "password");
    playerRank = Int(o, "playerRank");
    playerExp = Int(o, "playerExp");
    maxPlayerExp = Int(o, "maxPlayerExp");
    heart = Int(o, "heart");
    heartItemCnt = Int(o, "heartItemCnt");
    coin = Int(o, "coin");
    paidCoin = Int(o, "paidCoin");
    kiramekiPt = Int(o, "kiramekiPt");
    diamondPieceCnt = Int(o, "diamondPieceCnt");
    fugoTicket = Int(o, "fugoTicket");
    daifugoTicket = Int(o, "daifugoTicket");
    iconId = Int(o, "iconId");
    syogoId = Int(o, "syogoId");
    syogoCnt = Int(o, "syogoCnt");
    memberId = Int(o, "memberId");
    multiFugoType = Int(o, "multiFugoType");
    singleFugoType = Int(o, "singleFugoType");
    maxFriendCnt = Int(o, "maxFriendCnt");
    userType = Int(o, "userType");
    ageType = Int(o, "ageType");
    totalPurchase = Int(o, "totalPurchase");
    maxTotalPurchase = Int(o, "maxTotalPurchase");
    eventPushMemRanking = Int(o, "eventPushMemRanking");
    // These two are only ever raised here; their screens lower them.
    if (Bool(o, "needLogin")) needLogin = true;
    if (Bool(o, "needDispNotice")) needDispNotice = true;
    needDispPictureMatching = Bool(o, "needDispPictureMatching");
    needDispMinChalle = Bool(o, "needDispMinChalle");
    needDispLottery = Bool(o, "needDispLottery");
    needDispLockbox = Int(o, "needDispLockbox");
    needDispGp = Bool(o, "needDispGp");
    needDispHighLow = Bool(o, "needDispHighLow");
    needDispIdol13thGen = Bool(o, "needDispIdol17thGen");
    canRegisterAccount = Bool(o, "canRegisterAccount");
    canRegisterLineAccount = Bool(o, "canRegisterLineAccount");
    canRegisterAppleAccount = Bool(o, "canRegisterAppleAccount");
    siwaUserId = Str(o, "siwaUserId");
    lastNoticeId = Int(o, "lastNoticeId");
    isEndTutorialGacha = Bool(o, "isEndTutorialGacha");
    remainSecH = Int(o, "remainSecH");
    remainSecW = Int(o, "remainSecW");
    remainSecR = Int(o, "remainSecR");
    remainSecB1 = Int(o, "remainSecB1");
    remainSecB2 = Int(o, "remainSecB2");
    remainSecGT = Int(o, "remainSecGT");
    remainSecGpItem = Int(o, "remainSecGpItem");
    remainSecGTItem = Int(o, "remainSecGTItem");
    remainSecRSS1 = Int(o, "remainSecRSS1");
    remainSecRSS2 = Int(o, "remainSecRSS2");
    // Derived from the line above, so the order matters: 3600 seconds left gives true, 0 gives
    // false.
    isAutoHeratRecover = remainSecRSS2 > 0;
    cardDeckId = Int(o, "cardDeckId");
    gpCardDeckId = Int(o, "gpCardDeckId");
    stampDeckId = Int(o, "stampDeckId");
    cyalumeDeckId = Int(o, "cyalumeDeckId");
    // A reply without this key sets 100, not the 0 the field starts with.
    maxPresentBoxCnt = Int(o, "maxPresentBoxCnt", 100);
    // The card is replaced only when the reply has one; otherwise the earlier card stays. Filling
    // a new object and then swapping the pointer leaves the old card unchanged for code that still
    // holds it.
    if (Json card = Value(o, "oshiIdolCard")) {
      auto fresh = std::make_shared<userIdolCard>();
      fresh->ParseJSON(card);
      oshiCard = fresh;
    }
    adType = Int(o, "adType");
    isBonusTime = Bool(o, "isBonusTime");
    // Cleared first, so a reply without the object leaves null, unlike oshiCard above. Readers
    // must check for null; the same goes for idolMessage below.
    intimacy = nullptr;
    if (Json v = Value(o, "intimacy")) {
      intimacy = std::make_shared<Intimacy>();
      intimacy->ParseJSON(v);
    }
    idolMessage = nullptr;
    if (Json v = Value(o, "oshiIdolMessage")) {
      idolMessage = std::make_shared<oshiIdolMessage>();
      idolMessage->ParseJSON(v);
    }
    // The two home objects are created in any case, so after a full read they are non-null and
    // hold default values when the reply lacks them.
    oshiIdolCardHome = std::make_shared<userIdolCard>();
    if (Json v = Value(o, "oshiIdolCardHome")) oshiIdolCardHome->ParseJSON(v);
    intimacyHome = std::make_shared<Intimacy>();
    if (Json v = Value(o, "intimacyHome")) intimacyHome->ParseJSON(v);
    isCanReviewIdolMsg = Bool(o, "isCanReviewIdolMsg");
    // The banner list changes only when the key is present; a reply without it keeps the earlier
    // banners.
    if (Has(o, "mstBannerList")) {
      auto banners = std::make_shared<MstBannerList>();
      banners->ParseJSON(Field(o, "mstBannerList"));
      mstBannerList = banners;
    }
  } catch (const std::exception& e) {
    // Fields assigned before the exception keep their new values, but the flags below are not
    // raised. The log gets the exception text, not the profile's contents.
    Debug::LogWarning("data: userData::ParseJSON cannot read its text: ", e.what());
    return false;
  }

  isInited = true;
  // These flags are set together and never lowered here, so whoever consumes one has to reset it
  // to notice the next reply.
  updated = true;
  updateGBT = true;
  updateFriend = true;
  updateGP = true;
  return true;
}

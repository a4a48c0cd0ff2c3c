/*
 * Turns the JSON of event replies into records that other code reads directly. Flat records are
 * copied field by field after a null check. lockBoxInfo, lotteryInfo, minChalleInfo and
 * idol13thGen also build nested objects when the matching key is present, and do so inside a try
 * block that turns a standard exception into a warning and a false result. Parsing works in place,
 * so a second parse without a nested key keeps the nested object of the first. The lookups search
 * a list for one id.
 */
#include "data/model/EventRecords.h"

#include <exception>

#include "data/model/top100.h"
#include "foundation/Debug.h"
#include "foundation/JSonBasedListImpl.h"

// The header declares these instantiations extern, so the code of each list is produced here. A
// list type added there in the same way needs its own line here.
template class mallowfen::JSonBasedList<lockBoxKey>;
template class mallowfen::JSonBasedList<tryUseKeyCnt>;
template class mallowfen::JSonBasedList<LockboxReward>;
template class mallowfen::JSonBasedList<lottery>;
template class mallowfen::JSonBasedList<pictureCard>;
template class mallowfen::JSonBasedList<idol13th>;

using namespace recordjson;

bool gpInfo::ParseJSON(const Json& json) {
  // A null pointer leaves the record as it was. Past this check all fields are assigned again, so
  // nothing from an earlier reply survives.
  if (!json) return false;
  title = Str(json, "title");
  openDt = Str(json, "openDt");
  ownRanking = Int(json, "ownRanking");
  totalGpPoint = Int(json, "totalGpPoint");
  noticeId = Int(json, "noticeId");
  gpTokkoCardName = Str(json, "gpTokkoCardName");
  classType = Int(json, "classType");
  cheeringMsg = Str(json, "cheeringMsg");
  gpDecItemCnt = Int(json, "gpDecItemCnt");
  canUseGpDecItem = Bool(json, "canUseGpDecItem");
  classPt = Int(json, "classPt");
  nextClassPt = Int(json, "nextClassPt");
  endGpEventRemainSec = Int(json, "endGpEventRemainSec");
  return true;
}

bool highLowInfo::ParseJSON(const Json& json) {
  if (!json) return false;
  openDt = Str(json, "openDt");
  noticeId = Int(json, "noticeId");
  chipCnt = Int(json, "chipCnt");
  consecutiveWinCnt = Int(json, "consecutiveWinCnt");
  payBackCnt = Int(json, "payBackCnt");
  return true;
}

bool lockBoxKey::ParseJSON(const Json& json) {
  if (!json) return false;
  keyType = Int(json, "keyType");
  cnt = Int(json, "cnt");
  return true;
}

// The id of this list is the keyType: FindById(2) gives the record whose keyType is 2, or null.
std::shared_ptr<lockBoxKey> lockBoxKeyList::FindById(int type) const {
  return FindFirst(*this, [&](const lockBoxKey& r) { return r.keyType == type; });
}

namespace {

// Reduces an array of objects to their cnt values, in array order. A missing key gives an empty
// vector, not a null pointer.
std::shared_ptr<std::vector<int>> KeyCounts(const Json& json, const std::string& key) {
  auto counts = std::make_shared<std::vector<int>>();
  // A null element adds 0 instead of being skipped, which keeps positions aligned with the reply:
  // cnt 1, a null element and cnt 5 give 1, 0, 5.
  if (Has(json, key))
    for (const Json& element : Elements(Field(json, key)))
      counts->push_back(element ? Int(element, "cnt") : 0);
  return counts;
}

}  // namespace

bool tryUseKeyCnt::ParseJSON(const Json& json) {
  if (!json) return false;
  lockboxType = Int(json, "lockboxType");
  // Both vectors are made anew on each parse, so one handed out earlier is not changed by a later
  // reply.
  silverKeyCntList = KeyCounts(json, "silverKeyCntList");
  goldKeyCntList = KeyCounts(json, "goldKeyCntList");
  return true;
}

// Searches by lockboxType, the same kind of value that lockBoxInfo holds in its own lockboxType.
std::shared_ptr<tryUseKeyCnt> tryUseKeyCntList::FindById(int type) const {
  return FindFirst(*this, [&](const tryUseKeyCnt& r) { return r.lockboxType == type; });
}

bool lockBoxInfo::ParseJSON(const Json& json) {
  if (!json) return false;
  // Fields are assigned one by one, so an exception halfway leaves the earlier ones new and the
  // later ones old; after a false result the record is a mixture.
  try {
    remainOpenSec = Int(json, "remainOpenSec");
    openDt = Str(json, "openDt");
    lockboxType = Int(json, "lockboxType");
    noticeId = Int(json, "noticeId");
    getHoldEntryTicket = Int(json, "getHoldEntryTicket");
    openBoxCnt = Int(json, "openBoxCnt");
    canExchangeKey = Bool(json, "canExchangeKey");
    presentCampainUrl = Str(json, "presentCampainUrl");
    if (Has(json, "keyList")) {
      // A new list replaces the old one instead of being refilled, so a holder of the former
      // pointer keeps its data.
      keyList = std::make_shared<lockBoxKeyList>();
      keyList->ParseJSON(Field(json, "keyList"));
    }
    if (Has(json, "tryUseKeyCntList")) {
      // Inside this class the plain name means the member, which hides the list type; the class
      // keyword selects the type.
      tryUseKeyCntList = std::make_shared<class tryUseKeyCntList>();
      tryUseKeyCntList->ParseJSON(Field(json, "tryUseKeyCntList"));
    }
  } catch (const std::exception& e) {
    Debug::LogWarning("data: lockBoxInfo::ParseJSON cannot read its text: ", e.what());
    return false;
  }
  return true;
}

bool LockboxReward::ParseJSON(const Json& json) {
  if (!json) return false;
  rewardType = Int(json, "rewardType");
  rewardId = Int(json, "rewardId");
  rewardCnt = Int(json, "rewardCnt");
  // Keeps a missing text apart from an empty one, which the plain string in MatchingReward cannot
  // do.
  discription = StrOrNull(json, "discription");
  return true;
}

bool lottery::ParseJSON(const Json& json) {
  if (!json) return false;
  lotteryId = Int(json, "lotteryId");
  isWin = Bool(json, "isWin");
  return true;
}

std::shared_ptr<lottery> lotteryList::FindById(int id) const {
  return FindFirst(*this, [&](const lottery& r) { return r.lotteryId == id; });
}

bool lotteryInfo::ParseJSON(const Json& json) {
  if (!json) return false;
  try {
    openDt = Str(json, "openDt");
    remainDayCnt = Int(json, "remainDayCnt");
    holdLotteryCnt = Int(json, "holdLotteryCnt");
    maxLotteryCnt = Int(json, "maxLotteryCnt");
    isTallying = Bool(json, "isTallying");
    noticeId = Int(json, "noticeId");
    isWinEffect = Bool(json, "isWinEffect");
    if (Has(json, "lotteryList")) {
      // Same naming rule as for tryUseKeyCntList: the class keyword is needed because the member
      // hides the type.
      lotteryList = std::make_shared<class lotteryList>();
      lotteryList->ParseJSON(Field(json, "lotteryList"));
    }
  } catch (const std::exception& e) {
    Debug::LogWarning("data: lotteryInfo::ParseJSON cannot read its text: ", e.what());
    return false;
  }
  return true;
}

bool minChalleInfo::ParseJSON(const Json& json) {
  if (!json) return false;
  try {
    title = Str(json, "title");
    openDt = Str(json, "openDt");
    totalCntTitle = Str(json, "totalCntTitle");
    totalCnt = Int(json, "totalCnt");
    ownTotalCnt = Int(json, "ownTotalCnt");
    noticeId = Int(json, "noticeId");
    endMessage = Str(json, "endMessage");
    if (Has(json, "ranking")) {
      Json o = Field(json, "ranking");
      // The Ranking is created once the key is present, even if its value comes back null;
      // pointType is then 0. A non-null ranking therefore does not prove that the reply had
      // ranking data.
      ranking = std::make_shared<Ranking>();
      ranking->pointType = o ? Int(o, "pointType") : 0;
      ranking->top100List = std::make_shared<class top100List>();
      // The list takes the array under its own name "top100List".
      ranking->top100List->ParseJSON(o);
    }
  } catch (const std::exception& e) {
    Debug::LogWarning("data: minChalleInfo::ParseJSON cannot read its text: ", e.what());
    return false;
  }
  return true;
}

bool pictureCard::ParseJSON(const Json& json) {
  if (!json) return false;
  rewardType = Int(json, "rewardType");
  rewardId = Int(json, "rewardId");
  rewardCnt = Int(json, "rewardCnt");
  dispType = Int(json, "dispType");
  return true;
}

bool MatchingReward::ParseJSON(const Json& json) {
  if (!json) return false;
  rewardType = Int(json, "rewardType");
  rewardId = Int(json, "rewardId");
  rewardCnt = Int(json, "rewardCnt");
  discription = Str(json, "discription");
  return true;
}

bool idol13th::ParseJSON(const Json& json) {
  if (!json) return false;
  memberId = Int(json, "memberId");
  // Read as 64 bits to match the field; Int would narrow large point totals.
  point = Long(json, "point");
  return true;
}

std::shared_ptr<idol13th> Idol13thList::FindById(int id) const {
  return FindFirst(*this, [&](const idol13th& r) { return r.memberId == id; });
}

bool idol13thGen::ParseJSON(const Json& json) {
  if (!json) return false;
  try {
    title = Str(json, "title");
    openDt = Str(json, "openDt");
    totalCntTitle = Str(json, "totalCntTitle");
    // The two totals are 64-bit here, while minChalleInfo reads its counterparts as int.
    totalCnt = Long(json, "totalCnt");
    ownTotalCnt = Long(json, "ownTotalCnt");
    noticeId = Int(json, "noticeId");
    endMessage = Str(json, "endMessage");
    if (Has(json, "ranking")) {
      Json o = Field(json, "ranking");
      ranking = std::make_shared<Ranking>();
      // The value can be null although the key is present; rankingTitle and pointType then keep
      // the defaults of the new object.
      if (o) {
        ranking->rankingTitle = Str(o, "rankingTitle");
        ranking->pointType = Int(o, "pointType");
      }
      ranking->idol13ThList = std::make_shared<Idol13thList>();
      // The reply key says 17 where the member says 13, so searching for one name does not find
      // the other. This list receives the array itself, whereas top100List receives the object
      // around it.
      if (Has(o, "idol17thList")) ranking->idol13ThList->ParseJSON(Field(o, "idol17thList"));
    }
  } catch (const std::exception& e) {
    Debug::LogWarning("data: idol13thGen::ParseJSON cannot read its text: ", e.what());
    return false;
  }
  return true;
}

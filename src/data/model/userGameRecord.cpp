/*
 * Reads play statistics and match history from JSON. The averages arrive as texts and are cut to
 * their whole part, and the numbered past-place keys are gathered into one vector. Statistics
 * records are then looked up by their record type.
 */
#include "data/model/userGameRecord.h"
#include "foundation/JSonBasedListImpl.h"

template class mallowfen::JSonBasedList<userGameRecord>;
template class mallowfen::JSonBasedList<userGameRecordHistory>;

using namespace recordjson;

namespace {

// "33.3" is shown as "33".
std::string WholePart(const std::string& text) {
  // Cuts without rounding, so "33.9" also becomes "33". A text without a dot comes back whole,
  // because find then returns npos and substr takes everything.
  return text.substr(0, text.find('.'));
}

}  // namespace

bool userGameRecord::ParseJSON(const Json& json) {
  if (!json) return false;
  recordType = Int(json, "recordType");
  playCnt = Int(json, "playCnt");
  ave1st = WholePart(Str(json, "ave1st"));
  ave2nd = WholePart(Str(json, "ave2nd"));
  ave3rd = WholePart(Str(json, "ave3rd"));
  ave4th = WholePart(Str(json, "ave4th"));
  aveRank = WholePart(Str(json, "aveRank"));
  useHeartCnt = Int(json, "useHeartCnt");
  narisumashiFugoCnt = Int(json, "narisumashiFugoCnt");
  narisumashiDaifugoCnt = Int(json, "narisumashiDaifugoCnt");
  suitShibariCnt = Int(json, "suitShibariCnt");
  numberShibariCnt = Int(json, "numberShibariCnt");
  gekiShibariCnt = Int(json, "gekiShibariCnt");
  kaidanCnt = Int(json, "kaidanCnt");
  hachigiriCnt = Int(json, "hachigiriCnt");
  kakumeiCnt = Int(json, "kakumeiCnt");
  kakumeiGaeshiCnt = Int(json, "kakumeiGaeshiCnt");
  hansokuAgariCnt = Int(json, "hansokuAgariCnt");
  spade3Cnt = Int(json, "spade3Cnt");
  gekokujyoCnt = Int(json, "gekokujyoCnt");
  maxStraightRank1Cnt = Int(json, "maxStraightRank1Cnt");
  // Without this, reading the same record twice would leave twenty places instead of ten.
  pastRankList.clear();
  // The key numbers start at 1 while the vector starts at 0, so key number 1 lands at index 0 and
  // number 10 at index 9. Each number adds an entry whether or not its key is present, which keeps
  // the later places at their index.
  for (int i = 1; i <= pastRankCnt; ++i)
    pastRankList.push_back(Int(json, Numbered("pastPlayRank{0}", i)));
  return true;
}

// The id here is the recordType field, not a position in the list.
std::shared_ptr<userGameRecord> userGameRecordList::FindById(int type) const {
  return FindFirst(*this, [&](const userGameRecord& r) { return r.recordType == type; });
}

bool userGameRecordHistory::ParseJSON(const Json& json) {
  if (!json) return false;
  elapsedDt = Str(json, "elapsedDt");
  fugoType = Int(json, "fugoType");
  heartCnt = Int(json, "heartCnt");
  spoofingType = Int(json, "spoofingType");
  coinUpTicketId = Int(json, "coinUpTicketId");
  cardExpUpTicketId = Int(json, "cardExpUpTicketId");
  return true;
}

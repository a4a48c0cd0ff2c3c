/*
 * Builds the request that reports a finished match and turns the reply into a GameResult. Create
 * writes the transaction id and retry flag, then the counts and lists of the caller's param. Parse
 * hands the whole reply object to GameResult::ParseJson once the base class has accepted it.
 */
#include "api/protocol/endSingleGame.h"

#include "match/GameResult.h"

namespace mallowfen::protocol {

endSingleGame::endSingleGame() : Protocol("endSingleGame") {}

endSingleGame::~endSingleGame() = default;

bool endSingleGame::Parse(const JSONObjectPtr& jsonobj) {
  // Cleared before the base parse, so a reused object whose next reply fails does not keep the
  // result of the match before.
  gameResult.reset();
  if (!Protocol::Parse(jsonobj)) return false;
  // Filled as a local object and published only when ParseJson returns true, so a half-read result
  // never reaches gameResult.
  auto parsed = std::make_shared<GameResult>();
  try {
    if (parsed->ParseJson(jsonobj)) gameResult = std::move(parsed);
  } catch (...) {
    // Left null: a result that cannot be read is not shown.
  }
  return true;
}

bool endSingleGame::Create(int64_t gameTransactionId, bool isRetry,
                           const EndSingleGameParam* param) {
  // The common part's result is not looked at: the result keys always go out.
  Protocol::Create();
  // The base Create can leave joRequest null, and the keys below need an object to go into.
  if (!joRequest) joRequest = JSONObject::Create(JSONObject::Type::OBJECT);
  AddOwnKeys([&](JSONObject& r) {
    r.AddField("gameTransactionId", gameTransactionId);
    r.AddField("isRetry", isRetry);
    // A null param is allowed: of the match data, just the id and the retry flag are sent.
    if (!param) return;
    // An empty ranking list goes out as JSON null, not as []; an empty cyalume list further down
    // does go out as [].
    if (param->seatRankingList.empty()) {
      r.AddField("seatRankingList", JSONObject::Create(JSONObject::Type::NULL_));
    } else {
      auto seats = JSONObject::Create(JSONObject::Type::ARRAY);
      for (const auto& seat : param->seatRankingList) {
        auto o = JSONObject::Create(JSONObject::Type::OBJECT);
        o->AddField("ranking", seat.ranking);
        o->AddField("isHansokuAgari", seat.isHansokuAgari);
        seats->Add(o);
      }
      r.AddField("seatRankingList", seats);
    }
    r.AddField("suitShibariCnt", param->suitShibariCnt);
    r.AddField("numberShibariCnt", param->numberShibariCnt);
    r.AddField("gekiShibariCnt", param->gekiShibariCnt);
    r.AddField("kaidanCnt", param->kaidanCnt);
    r.AddField("hachigiriCnt", param->hachigiriCnt);
    r.AddField("kakumeiCnt", param->kakumeiCnt);
    r.AddField("kakumeiGaeshiCnt", param->kakumeiGaeshiCnt);
    r.AddField("spade3Cnt", param->spade3Cnt);
    auto cyalumes = JSONObject::Create(JSONObject::Type::ARRAY);
    for (const auto& c : param->ConsumeCyalumeList) {
      auto o = JSONObject::Create(JSONObject::Type::OBJECT);
      o->AddField("cyalumeId", c.cyalumeId);
      o->AddField("cnt", c.cnt);
      cyalumes->Add(o);
    }
    r.AddField("consumeCyalumeList", cyalumes);
  });
  return true;
}

}  // namespace mallowfen::protocol

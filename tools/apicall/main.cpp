// apicall: sends one API command through the game's own Client facade and
// prints what came back. A developer tool for operators and tests.
//
//   apicall --operator FILE --data-dir DIR [--login] COMMAND [JSON]
//   apicall list | --help       the commands and their argument keys
//
// COMMAND is a facade method ("BeginSingleGame") or its API name
// ("beginSingleGame"); the JSON object gives the method's arguments by name
// (missing ones are 0, false or ""; an unknown key or text that is not one
// JSON object is a usage error). A command that needs a login logs in first
// when the data folder holds an account, as the game does at start. With
// --login the device first gets a device key and a user when the data folder
// holds no account, then logs in and downloads the master-data groups the
// server names.
//
// Prints one line, {"result":"SUCCESS","resultCode":0,"reply":{...}} (the
// reply as the client parsed it, in UTF-8; "NOT_SENT" lines add a "reason",
// and so do "WWW_FAILED" lines: whether the server could be reached at all),
// and exits 0 only for SUCCESS, 1 for any other result, 2 for a usage error.
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "api/Client.h"
#include "api/Protocol.h"
#include "api/Reply.h"
#include "api/protocol/login.h"
#include "data/ConstDefine.h"
#include "data/CoreServices.h"
#include "data/GameData.h"
#include "data/master/MasterData.h"
#include "data/model/androidPurchase.h"
#include "data/model/userIdolCard.h"
#include "data/model/userStampDeck.h"
#include "engine/scene/App.h"
#include "engine/scene/FrameDriver.h"
#include "engine/scene/MainThread.h"
#include "engine/scene/SceneManager.h"
#include "foundation/JSONObject.h"
#include "foundation/RijndaelCrypt.h"
#include "foundation/Utility.h"
#include "platform/Credentials.h"
#include "platform/Http.h"
#include "platform/OperatorConfig.h"
#include "platform/Paths.h"
#include "platform/Settings.h"

namespace {

using mallowfen::JSONObject;
using mallowfen::JSONObjectPtr;
using Args = JSONObjectPtr;
using Cb = ClientBase::OnResultDelegate;
using Call = std::function<bool(Client&, const Args&, Cb)>;

// This reader and the three after it turn a missing key into 0, false or "". ReadArgs has already
// refused unknown keys at the top level, but keys inside nested objects are not compared with the
// table, so a misspelt one there reads as its default.
int I(const Args& a, const char* k) {
  return a->GetInt(k, 0);
}
int64_t L(const Args& a, const char* k) {
  return a->GetLong(k, 0);
}
bool B(const Args& a, const char* k) {
  return a->GetBool(k, false);
}
std::string S(const Args& a, const char* k) {
  return a->GetString(k, "").value_or("");
}
// A missing key and a value that is not an array both give an empty list, so callers can loop
// without checking. Elements are passed on as they are, and callers that use one directly test it
// for null first.
std::vector<JSONObjectPtr> Items(const Args& a, const char* k) {
  std::vector<JSONObjectPtr> out;
  JSONObjectPtr v = a->GetField(k);
  if (v && v->IsArray())
    for (const JSONObjectPtr& e : *v)
      out.push_back(e);
  return out;
}

// {"seatRankingList":[{"ranking","isHansokuAgari"}], the eight counters,
//  "consumeCyalumeList":[{"cyalumeId","cnt"}]}
std::optional<mallowfen::daifugo::EndSingleGameParam> EndParam(const Args& a) {
  JSONObjectPtr p = a->GetField("param");
  // Without a "param" object there is no result, and the EndSingleGame entry then hands the facade
  // a null pointer instead of a block of zeros.
  if (!p || !p->IsObject()) return std::nullopt;
  mallowfen::daifugo::EndSingleGameParam param;
  // Seats are added in the order of the JSON array, so the position in the array decides which
  // seat a ranking belongs to.
  for (const JSONObjectPtr& s : Items(p, "seatRankingList"))
    param.AddSeatRanking(I(s, "ranking"), B(s, "isHansokuAgari"));
  param.suitShibariCnt = I(p, "suitShibariCnt");
  param.numberShibariCnt = I(p, "numberShibariCnt");
  param.gekiShibariCnt = I(p, "gekiShibariCnt");
  param.kaidanCnt = I(p, "kaidanCnt");
  param.hachigiriCnt = I(p, "hachigiriCnt");
  param.kakumeiCnt = I(p, "kakumeiCnt");
  param.kakumeiGaeshiCnt = I(p, "kakumeiGaeshiCnt");
  param.spade3Cnt = I(p, "spade3Cnt");
  for (const JSONObjectPtr& c : Items(p, "consumeCyalumeList"))
    param.ConsumeCyalumeList.push_back({I(c, "cyalumeId"), I(c, "cnt")});
  return param;
}

// One facade method: the argument keys it reads from the JSON object (also
// the only keys accepted, so a misspelt key is an error rather than a 0),
// separated by spaces, a key of an array or object followed by its shape
// ("decks=[{deckId,stampIds=[5 ids]}]"); and the call.
struct Command {
  const char* keys;
  Call call;
};

// Every method of the Client facade, by name; the usage listing is printed
// from this table.
const std::map<std::string, Command>& Commands() {
  // Built once, on the first call, and shared afterwards. The map is sorted by name, which gives
  // the listing its order, and its names start with a capital, which is why main raises the first
  // letter of what was typed.
  static const std::map<std::string, Command> commands = {
      {"Login", {"", [](Client& c, const Args&, Cb cb) {
         // The facade reports an error number through this argument. It is dropped here, and a
         // refused login shows just as a false return.
         int error = 0;
         return c.Login(error, std::move(cb));
       }}},
      {"CreateDeviceKey", {"", [](Client& c, const Args&, Cb cb) { return c.CreateDeviceKey(std::move(cb)); }}},
      {"CreateUser", {"playerName langType", [](Client& c, const Args& a, Cb cb) {
         return c.CreateUser(S(a, "playerName"), I(a, "langType"), std::move(cb));
       }}},
      {"GetMasterData", {"groupId tableNames=[names]", [](Client& c, const Args& a, Cb cb) {
         std::vector<std::string> names;
         // An absent key passes a null pointer and an empty array passes an empty list, so the two
         // stay distinct for the facade. Entries that are not strings are skipped. The list is
         // local and lives as long as the call.
         for (const JSONObjectPtr& n : Items(a, "tableNames"))
           if (n && n->IsString()) names.push_back(n->str);
         return c.GetMasterData(I(a, "groupId"), a->HasField("tableNames") ? &names : nullptr, std::move(cb));
       }}},
      {"BeginSingleGame", {"heartCnt coinUpTicketId cardExpUpTicketId spoofingType cardDeckId isRetry", [](Client& c, const Args& a, Cb cb) {
         return c.BeginSingleGame(I(a, "heartCnt"), I(a, "coinUpTicketId"), I(a, "cardExpUpTicketId"),
                                  I(a, "spoofingType"), I(a, "cardDeckId"), B(a, "isRetry"), std::move(cb));
       }}},
      {"EndSingleGame", {"gameTransactionId isRetry param={seatRankingList=[{ranking,isHansokuAgari}],"
                         "suitShibariCnt,numberShibariCnt,gekiShibariCnt,kaidanCnt,hachigiriCnt,kakumeiCnt,"
                         "kakumeiGaeshiCnt,spade3Cnt,consumeCyalumeList=[{cyalumeId,cnt}]}", [](Client& c, const Args& a, Cb cb) {
         auto param = EndParam(a);
         // The pointer leads into the local optional, which stays alive until the facade call
         // returns.
         return c.EndSingleGame(L(a, "gameTransactionId"), B(a, "isRetry"), param ? &*param : nullptr,
                                std::move(cb));
       }}},
      // "decks": [{"cardDeckId", "oshiCardSerialNo", "cards": [serial numbers]}]
      {"SetIdolCardDeck", {"setCardDeckId decks=[{cardDeckId,oshiCardSerialNo,cards=[serialNo]}]", [](Client& c, const Args& a, Cb cb) {
         // Builds the nested model the facade expects: a list of decks, each with its own list of
         // cards. A card gets nothing but its serial number, and a null entry becomes serial
         // number 0.
         auto decks = std::make_shared<userIdolCardDeckList>();
         for (const JSONObjectPtr& d : Items(a, "decks")) {
           auto deck = std::make_shared<userIdolCardDeck>();
           deck->cardDeckId = I(d, "cardDeckId");
           deck->oshiCardSerialNo = L(d, "oshiCardSerialNo");
           deck->userIdolCardList = std::make_shared<userIdolCardList>();
           for (const JSONObjectPtr& s : Items(d, "cards")) {
             auto card = std::make_shared<userIdolCard>();
             card->cardSerialNo = s ? s->n : 0;
             deck->userIdolCardList->push_back(card);
           }
           decks->push_back(deck);
         }
         return c.SetIdolCardDeck(I(a, "setCardDeckId"), decks, std::move(cb));
       }}},
      // "decks": [{"cyalumeDeckId", "cyalumeIds": [five ids]}]
      {"SetCyalumeDeck", {"cyalumeDeckId decks=[{cyalumeDeckId,cyalumeIds=[5 ids]}]", [](Client& c, const Args& a, Cb cb) {
         std::vector<std::shared_ptr<userCyalumeDeck>> decks;
         for (const JSONObjectPtr& d : Items(a, "decks")) {
           auto deck = std::make_shared<userCyalumeDeck>();
           deck->cyalumeDeckId = I(d, "cyalumeDeckId");
           auto ids = Items(d, "cyalumeIds");
           // Stops at the shorter of the two lengths: ids beyond the fixed array are left out, and
           // with fewer ids the remaining slots keep the deck's initial values. The stamp decks
           // below follow the same rule.
           for (std::size_t i = 0; i < ids.size() && i < deck->cyalumeIds.size(); ++i)
             deck->cyalumeIds[i] = ids[i] ? static_cast<int>(ids[i]->n) : 0;
           decks.push_back(deck);
         }
         return c.SetCyalumeDeck(I(a, "cyalumeDeckId"), &decks, std::move(cb));
       }}},
      // "decks": [{"deckId", "stampIds": [five ids]}]
      {"SetStampDeck", {"deckId decks=[{deckId,stampIds=[5 ids]}]", [](Client& c, const Args& a, Cb cb) {
         std::vector<std::shared_ptr<userStampDeck>> decks;
         for (const JSONObjectPtr& d : Items(a, "decks")) {
           auto deck = std::make_shared<userStampDeck>();
           deck->deckId = I(d, "deckId");
           auto ids = Items(d, "stampIds");
           for (std::size_t i = 0; i < ids.size() && i < deck->stampIds.size(); ++i)
             deck->stampIds[i] = ids[i] ? static_cast<int>(ids[i]->n) : 0;
           decks.push_back(deck);
         }
         return c.SetStampDeck(I(a, "deckId"), &decks, std::move(cb));
       }}},
      {"ResetNewFlg", {"targetTypes targetId", [](Client& c, const Args& a, Cb cb) {
         // The number is cast without a range check, so a value with no named enumerator also
         // reaches the facade. The other enum arguments in this table are treated the same way.
         return c.ResetNewFlg(static_cast<mallowfen::protocol::codes::resetNewFlg::FlagType>(I(a, "targetTypes")),
                              I(a, "targetId"), std::move(cb));
       }}},
      // "ios": {"purchaseTransactionId", "receipt"},
      // "android": {"purchaseTransactionId", "signature", "purchaseResultJson"}
      {"Purchase", {"isRestore ios={purchaseTransactionId,receipt} "
                    "android={purchaseTransactionId,signature,purchaseResultJson}", [](Client& c, const Args& a, Cb cb) {
         // Both stay null unless the JSON has an object under the key, so a call can carry one
         // store's data, both or neither. The purchase classes read their own fields from that
         // object.
         std::shared_ptr<iosPurchase> ios;
         std::shared_ptr<androidPurchase> android;
         if (JSONObjectPtr v = a->GetField("ios"); v && v->IsObject()) {
           ios = std::make_shared<iosPurchase>();
           ios->ParseJSON(v);
         }
         if (JSONObjectPtr v = a->GetField("android"); v && v->IsObject()) {
           android = std::make_shared<androidPurchase>();
           android->ParseJSON(v);
         }
         return c.Purchase(B(a, "isRestore"), ios, android, std::move(cb));
       }}},
      {"RegisterAge", {"ageType", [](Client& c, const Args& a, Cb cb) {
         return c.RegisterAge(static_cast<mallowfen::protocol::codes::registerAge::AgeType>(I(a, "ageType")),
                              std::move(cb));
       }}},
      {"GetMissionInfo", {"type", [](Client& c, const Args& a, Cb cb) {
         return c.GetMissionInfo(static_cast<mallowfen::protocol::codes::getMissionInfo::MissionGetType>(I(a, "type")),
                                 std::move(cb));
       }}},
      {"ReceivePresentBox", {"presentBoxType isBulk presentSeq", [](Client& c, const Args& a, Cb cb) {
         return c.ReceivePresentBox(I(a, "presentBoxType"), B(a, "isBulk"), L(a, "presentSeq"), std::move(cb));
       }}},
      {"GetFriendInfo", {"type", [](Client& c, const Args& a, Cb cb) {
         return c.GetFriendInfo(static_cast<mallowfen::protocol::codes::getFriendInfo::getFriendTypes>(I(a, "type")),
                                std::move(cb));
       }}},
      {"GetGameRanking", {"rankingType memberId teamType", [](Client& c, const Args& a, Cb cb) {
         return c.GetGameRanking(I(a, "rankingType"), I(a, "memberId"), I(a, "teamType"), std::move(cb));
       }}},
      {"DistEventReward", {"", [](Client& c, const Args& a, Cb cb) { (void)a; return c.DistEventReward(std::move(cb)); }}},
      {"TimeProc", {"", [](Client& c, const Args& a, Cb cb) { (void)a; return c.TimeProc(std::move(cb)); }}},
      {"RegisterReview", {"isReviewed", [](Client& c, const Args& a, Cb cb) { return c.RegisterReview(B(a, "isReviewed"), std::move(cb)); }}},
      {"UpdatePushKey", {"pushKey", [](Client& c, const Args& a, Cb cb) { return c.UpdatePushKey(S(a, "pushKey"), std::move(cb)); }}},
      {"NoticeAttStatus", {"status", [](Client& c, const Args& a, Cb cb) { return c.NoticeAttStatus(I(a, "status"), std::move(cb)); }}},
      {"GetMultiOpenInfo", {"", [](Client& c, const Args& a, Cb cb) { (void)a; return c.GetMultiOpenInfo(std::move(cb)); }}},
      {"UseGbtItem", {"", [](Client& c, const Args& a, Cb cb) { (void)a; return c.UseGbtItem(std::move(cb)); }}},
      {"GetMultiServerInfo", {"matchingType", [](Client& c, const Args& a, Cb cb) { return c.GetMultiServerInfo(I(a, "matchingType"), std::move(cb)); }}},
      {"UseGpItem", {"", [](Client& c, const Args& a, Cb cb) { (void)a; return c.UseGpItem(std::move(cb)); }}},
      {"ChangeGpIdolCardDeckId", {"setCardDeckId", [](Client& c, const Args& a, Cb cb) { return c.ChangeGpIdolCardDeckId(I(a, "setCardDeckId"), std::move(cb)); }}},
      {"ClearAccount", {"", [](Client& c, const Args& a, Cb cb) { (void)a; return c.ClearAccount(std::move(cb)); }}},
      {"TransferGameData", {"deviceName mailAddress password", [](Client& c, const Args& a, Cb cb) { return c.TransferGameData(S(a, "deviceName"), S(a, "mailAddress"), S(a, "password"), std::move(cb)); }}},
      {"TransferGameDataByLine", {"accessToken", [](Client& c, const Args& a, Cb cb) { return c.TransferGameDataByLine(S(a, "accessToken"), std::move(cb)); }}},
      {"TransferGameDataByApple", {"deviceName appleResponse", [](Client& c, const Args& a, Cb cb) { return c.TransferGameDataByApple(S(a, "deviceName"), S(a, "appleResponse"), std::move(cb)); }}},
      {"RegisterAccount", {"mailAddress questionId answer", [](Client& c, const Args& a, Cb cb) { return c.RegisterAccount(S(a, "mailAddress"), I(a, "questionId"), S(a, "answer"), std::move(cb)); }}},
      {"RegisterLineAccount", {"accessToken", [](Client& c, const Args& a, Cb cb) { return c.RegisterLineAccount(S(a, "accessToken"), std::move(cb)); }}},
      {"RegisterAppleAccount", {"appleResponse isForceRegist", [](Client& c, const Args& a, Cb cb) { return c.RegisterAppleAccount(S(a, "appleResponse"), B(a, "isForceRegist"), std::move(cb)); }}},
      {"CancelLineAccount", {"", [](Client& c, const Args& a, Cb cb) { (void)a; return c.CancelLineAccount(std::move(cb)); }}},
      {"CancelAppleAccount", {"", [](Client& c, const Args& a, Cb cb) { (void)a; return c.CancelAppleAccount(std::move(cb)); }}},
      {"GetCollectionInfoList", {"", [](Client& c, const Args& a, Cb cb) { (void)a; return c.GetCollectionInfoList(std::move(cb)); }}},
      {"GetIdolCardList", {"memberId", [](Client& c, const Args& a, Cb cb) { return c.GetIdolCardList(I(a, "memberId"), std::move(cb)); }}},
      {"GetAutoSelectDeckList", {"setCardDeckId setCardSerialNo", [](Client& c, const Args& a, Cb cb) { return c.GetAutoSelectDeckList(I(a, "setCardDeckId"), L(a, "setCardSerialNo"), std::move(cb)); }}},
      {"ChangeHomeLockCard", {"cardSerialNo", [](Client& c, const Args& a, Cb cb) { return c.ChangeHomeLockCard(L(a, "cardSerialNo"), std::move(cb)); }}},
      {"ChangeOshiIdolCard", {"cardSerialNo", [](Client& c, const Args& a, Cb cb) { return c.ChangeOshiIdolCard(L(a, "cardSerialNo"), std::move(cb)); }}},
      {"GetIdolMovieUrl", {"cardSerialNo", [](Client& c, const Args& a, Cb cb) { return c.GetIdolMovieUrl(L(a, "cardSerialNo"), std::move(cb)); }}},
      {"GetMstShop", {"countryType", [](Client& c, const Args& a, Cb cb) { return c.GetMstShop(I(a, "countryType"), std::move(cb)); }}},
      {"DeclarePurchase", {"shopType goodsId countryType", [](Client& c, const Args& a, Cb cb) { return c.DeclarePurchase(I(a, "shopType"), I(a, "goodsId"), I(a, "countryType"), std::move(cb)); }}},
      {"CancelPurchase", {"purchaseTransactionId", [](Client& c, const Args& a, Cb cb) { return c.CancelPurchase(L(a, "purchaseTransactionId"), std::move(cb)); }}},
      {"GetGachaInfo", {"memberId", [](Client& c, const Args& a, Cb cb) { return c.GetGachaInfo(I(a, "memberId"), std::move(cb)); }}},
      {"Gacha", {"gachaId memberId", [](Client& c, const Args& a, Cb cb) { return c.Gacha(I(a, "gachaId"), I(a, "memberId"), std::move(cb)); }}},
      {"GetExchangeInfo", {"", [](Client& c, const Args& a, Cb cb) { (void)a; return c.GetExchangeInfo(std::move(cb)); }}},
      {"Exchange", {"goodsId", [](Client& c, const Args& a, Cb cb) { return c.Exchange(I(a, "goodsId"), std::move(cb)); }}},
      {"PlayVideo", {"type", [](Client& c, const Args& a, Cb cb) { return c.PlayVideo(I(a, "type"), std::move(cb)); }}},
      {"UseHeartItem", {"", [](Client& c, const Args& a, Cb cb) { (void)a; return c.UseHeartItem(std::move(cb)); }}},
      {"GetMstNotice", {"", [](Client& c, const Args& a, Cb cb) { (void)a; return c.GetMstNotice(std::move(cb)); }}},
      {"GetMstEventNotice", {"eventId", [](Client& c, const Args& a, Cb cb) { return c.GetMstEventNotice(I(a, "eventId"), std::move(cb)); }}},
      {"GetMultiBasicEventInfo", {"eventType", [](Client& c, const Args& a, Cb cb) { return c.GetMultiBasicEventInfo(I(a, "eventType"), std::move(cb)); }}},
      {"GetMultiSpecialEventInfo", {"eventType", [](Client& c, const Args& a, Cb cb) { return c.GetMultiSpecialEventInfo(I(a, "eventType"), std::move(cb)); }}},
      {"GetPictureMatchInfo", {"", [](Client& c, const Args& a, Cb cb) { (void)a; return c.GetPictureMatchInfo(std::move(cb)); }}},
      {"OpenPictureMatchCard", {"idx", [](Client& c, const Args& a, Cb cb) { return c.OpenPictureMatchCard(I(a, "idx"), std::move(cb)); }}},
      {"OpenLockBox", {"keyType keyCnt", [](Client& c, const Args& a, Cb cb) { return c.OpenLockBox(I(a, "keyType"), I(a, "keyCnt"), std::move(cb)); }}},
      {"SelectHighLow", {"betCnt selectType", [](Client& c, const Args& a, Cb cb) { return c.SelectHighLow(I(a, "betCnt"), I(a, "selectType"), std::move(cb)); }}},
      {"PayBackHighLow", {"", [](Client& c, const Args& a, Cb cb) { (void)a; return c.PayBackHighLow(std::move(cb)); }}},
      {"ReceiveMissionReward", {"missionSeqs missionIds eventMissionIds", [](Client& c, const Args& a, Cb cb) { return c.ReceiveMissionReward(S(a, "missionSeqs"), S(a, "missionIds"), S(a, "eventMissionIds"), std::move(cb)); }}},
      {"GetPresentBoxInfo", {"presentSeq", [](Client& c, const Args& a, Cb cb) { return c.GetPresentBoxInfo(L(a, "presentSeq"), std::move(cb)); }}},
      {"ChangeName", {"playerName", [](Client& c, const Args& a, Cb cb) { return c.ChangeName(S(a, "playerName"), std::move(cb)); }}},
      {"CheckChangeName", {"", [](Client& c, const Args& a, Cb cb) { (void)a; return c.CheckChangeName(std::move(cb)); }}},
      {"ChangeIcon", {"iconId", [](Client& c, const Args& a, Cb cb) { return c.ChangeIcon(I(a, "iconId"), std::move(cb)); }}},
      {"ChangeSyogo", {"syogoId", [](Client& c, const Args& a, Cb cb) { return c.ChangeSyogo(I(a, "syogoId"), std::move(cb)); }}},
      {"SelectOshiMember", {"memberId", [](Client& c, const Args& a, Cb cb) { return c.SelectOshiMember(I(a, "memberId"), std::move(cb)); }}},
      {"SearchFriend", {"targetUserId", [](Client& c, const Args& a, Cb cb) { return c.SearchFriend(S(a, "targetUserId"), std::move(cb)); }}},
      {"ApplyFriend", {"targetUserId", [](Client& c, const Args& a, Cb cb) { return c.ApplyFriend(S(a, "targetUserId"), std::move(cb)); }}},
      {"ReplyFriend", {"targetUserId isAccept", [](Client& c, const Args& a, Cb cb) { return c.ReplyFriend(S(a, "targetUserId"), B(a, "isAccept"), std::move(cb)); }}},
      {"BreakFriend", {"targetUserId", [](Client& c, const Args& a, Cb cb) { return c.BreakFriend(S(a, "targetUserId"), std::move(cb)); }}},
      {"CancelApplyFriend", {"targetUserId", [](Client& c, const Args& a, Cb cb) { return c.CancelApplyFriend(S(a, "targetUserId"), std::move(cb)); }}},
      {"CheckSendFriendHeart", {"targetUserId", [](Client& c, const Args& a, Cb cb) { return c.CheckSendFriendHeart(S(a, "targetUserId"), std::move(cb)); }}},
      {"SendFriendHeart", {"targetUserId type", [](Client& c, const Args& a, Cb cb) { return c.SendFriendHeart(S(a, "targetUserId"), I(a, "type"), std::move(cb)); }}},
      {"CreateSnsInviteUrl", {"", [](Client& c, const Args& a, Cb cb) { (void)a; return c.CreateSnsInviteUrl(std::move(cb)); }}},
      {"GetSnsFriendInviteInfo", {"inviteUserId inviteTransactionId", [](Client& c, const Args& a, Cb cb) { return c.GetSnsFriendInviteInfo(S(a, "inviteUserId"), S(a, "inviteTransactionId"), std::move(cb)); }}},
      {"PostMessage", {"wordIds", [](Client& c, const Args& a, Cb cb) { return c.PostMessage(S(a, "wordIds"), std::move(cb)); }}},
      {"ReviewMessage", {"messageId", [](Client& c, const Args& a, Cb cb) { return c.ReviewMessage(I(a, "messageId"), std::move(cb)); }}},
      {"GetGameRecordHistory", {"", [](Client& c, const Args& a, Cb cb) { (void)a; return c.GetGameRecordHistory(std::move(cb)); }}},
  };
  return commands;
}

// These names are the "result" part of the printed line, which scripts compare, so they repeat the
// enumerators letter for letter. The default takes the -1 an Outcome starts with.
const char* ResultName(int result) {
  switch (result) {
    case ClientBase::SUCCESS:
      return "SUCCESS";
    case ClientBase::API_FIALED:
      return "API_FIALED";
    case ClientBase::WWW_FAILED:
      return "WWW_FAILED";
    case ClientBase::WWW_TIMEOUT:
      return "WWW_TIMEOUT";
    case ClientBase::REDIRECT:
      return "REDIRECT";
    default:
      return "NOT_SENT";  // the facade refused the call: nothing was queued
  }
}

struct Outcome {
  // Stays negative until a callback writes a real result. LogIn and main test for a negative value
  // to tell a call without an answer from one that came back with an error.
  int result = -1;
  ClientBase::ProtocolPtr protocol;
  std::string reason;  // why nothing was sent
};

// Turns the facade's callback style into a plain blocking call by running the frame loop itself.
// It holds references, so the frame driver and the client must outlive it.
class Runner {
 public:
  Runner(engine::FrameDriver& frames, Client& client) : frames_(frames), client_(client) {}

  // Calls the facade and runs frames until the callback (at most 60 s).
  Outcome Run(const Call& call, const Args& args) {
    Outcome out;
    bool done = false;
    // The callback stores the answer in the locals above and sets the flag that ends the loop. It
    // can run while Step is executing, since everything here is driven from this one function.
    bool queued = call(client_, args, [&](ClientBase::RESULTTYPE r, ClientBase::ProtocolPtr p) {
      out.result = r;
      out.protocol = std::move(p);
      done = true;
    });
    // A refused call has no callback to wait for, so the untouched Outcome goes back at once with
    // -1 and no protocol.
    if (!queued) return out;
    // The steady clock keeps the limit at 60 s even if the system time is changed while waiting.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!done && std::chrono::steady_clock::now() < deadline) {
      frames_.Step();
      // Gives the transfer up to 5 ms between frames, so the loop does not run frames back to back
      // while it has nothing to do but wait.
      platform::Http::Shared().Wait(std::chrono::milliseconds(5));
    }
    return out;
  }

 private:
  engine::FrameDriver& frames_;
  Client& client_;
};

// Why the API server named by the operator file gave no answer: a plain TCP
// connect to its address (3 s at most) tells a server that is not there
// from one that is there but failed the exchange.
std::string WhyUnreachable() {
  const platform::OperatorConfig* config = platform::OperatorConfig::Current();
  // Without a loaded configuration the text is empty, has no colon and ends in the message two
  // lines below.
  const std::string hostPort = config ? config->apiHost : "";
  // The last colon divides host from port: "localhost:8443" gives "localhost" and "8443".
  const std::size_t colon = hostPort.rfind(':');
  if (colon == std::string::npos) return "the operator file names no API host";
  const std::string host = hostPort.substr(0, colon);
  const std::string port = hostPort.substr(colon + 1);
  addrinfo hints{};
  // Accepts IPv4 and IPv6 addresses alike. The probe below uses the first address in the answer.
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (getaddrinfo(host.c_str(), port.c_str(), &hints, &found) != 0 || !found)
    return "the API host " + hostPort + " of the operator file cannot be resolved";
  // A non-blocking socket makes connect return at once, so the wait can be limited by poll. A
  // blocking one could hang for the system's own, much longer, connect timeout.
  int fd = socket(found->ai_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  int err = fd < 0 ? errno : 0;
  if (fd >= 0 && connect(fd, found->ai_addr, found->ai_addrlen) != 0) {
    err = errno;
    // For a non-blocking connect this is the normal answer and means the attempt is still running.
    // Any other error, such as a refusal, is final and skips the wait.
    if (err == EINPROGRESS) {
      pollfd p{fd, POLLOUT, 0};
      // The socket becomes ready both when the connection stands and when it failed, so readiness
      // alone proves nothing. SO_ERROR holds the outcome and overwrites EINPROGRESS, with 0 for
      // success.
      if (poll(&p, 1, 3000) == 1) {
        socklen_t len = sizeof err;
        getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len);
      } else {
        // No ready socket after 3000 ms is reported as a timeout. Otherwise err would still hold
        // EINPROGRESS, and the message would read as if the attempt were going on.
        err = ETIMEDOUT;
      }
    }
  }
  // Closing may change errno, but the cause is already kept in err, so the message built below
  // still names the right one.
  if (fd >= 0) close(fd);
  freeaddrinfo(found);
  if (err != 0)
    return "the server cannot be reached at " + hostPort + " (" + std::strerror(err) +
           "): is refserver running, with the operator file it wrote?";
  // The TCP connection worked, so the fault lies above it. The text can just suggest causes,
  // because the probe does no TLS handshake and sends no request.
  return "the server at " + hostPort +
         " accepts connections but the exchange failed (a refused certificate: is caFile the "
         "server's CA? or no answer within the game's 10 s)";
}

// The printed line: the client's JSON model writes every character beyond
// ASCII as a \u escape; the line is written again in UTF-8, so Japanese
// texts read as they are (keys in their order).
std::string Utf8Line(const JSONObjectPtr& line) {
  const std::string escaped = line->ToString();
  // The ordered type keeps the fields in the order Print added them; the default JSON type would
  // sort them by name. The third argument makes a parse failure come back as a discarded value,
  // not as an exception, and the escaped text is then printed unchanged.
  nlohmann::ordered_json parsed = nlohmann::ordered_json::parse(escaped, nullptr, false);
  if (parsed.is_discarded()) return escaped;
  try {
    return parsed.dump();
  } catch (const nlohmann::json::exception&) {
    return escaped;  // a text that is not UTF-8 stays escaped
  }
}

void Print(Outcome out) {
  // Takes its own copy of the outcome because it may add a reason. The probe runs just for
  // WWW_FAILED without a reason, so a failed exchange can take up to 3 s longer to print, while a
  // WWW_TIMEOUT is printed without one.
  if (out.result == ClientBase::WWW_FAILED && out.reason.empty()) out.reason = WhyUnreachable();
  auto line = JSONObject::Create(JSONObject::Type::OBJECT);
  line->AddField("result", ResultName(out.result));
  // -1 stands for no reply at all, which keeps it apart from the 0 a successful reply carries.
  line->AddField("resultCode", out.protocol ? out.protocol->resultCode : -1);
  JSONObjectPtr reply = out.protocol ? out.protocol->joResult : nullptr;
  // The key is written even without a reply, with null as its value, so a reader of the line can
  // rely on "reply" being there.
  line->AddField("reply", reply ? reply : JSONObject::Create(JSONObject::Type::NULL_));
  if (!out.reason.empty()) line->AddField("reason", out.reason);
  std::printf("%s\n", Utf8Line(line).c_str());
  // Flushed before anything goes to stderr, so the result line comes first when both streams end
  // up in one terminal or file.
  std::fflush(stdout);
  // The reason is repeated for a person on stderr, and stdout keeps its single JSON line for
  // programs.
  if (!out.reason.empty())
    std::fprintf(stderr, "apicall: %s: %s\n",
                 out.result == ClientBase::WWW_FAILED ? "no answer" : "not sent",
                 out.reason.c_str());
}

constexpr const char* kUsage =
    "usage: apicall --operator FILE --data-dir DIR [--login] COMMAND [JSON]\n"
    "       apicall list | --help\n";

// Returns the exit status for a usage error, so main can write "return Usage();". The text goes to
// stderr and leaves stdout empty, unlike List, whose output was asked for.
int Usage() {
  std::fprintf(stderr, "%s(apicall list names the commands and their argument keys)\n", kUsage);
  return 2;
}

// The usage and every command with its argument keys, on stdout.
int List() {
  std::printf(
      "%s\n"
      "Sends COMMAND through the game's Client and prints\n"
      "{\"result\",\"resultCode\",\"reply\"}; exit status 0 only on SUCCESS. JSON is one\n"
      "object of the keys below (missing ones are 0, false or \"\"). A data folder\n"
      "that holds an account logs in first when the command needs it; --login also\n"
      "makes the account (a device key and a user) when there is none.\n\n"
      "Commands (the API name with a lower-case first letter works too):\n",
      kUsage);
  for (const auto& [name, command] : Commands()) {
    const std::string keys = command.keys;
    // The two separating spaces are printed just for commands that have keys, so the others leave
    // no trailing blanks.
    std::printf("  %s%s%s\n", name.c_str(), keys.empty() ? "" : "  ", keys.c_str());
  }
  return 0;
}

// The top-level keys of a command: the words of `keys` outside the shapes,
// each up to its '='.
std::vector<std::string> Keys(const Command& command) {
  std::vector<std::string> keys;
  std::string word;
  // Counts the open brackets and braces. In "deckId decks=[{deckId,stampIds=[5 ids]}]" the blank
  // in "5 ids" is three levels deep and does not split the word, so the result is "deckId" and
  // "decks".
  int depth = 0;
  bool inKey = true;
  for (const char* p = command.keys;; ++p) {
    const char c = *p;
    // The closing zero is treated as a separator too, so the last word is stored before the loop
    // ends. An empty key text stores nothing, and the command then accepts just an empty object.
    if (depth == 0 && (c == ' ' || c == '\0')) {
      if (!word.empty()) keys.push_back(word);
      word.clear();
      inKey = true;
      if (c == '\0') break;
      continue;
    }
    if (c == '[' || c == '{') ++depth;
    if (c == ']' || c == '}') --depth;
    // From the '=' on, characters are dropped until the next blank outside the brackets. An '='
    // inside a shape has a depth above 0 and changes nothing.
    if (c == '=' && depth == 0) inKey = false;
    if (inKey) word += c;
  }
  return keys;
}

// The arguments as one strict JSON object of the command's keys. The game's
// own reader is lenient (it reads what it can and leaves the rest out), so
// the text is checked first: a typo must not go out as an empty object.
JSONObjectPtr ReadArgs(const std::string& name, const Command& command, const std::string& text) {
  nlohmann::json parsed = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  // The strict parser must use up the whole text, so "{} x" fails here, and so do valid JSON
  // values of another kind, such as an array or null.
  if (parsed.is_discarded() || !parsed.is_object()) {
    std::fprintf(stderr, "apicall: the arguments are not one JSON object: %s\n", text.c_str());
    return nullptr;
  }
  const std::vector<std::string> keys = Keys(command);
  for (const auto& item : parsed.items()) {
    // Names are compared exactly, including upper and lower case. The first unknown key ends the
    // run with a list of the accepted ones, before anything has been started or sent.
    if (std::find(keys.begin(), keys.end(), item.key()) == keys.end()) {
      std::string known;
      for (const std::string& k : keys)
        known += (known.empty() ? "" : " ") + k;
      std::fprintf(stderr, "apicall: %s takes no key \"%s\" (its keys: %s)\n", name.c_str(),
                   item.key().c_str(), known.empty() ? "none" : known.c_str());
      return nullptr;
    }
  }
  JSONObjectPtr args;
  try {
    // The same text is read a second time because the command table works on the game's own JSON
    // type. The check after it covers a text that the strict parser accepts and this reader does
    // not.
    args = JSONObject::Create(text, -2, false, true);
  } catch (const JSONObject::ParseError&) {
    args = nullptr;
  }
  if (!args || !args->IsObject()) {
    std::fprintf(stderr, "apicall: the arguments cannot be read: %s\n", text.c_str());
    return nullptr;
  }
  return args;
}

// The account this data folder holds (device key and user id, as the game
// stores them); the login token lives only as long as the process.
bool HasAccount() {
  const GameData& gd = GameData::Instance();
  // Both parts are needed. A device key without a user is what remains when the account was only
  // half made, and that state needs --login to finish it.
  return gd.checkDeviceKey() && gd.userId > 0;
}

// Device key and user when missing, then login, then the master-data groups
// the login names: the game's own start-up chain.
bool LogIn(Runner& run, const Args& none) {
  GameData& gd = GameData::Instance();
  // Runs one command of the table under its facade name. On failure it prints that step's outcome
  // and returns an empty optional, so callers of LogIn just leave with status 1 and must not print
  // a second line.
  auto step = [&](const char* name, const Args& args) {
    Outcome out = run.Run(Commands().at(name).call, args);
    if (out.result != ClientBase::SUCCESS) {
      // A negative result has no reply that could explain it, so the name of the step is put into
      // the reason.
      if (out.result < 0) out.reason = std::string(name) + " could not be built";
      Print(out);
      return std::optional<Outcome>();
    }
    return std::optional<Outcome>(out);
  };
  // The key is requested just when it is missing, so running with --login again does not register
  // the device anew. A failed request ends the chain, since the steps after it build on the key.
  if (!gd.checkDeviceKey() && !step("CreateDeviceKey", none)) return false;
  // gd is a reference to the live data, so this sees what the previous step changed. A stored user
  // is kept.
  if (gd.userId <= 0) {
    auto args = JSONObject::Create("{\"playerName\":\"apicall\"}");
    if (!step("CreateUser", args)) return false;
  }
  auto login = step("Login", none);
  if (!login) return false;
  // Reads the login reply as its typed message, which can be null. Without it, or without any
  // groups, the chain still succeeds and the stored master data is left alone.
  auto message = ReplyAs<mallowfen::protocol::login>(login->protocol);
  if (message && message->masterGroupIdList && !message->masterGroupIdList->empty()) {
    for (int group : *message->masterGroupIdList) {
      auto args = JSONObject::Create(JSONObject::Type::OBJECT);
      args->AddField("groupId", group);
      // The groups are fetched one after another, and the first failure gives up before Save, so
      // an incomplete set is not written by this chain.
      if (!step("GetMasterData", args)) return false;
    }
    MasterData::Instance()->Save();
    // The order matters: the save runs in the background, and its last part is queued for the main
    // thread. Waiting first makes sure that part is in the queue when RunPending empties it;
    // without both, the process could end with the files half written.
    MasterData::Instance()->WaitForSave();
    engine::MainThread::RunPending();  // the version list is written on the main thread
  }
  return true;
}

}  // namespace

// Checks the command line completely before any service starts, then brings up the services, the
// app, the frame loop and the client, and makes the call. Status 2 covers wrong usage and a failed
// start, and 1 a command or login that ended in anything but SUCCESS.
int main(int argc, char** argv) {
  std::string operatorFile, dataDir, command, argsText = "{}";
  bool login = false;
  std::vector<std::string> rest;
  for (int i = 1; i < argc; ++i) {
    std::string_view a = argv[i];
    // The option is acted on as soon as it is met, so it works without the required options and
    // whatever follows it. An option that lacks its value fails the tests below and ends in the
    // usage text through the "--" check.
    if (a == "--help" || a == "-h")
      return List();
    else if (a == "--operator" && i + 1 < argc)
      operatorFile = argv[++i];
    else if (a == "--data-dir" && i + 1 < argc)
      dataDir = argv[++i];
    else if (a == "--login")
      login = true;
    else if (a.starts_with("--"))
      return Usage();
    else
      rest.emplace_back(a);
  }
  // Must come before the check for the required options, because listing needs neither an operator
  // file nor a data folder.
  if (rest.size() == 1 && rest[0] == "list") return List();
  // At most two words may remain, the command and its JSON. Unquoted JSON that the shell split
  // into several words is therefore refused here.
  if (operatorFile.empty() || dataDir.empty() || rest.empty() || rest.size() > 2) return Usage();
  command = rest[0];
  if (rest.size() == 2) argsText = rest[1];
  // "beginSingleGame" becomes "BeginSingleGame", while a facade name stays as it is. The cast
  // matters because toupper is undefined for negative char values, which bytes beyond ASCII can
  // have.
  if (!command.empty())
    command[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(command[0])));
  // Raising the first letter is not enough for this command, since its other spelling also differs
  // in the "b" of "box".
  if (command == "OpenLockbox") command = "OpenLockBox";
  auto found = Commands().find(command);
  if (found == Commands().end()) {
    std::fprintf(stderr, "apicall: unknown command %s (apicall list names them)\n",
                 rest[0].c_str());
    return 2;
  }
  // Uses the name and entry from the table, so the messages show the facade's spelling. ReadArgs
  // has already explained a null on stderr.
  JSONObjectPtr args = ReadArgs(found->first, found->second, argsText);
  if (!args) return 2;

  // The entries are views of the strings above and copy nothing, so those strings must stay
  // unchanged while Install reads them.
  const std::string_view startArgs[] = {"--operator", operatorFile, "--data-dir", dataDir};
  CoreServices::Result started = CoreServices::Install(startArgs, /*operatorRequired=*/true);
  if (!started.ok) {
    std::fprintf(stderr, "apicall: %s\n", started.error.c_str());
    return 2;
  }

  // The app is declared before the frame driver that uses it, so it is also destroyed after it.
  engine::App app(engine::AppOptions{});
  if (!app.ok()) {
    std::fprintf(stderr, "apicall: no headless renderer\n");
    return 2;
  }
  engine::FrameDriver frames(app);
  // Called for its effect: the shared instance exists before the client is created and before any
  // reply can touch the tables.
  MasterData::Instance();
  Client& client = engine::SceneManager::CreateRoot("Client").AddComponent<Client>();
  frames.Step();
  Runner run(frames, client);
  const Args none = JSONObject::Create(JSONObject::Type::OBJECT);

  // LogIn has already printed the failing step, so this path prints nothing more.
  if (login && !LogIn(run, none)) return 1;
  Outcome out = run.Run(found->second.call, args);
  // The facade refuses the commands that need a login until there is one:
  // with a stored account, log in as the game does and try again.
  if (out.result < 0 && !client.IsLogin() && HasAccount()) {
    // An account is known to exist here, so LogIn skips both creating steps and goes straight to
    // the login. A data folder without an account never gets one this way; that takes --login.
    if (!LogIn(run, none)) return 1;
    // The same arguments are sent again, and this outcome replaces the refused one, so one line is
    // printed for both attempts.
    out = run.Run(found->second.call, args);
  }
  if (out.result < 0) {
    // Still negative, so the login state picks the explanation: with a login the arguments are to
    // blame, and without one the account is missing. A login that failed has already returned
    // above.
    if (client.IsLogin())
      out.reason = "the request could not be built from the arguments";
    else
      out.reason = "not logged in: the data folder " + dataDir +
                   " holds no account (--login makes one and logs in)";
  }
  Print(out);
  return out.result == ClientBase::SUCCESS ? 0 : 1;
}

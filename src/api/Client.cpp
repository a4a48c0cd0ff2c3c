/*
 * Turns each API operation into one typed request message and hands it to the request code shared
 * with the base. Login builds its message by hand; the other requests name their protocol type as
 * Send's template argument and pass a flag, the result callback and then the message's values.
 * Those values are positional, so their order here must change together with the protocol type's.
 * The callback is taken by value and moved on, and arguments go through without range or null
 * checks at this level.
 */
#include "api/Client.h"

#include "data/GameData.h"
#include "platform/OperatorConfig.h"

#include "api/protocol/applyFriend.h"
#include "api/protocol/beginSingleGame.h"
#include "api/protocol/breakFriend.h"
#include "api/protocol/cancelAppleAccount.h"
#include "api/protocol/cancelApplyFriend.h"
#include "api/protocol/cancelLineAccount.h"
#include "api/protocol/cancelPurchase.h"
#include "api/protocol/changeGpIdolCardDeckId.h"
#include "api/protocol/changeHomeLockCard.h"
#include "api/protocol/changeIcon.h"
#include "api/protocol/changeName.h"
#include "api/protocol/changeOshiIdolCard.h"
#include "api/protocol/changeSyogo.h"
#include "api/protocol/checkChangeName.h"
#include "api/protocol/checkSendFriendHeart.h"
#include "api/protocol/clearAccount.h"
#include "api/protocol/createDeviceKey.h"
#include "api/protocol/createSnsInviteUrl.h"
#include "api/protocol/createUser.h"
#include "api/protocol/declarePurchase.h"
#include "api/protocol/distEventReward.h"
#include "api/protocol/endSingleGame.h"
#include "api/protocol/exchange.h"
#include "api/protocol/gacha.h"
#include "api/protocol/getAutoSelectDeckList.h"
#include "api/protocol/getCollectionInfoList.h"
#include "api/protocol/getExchangeInfo.h"
#include "api/protocol/getFriendInfo.h"
#include "api/protocol/getGachaInfo.h"
#include "api/protocol/getGameRanking.h"
#include "api/protocol/getGameRecordHistory.h"
#include "api/protocol/getIdolCardList.h"
#include "api/protocol/getIdolMovieUrl.h"
#include "api/protocol/getMasterData.h"
#include "api/protocol/getMissionInfo.h"
#include "api/protocol/getMstEventNotice.h"
#include "api/protocol/getMstNotice.h"
#include "api/protocol/getMstShop.h"
#include "api/protocol/getMultiBasicEventInfo.h"
#include "api/protocol/getMultiOpenInfo.h"
#include "api/protocol/getMultiServerInfo.h"
#include "api/protocol/getMultiSpecialEventInfo.h"
#include "api/protocol/getPictureMatchInfo.h"
#include "api/protocol/getPresentBoxInfo.h"
#include "api/protocol/getSnsFriendInviteInfo.h"
#include "api/protocol/login.h"
#include "api/protocol/noticeAttStatus.h"
#include "api/protocol/openLockbox.h"
#include "api/protocol/openPictureMatchCard.h"
#include "api/protocol/payBackHighLow.h"
#include "api/protocol/playVideo.h"
#include "api/protocol/postMessage.h"
#include "api/protocol/purchase.h"
#include "api/protocol/receiveMissionReward.h"
#include "api/protocol/receivePresentBox.h"
#include "api/protocol/registerAccount.h"
#include "api/protocol/registerAge.h"
#include "api/protocol/registerAppleAccount.h"
#include "api/protocol/registerLineAccount.h"
#include "api/protocol/registerReview.h"
#include "api/protocol/replyFriend.h"
#include "api/protocol/resetNewFlg.h"
#include "api/protocol/reviewMessage.h"
#include "api/protocol/searchFriend.h"
#include "api/protocol/selectHighLow.h"
#include "api/protocol/selectOshiMember.h"
#include "api/protocol/sendFriendHeart.h"
#include "api/protocol/setCyalumeDeck.h"
#include "api/protocol/setIdolCardDeck.h"
#include "api/protocol/setStampDeck.h"
#include "api/protocol/timeProc.h"
#include "api/protocol/transferGameData.h"
#include "api/protocol/transferGameDataByApple.h"
#include "api/protocol/transferGameDataByLine.h"
#include "api/protocol/updatePushKey.h"
#include "api/protocol/useGbtItem.h"
#include "api/protocol/useGpItem.h"
#include "api/protocol/useHeartItem.h"

// Adds no setup of its own. The base call has to stay if anything is added here, since this
// override would otherwise hide the base's start-up work.
void Client::Awake() {
  ClientBase::Awake();
}

// Asks the operator configuration on every call instead of keeping a copy in the client. The
// result is an ordinary std::string holding the readable text, so callers should keep it no longer
// than they need it and leave it out of logs.
std::string Client::PassKey() {
  return platform::OperatorConfig::Read(&platform::OperatorConfig::apiPassPhrase).Reveal();
}

// Builds its message directly instead of through Send, which lets it set appVer before Create runs
// and hand Create's error code back. error is written only when Create fails: if RequestAPI
// returns false, error keeps the value it came in with, so the caller should initialise it and not
// read it as the reason for every false.
bool Client::Login(int& error, OnResultDelegate OnResult) {
  auto message = std::make_shared<mallowfen::protocol::login>();
  message->appVer = version;
  if (!message->Create()) {
    // Nothing has been requested yet on this path, and OnResult is destroyed uncalled. The false
    // return and error are all the caller gets, so any cleanup placed in the callback must also be
    // done for this case.
    error = message->errorCode();
    return false;
  }
  // Both the message and the callback are given away here, so neither may be used after this call.
  return RequestAPI(std::move(message), std::move(OnResult));
}

// The device id is not a parameter: it is read from GameData at the moment of the call, so it has
// to be in place there beforehand. A later change to GameData needs a new call to take effect.
bool Client::CreateDeviceKey(OnResultDelegate OnResult) {
  return Send<mallowfen::protocol::createDeviceKey>(false, std::move(OnResult),
                                                    GameData::Instance().deviceId);
}

// Passes false as Send's flag, as CreateDeviceKey, ClearAccount and the three TransferGameData
// calls do, while most requests pass true. The flag is chosen separately in every method, so
// copying a neighbour's line for a new request can bring the wrong one along.
bool Client::CreateUser(const std::string& playerName, int langType, OnResultDelegate OnResult) {
  return Send<mallowfen::protocol::createUser>(false, std::move(OnResult), playerName, langType);
}

// Only the pointer to the table names is handed on, nullptr included. The vector stays the
// caller's and must live at least until this call returns.
bool Client::GetMasterData(int groupId, const std::vector<std::string>* tableNames,
                           OnResultDelegate OnResult) {
  return Send<mallowfen::protocol::getMasterData>(true, std::move(OnResult), groupId, tableNames);
}

bool Client::DistEventReward(OnResultDelegate OnResult) {
  return Send<mallowfen::protocol::distEventReward>(true, std::move(OnResult));
}

bool Client::TimeProc(OnResultDelegate OnResult) {
  return Send<mallowfen::protocol::timeProc>(true, std::move(OnResult));
}

bool Client::RegisterReview(bool isReviewed, OnResultDelegate OnResult) {
  return Send<mallowfen::protocol::registerReview>(true, std::move(OnResult), isReviewed);
}

bool Client::UpdatePushKey(const std::string& pushKey, OnResultDelegate OnResult) {
  return Send<mallowfen::protocol::updatePushKey>(true, std::move(OnResult), pushKey);
}

bool Client::NoticeAttStatus(int status, OnResultDelegate OnResult) {
  return Send<mallowfen::protocol::noticeAttStatus>(true, std::move(OnResult), status);
}

// Four of the five int values are adjacent to another int of unrelated meaning, and bool converts
// to int as well. Swapping heartCnt with coinUpTicketId, for instance, still compiles and simply
// sends the wrong numbers, so check the order against the protocol type when adding a value.
bool Client::BeginSingleGame(int heartCnt, int coinUpTicketId, int cardExpUpTicketId,
                             int spoofingType, int cardDeckId, bool isRetry,
                             OnResultDelegate OnResult) {
  return Send<mallowfen::protocol::beginSingleGame>(true, std::move(OnResult), heartCnt,
                                                    coinUpTicketId, cardExpUpTicketId, spoofingType,
                                                    cardDeckId, isRetry);
}

// isRetry comes before param here, while BeginSingleGame puts it last. param is passed as a bare
// pointer: the caller keeps ownership and must keep the object alive at least for the length of
// the call.
bool Client::EndSingleGame(int64_t gameTransactionId, bool isRetry,
                           const mallowfen::daifugo::EndSingleGameParam* param,
                           OnResultDelegate OnResult) {
  return Send<mallowfen::protocol::endSingleGame>(true, std::move(OnResult), gameTransactionId,
                                                  isRetry, param);
}

bool Client::GetMultiOpenInfo(OnResultDelegate OnResult) {
  return Send<mallowfen::protocol::getMultiOpenInfo>(true, std::move(OnResult));
}

bool Client::UseGbtItem(OnResultDelegate OnResult) {
  return Send<mallowfen::protocol::useGbtItem>(true, std::move(OnResult));
}

bool Client::GetMultiServerInfo(int matchingType, OnResultDelegate OnResult) {
  return Send<mallowfen::protocol::getMultiServerInfo>(true, std::move(OnResult), matchingType);
}

bool Client::UseGpItem(OnResultDelegate OnResult) {
  return Send<mallowfen::protocol::useGpItem>(true, std::move(OnResult));
}

// Takes only the id of a deck. The contents of a deck are sent by SetIdolCardDeck, a separate
// request, and nothing here links the two.
bool Client::ChangeGpIdolCardDeckId(int setCardDeckId, OnResultDelegate OnResult) {
  return Send<mallowfen::protocol::changeGpIdolCardDeckId>(true, std::move(OnResult),
                                                           setCardDeckId);
}

// Only makes the request. No local account data is touched in this method, so whatever the client
// holds has to be dealt with elsewhere, for example in the callback.
bool Client::ClearAccount(OnResultDelegate OnResult) {
  return Send<mallowfen::protocol::clearAccount>(false, std::move(OnResult));
}

// Three strings in a row, which the compiler cannot tell apart: the order is device name, mail
// address, password. Mixing them up would put the password into another field of the message.
bool Client::TransferGameData(const std::string& deviceName, const std::string& mailAddress,
                              const std::string& password, OnResultDelegate OnResult) {
  return Send<mallowfen::protocol::transferGameData>(false, std::move(OnResult), deviceName,
                                                     mailAddress, password);
}

// Has no device name, unlike the mail and Apple variants, because this message is given the access
// token alone.
bool Client::TransferGameDataByLine(const std::string& accessToken, OnResultDelegate OnResult) {
  return Send<mallowfen::protocol::transferGameDataByLine>(false, std::move(OnResult), accessToken);
}

// The device name goes first and the Apple response second; both are strings, so a swap compiles.
bool Client::TransferGameDataByApple(const std::string& deviceName,
                                     const std::string& appleResponse, OnResultDelegate OnResult) {
  return Send<mallowfen::protocol::transferGameDataByApple>(false, std::move(OnResult), deviceName,
                                                            appleResponse);
}

// Passes true where TransferGameData passes false, as do the LINE and Apple registrations compared
// with their transfer counterparts. The question is given by its id, and only the answer travels
// as text.
bool Client::RegisterAccount(const std::string& mailAddress, int questionId,
                             const std::string& answer, OnResultDelegate OnResult) {
  return Send<mallowfen::protocol::registerAccount>(true, std::move(OnResult), mailAddress,
                                                    questionId, answer);
}

bool Client::RegisterLineAccount(const std::string& accessToken, OnResultDelegate OnResult) {
  return Send<mallowfen::protocol::registerLineAccount>(true, std::move(OnResult), accessToken);
}

// isForceRegist is forwarded as given. This method neither asks for confirmation nor retries with
// true after a refusal, so that decision belongs to the caller.
bool Client::RegisterAppleAccount(const std::string& appleResponse, bool isForceRegist,
                                  OnResultDelegate OnResult) {
  return Send<mallowfen::protocol::registerAppleAccount>(true, std::move(OnResult), appleResponse,
                                                         isForceRegist);
}

bool Client::CancelLineAccount(OnResultDelegate OnResult) {
  return Send<mallowfen::protocol::cancelLineAccount>(false, std::move(OnResult));
}

bool Client::CancelAppleAccount(OnResultDelegate OnResult) {
  return Send<mallowfen::protocol::cancelAppleAccount>(true, std::move(OnResult));
}

bool Client::GetCollectionInfoList(OnResultDelegate OnResult) {
  return Send<mallowfen::protocol::getCollectionInfoList>(true, std::move(OnResult));
}

bool Client::GetIdolCardList(int memberId, OnResultDelegate OnResult) {
  return Send<mallowfen::protocol::getIdolCardList>(true, std::move(OnResult), memberId);
}

// The decks arrive as a shared_ptr and are handed on as one, so unlike the raw pointers of
// SetCyalumeDeck and SetStampDeck they come with shared ownership. An empty pointer is passed on
// too.
bool Client::SetIdolCardDeck(int setCardDeckId, const std::shared_ptr<userIdolCardDeckList>& decks,
                             OnResultDelegate OnResult) {
  return Send<mallowfen::protocol::setIdolCardDeck>(true, std::move(OnResult), setCardDeckId,
                                                    decks);
}

// The deck id is an int but the card serial number is 64-bit. The wider value also accepts an int,
// so passing a card id in place of the serial number compiles without complaint.
bool Client::GetAutoSelectDeckList(int setCardDeckId, int64_t setCardSerialNo,
                                   OnResultDelegate OnResult) {
  return Send<mallowfen::protocol::getAutoSelectDeckList>(true, std::move(OnResult), setCardDeckId,
                                                          setCardSerialNo);
}

// decks is a bare pointer to the vector, although the elements are shared. Sharing an element does
// not keep the vector itself alive, so the caller must hold it at least until the call returns.
bool Client::SetCyalumeDeck(int cyalumeDeckId,
                            const std::vector<std::shared_ptr<userCyalumeDeck>>* decks,
                            OnResultDelegate OnResult) {
  return Send<mallowfen::protocol::setCyalumeDeck>(true, std::move(OnResult), cyalumeDeckId, decks);
}

// The same ownership rule holds as for SetCyalumeDeck: the vector remains the caller's.
bool Client::SetStampDeck(int deckId, const std::vector<std::shared_ptr<userStampDeck>>* decks,
                          OnResultDelegate OnResult) {
  return Send<mallowfen::protocol::setStampDeck>(true, std::move(OnResult), deckId, decks);
}

// Serial numbers have to stay int64_t the whole way. Forced through a 32-bit int, 4294967297 would
// typically become 1 and name a different card.
bool Client::ChangeHomeLockCard(int64_t cardSerialNo, OnResultDelegate OnResult) {
  return Send<mallowfen::protocol::changeHomeLockCard>(true, std::move(OnResult), cardSerialNo);
}

bool Client::ChangeOshiIdolCard(int64_t cardSerialNo, OnResultDelegate OnResult) {
  return Send<mallowfen::protocol::changeOshiIdolCard>(true, std::move(OnResult), cardSerialNo);
}

bool Client::GetIdolMovieUrl(int64_t cardSerialNo, OnResultDelegate OnResult) {
  return Send<mallowfen::protocol::getIdolMovieUrl>(true, std::move(OnResult), cardSerialNo);
}

// The flag type uses the protocol's own code enum, while the target is a plain int that is not
// matched against that type here.
bool Client::ResetNewFlg(mallowfen::protocol::codes::resetNewFlg::FlagType targetTypes,
                         int targetId, OnResultDelegate OnResult) {
  return Send<mallowfen::protocol::resetNewFlg>(true, std::move(OnResult), targetTypes, targetId);
}

bool Client::GetMstShop(int countryType, OnResultDelegate OnResult) {
  return Send<mallowfen::protocol::getMstShop>(true, std::move(OnResult), countryType);
}

// Shop type, goods id and country type are all int, in that order. GetMstShop takes the country
// type as well, and nothing here makes sure that the two calls were given the same one.
bool Client::DeclarePurchase(int shopType, int goodsId, int countryType,
                             OnResultDelegate OnResult) {
  return Send<mallowfen::protocol::declarePurchase>(true, std::move(OnResult), shopType, goodsId,
                                                    countryType);
}

// Both store records are always handed on, whichever platform is running. This method does not
// pick one or check that exactly one is filled, so the caller decides which pointer is left empty.
bool Client::Purchase(bool isRestore, const std::shared_ptr<iosPurchase>& ios,
                      const std::shared_ptr<androidPurchase>& android, OnResultDelegate OnResult) {
  return Send<mallowfen::protocol::purchase>(true, std::move(OnResult), isRestore, ios, android);
}

// Identified by the 64-bit transaction id, not by the goods id that DeclarePurchase takes.
bool Client::CancelPurchase(int64_t purchaseTransactionId, OnResultDelegate OnResult) {
  return Send<mallowfen::protocol::cancelPurchase>(true, std::move(OnResult),
                                                   purchaseTransactionId);
}

bool Client::RegisterAge(mallowfen::protocol::codes::registerAge::AgeType ageType,
                         OnResultDelegate OnResult) {
  return Send<mallowfen::protocol::registerAge>(true, std::move(OnResult), ageType);
}

bool Client::GetGachaInfo(int memberId, OnResultDelegate OnResult) {
  return Send<mallowfen::protocol::getGachaInfo>(true, std::move(OnResult), memberId);
}

// The gacha id comes before the member id. GetGachaInfo takes a member id alone, so the two calls
// do not share a first argument.
bool Client::Gacha(int gachaId, int memberId, OnResultDelegate OnResult) {
  return Send<mallowfen::protocol::gacha>(true, std::move(OnResult), gachaId, memberId);
}

bool Client::GetExchangeInfo(OnResultDelegate OnResult) {
  return Send<mallowfen::protocol::getExchangeInfo>(true, std::move(OnResult));
}

bool Client::Exchange(int goodsId, OnResultDelegate OnResult) {
  return Send<mallowfen::protocol::exchange>(true, std::move(OnResult), goodsId);
}

bool Client::PlayVideo(int type, OnResultDelegate OnResult) {
  return Send<mallowfen::protocol::playVideo>(true, std::move(OnResult), type);
}

bool Client::UseHeartItem(OnResultDelegate OnResult) {
  return Send<mallowfen::protocol::useHeartItem>(true, std::move(OnResult));
}

bool Client::GetMstNotice(OnResultDelegate OnResult) {
  return Send<mallowfen::protocol::getMstNotice>(true, std::move(OnResult));
}

bool Client::GetMstEventNotice(int eventId, OnResultDelegate OnResult) {
  return Send<mallowfen::protocol::getMstEventNotice>(true, std::move(OnResult), eventId);
}

// This and GetMultiSpecialEventInfo have the same signature but send different messages. eventType
// does not choose between them; the caller does, by the method it calls.
bool Client::GetMultiBasicEventInfo(int eventType, OnResultDelegate OnResult) {
  return Send<mallowfen::protocol::getMultiBasicEventInfo>(true, std::move(OnResult), eventType);
}

bool Client::GetMultiSpecialEventInfo(int eventType, OnResultDelegate OnResult) {
  return Send<mallowfen::protocol::getMultiSpecialEventInfo>(true, std::move(OnResult), eventType);
}

bool Client::GetPictureMatchInfo(OnResultDelegate OnResult) {
  return Send<mallowfen::protocol::getPictureMatchInfo>(true, std::move(OnResult));
}

// idx is sent as it is, with no bounds check, so an index counted from the wrong base goes out
// unnoticed.
bool Client::OpenPictureMatchCard(int idx, OnResultDelegate OnResult) {
  return Send<mallowfen::protocol::openPictureMatchCard>(true, std::move(OnResult), idx);
}

// The protocol type is spelled openLockbox, with a small b, so a case-sensitive search for this
// method's name will miss it.
bool Client::OpenLockBox(int keyType, int keyCnt, OnResultDelegate OnResult) {
  return Send<mallowfen::protocol::openLockbox>(true, std::move(OnResult), keyType, keyCnt);
}

// The bet count goes first and the selection second, both as int.
bool Client::SelectHighLow(int betCnt, int selectType, OnResultDelegate OnResult) {
  return Send<mallowfen::protocol::selectHighLow>(true, std::move(OnResult), betCnt, selectType);
}

// Takes no amount or game id, so the request cannot say what is to be paid back; the client
// supplies nothing beyond the message itself.
bool Client::PayBackHighLow(OnResultDelegate OnResult) {
  return Send<mallowfen::protocol::payBackHighLow>(true, std::move(OnResult));
}

bool Client::GetMissionInfo(mallowfen::protocol::codes::getMissionInfo::MissionGetType type,
                            OnResultDelegate OnResult) {
  return Send<mallowfen::protocol::getMissionInfo>(true, std::move(OnResult), type);
}

// Each argument is one string, even though the names are plural. No joining or splitting happens
// here, so the caller must deliver each list already in the form the message expects, and in the
// order sequences, mission ids, event mission ids.
bool Client::ReceiveMissionReward(const std::string& missionSeqs, const std::string& missionIds,
                                  const std::string& eventMissionIds, OnResultDelegate OnResult) {
  return Send<mallowfen::protocol::receiveMissionReward>(true, std::move(OnResult), missionSeqs,
                                                         missionIds, eventMissionIds);
}

bool Client::GetPresentBoxInfo(int64_t presentSeq, OnResultDelegate OnResult) {
  return Send<mallowfen::protocol::getPresentBoxInfo>(true, std::move(OnResult), presentSeq);
}

// presentSeq is passed even when isBulk is true; it is not cleared here. A bool also converts to
// int64_t, so the last two arguments can be swapped without a compile error.
bool Client::ReceivePresentBox(int presentBoxType, bool isBulk, int64_t presentSeq,
                               OnResultDelegate OnResult) {
  return Send<mallowfen::protocol::receivePresentBox>(true, std::move(OnResult), presentBoxType,
                                                      isBulk, presentSeq);
}

bool Client::ChangeName(const std::string& playerName, OnResultDelegate OnResult) {
  return Send<mallowfen::protocol::changeName>(true, std::move(OnResult), playerName);
}

// Takes no name, so it cannot test a particular one: the proposed name is first sent by
// ChangeName. The flag differs too, false here and true there.
bool Client::CheckChangeName(OnResultDelegate OnResult) {
  return Send<mallowfen::protocol::checkChangeName>(false, std::move(OnResult));
}

bool Client::ChangeIcon(int iconId, OnResultDelegate OnResult) {
  return Send<mallowfen::protocol::changeIcon>(true, std::move(OnResult), iconId);
}

bool Client::ChangeSyogo(int syogoId, OnResultDelegate OnResult) {
  return Send<mallowfen::protocol::changeSyogo>(true, std::move(OnResult), syogoId);
}

bool Client::SelectOshiMember(int memberId, OnResultDelegate OnResult) {
  return Send<mallowfen::protocol::selectOshiMember>(true, std::move(OnResult), memberId);
}

bool Client::GetFriendInfo(mallowfen::protocol::codes::getFriendInfo::getFriendTypes type,
                           OnResultDelegate OnResult) {
  return Send<mallowfen::protocol::getFriendInfo>(true, std::move(OnResult), type);
}

// Other players are named by a string id in the friend calls, unlike the numeric ids used for
// cards, members and goods.
bool Client::SearchFriend(const std::string& targetUserId, OnResultDelegate OnResult) {
  return Send<mallowfen::protocol::searchFriend>(true, std::move(OnResult), targetUserId);
}

bool Client::ApplyFriend(const std::string& targetUserId, OnResultDelegate OnResult) {
  return Send<mallowfen::protocol::applyFriend>(true, std::move(OnResult), targetUserId);
}

// Accepting and refusing share one message, and isAccept alone separates them. Withdrawing one's
// own application is a different request, CancelApplyFriend, and ending a friendship is
// BreakFriend.
bool Client::ReplyFriend(const std::string& targetUserId, bool isAccept,
                         OnResultDelegate OnResult) {
  return Send<mallowfen::protocol::replyFriend>(true, std::move(OnResult), targetUserId, isAccept);
}

bool Client::BreakFriend(const std::string& targetUserId, OnResultDelegate OnResult) {
  return Send<mallowfen::protocol::breakFriend>(true, std::move(OnResult), targetUserId);
}

bool Client::CancelApplyFriend(const std::string& targetUserId, OnResultDelegate OnResult) {
  return Send<mallowfen::protocol::cancelApplyFriend>(true, std::move(OnResult), targetUserId);
}

// A separate request from SendFriendHeart, which does not call it or look at its result. A caller
// that wants the check first must start the sending from this call's callback.
bool Client::CheckSendFriendHeart(const std::string& targetUserId, OnResultDelegate OnResult) {
  return Send<mallowfen::protocol::checkSendFriendHeart>(true, std::move(OnResult), targetUserId);
}

bool Client::SendFriendHeart(const std::string& targetUserId, int type, OnResultDelegate OnResult) {
  return Send<mallowfen::protocol::sendFriendHeart>(true, std::move(OnResult), targetUserId, type);
}

bool Client::CreateSnsInviteUrl(OnResultDelegate OnResult) {
  return Send<mallowfen::protocol::createSnsInviteUrl>(true, std::move(OnResult));
}

// Both ids are strings, with the inviting user first and the invite transaction second. That
// transaction id is text here, whereas the game and purchase transaction ids are int64_t.
bool Client::GetSnsFriendInviteInfo(const std::string& inviteUserId,
                                    const std::string& inviteTransactionId,
                                    OnResultDelegate OnResult) {
  return Send<mallowfen::protocol::getSnsFriendInviteInfo>(true, std::move(OnResult), inviteUserId,
                                                           inviteTransactionId);
}

// The message is made of word ids packed into one string, not free text, and the string is
// forwarded without being parsed.
bool Client::PostMessage(const std::string& wordIds, OnResultDelegate OnResult) {
  return Send<mallowfen::protocol::postMessage>(true, std::move(OnResult), wordIds);
}

bool Client::ReviewMessage(int messageId, OnResultDelegate OnResult) {
  return Send<mallowfen::protocol::reviewMessage>(true, std::move(OnResult), messageId);
}

// Ranking type, member and team type are three plain ints, so a call with two of them exchanged
// compiles and asks for another ranking. All three are passed every time, including any that a
// given ranking type may not need.
bool Client::GetGameRanking(int rankingType, int memberId, int teamType,
                            OnResultDelegate OnResult) {
  return Send<mallowfen::protocol::getGameRanking>(true, std::move(OnResult), rankingType, memberId,
                                                   teamType);
}

bool Client::GetGameRecordHistory(OnResultDelegate OnResult) {
  return Send<mallowfen::protocol::getGameRecordHistory>(true, std::move(OnResult));
}

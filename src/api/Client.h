#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "api/ClientBase.h"
#include "data/ProtocolCodes.h"
#include "engine/scene/Singleton.h"
#include "match/EndSingleGameParam.h"

class userIdolCardDeckList;
class userCyalumeDeck;
class userStampDeck;
class iosPurchase;
class androidPurchase;

// The one object through which the client talks to the game's API server:
// one method per server command. A method builds the command's message, lets
// it build its request and queues it with the callback. It returns true when
// the request was queued, and then the callback runs exactly once, later, on
// the main thread; false when the player is not logged in (for the methods
// that need a login), the request could not be built or the pipeline has no
// queue yet, and then the callback never runs and nothing is sent.
//
// A long-lived single instance, a component service (`Client::Instance()`,
// nullptr until one is created): a second one destroys itself when it is
// created. The pass phrase of the body cipher is the
// installed operator configuration's, read at each use, and never logged.
class Client : public engine::Singleton<Client, ClientBase> {
 public:
  std::string PassKey() override;

  // Start-up and login.
  // Not gated. Build failures go to `error` (-1 common part, -2 login keys).
  bool Login(int& error, OnResultDelegate OnResult);
  bool CreateDeviceKey(OnResultDelegate OnResult);  // not gated
  bool CreateUser(const std::string& playerName, int langType,
                  OnResultDelegate OnResult);  // not gated
  bool GetMasterData(int groupId, const std::vector<std::string>* tableNames,
                     OnResultDelegate OnResult);
  bool DistEventReward(OnResultDelegate OnResult);
  bool TimeProc(OnResultDelegate OnResult) override;
  bool RegisterReview(bool isReviewed, OnResultDelegate OnResult);
  bool UpdatePushKey(const std::string& pushKey, OnResultDelegate OnResult);
  bool NoticeAttStatus(int status, OnResultDelegate OnResult);

  // Matches.
  bool BeginSingleGame(int heartCnt, int coinUpTicketId, int cardExpUpTicketId, int spoofingType,
                       int cardDeckId, bool isRetry, OnResultDelegate OnResult);
  bool EndSingleGame(int64_t gameTransactionId, bool isRetry,
                     const mallowfen::daifugo::EndSingleGameParam* param,
                     OnResultDelegate OnResult);
  bool GetMultiOpenInfo(OnResultDelegate OnResult);
  bool UseGbtItem(OnResultDelegate OnResult);
  bool GetMultiServerInfo(int matchingType, OnResultDelegate OnResult);
  bool UseGpItem(OnResultDelegate OnResult);
  bool ChangeGpIdolCardDeckId(int setCardDeckId, OnResultDelegate OnResult);

  // Account registration and transfer.
  bool ClearAccount(OnResultDelegate OnResult);  // not gated
  bool TransferGameData(const std::string& deviceName, const std::string& mailAddress,
                        const std::string& password, OnResultDelegate OnResult);  // not gated
  bool TransferGameDataByLine(const std::string& accessToken,
                              OnResultDelegate OnResult);  // not gated
  bool TransferGameDataByApple(const std::string& deviceName, const std::string& appleResponse,
                               OnResultDelegate OnResult);  // not gated
  bool RegisterAccount(const std::string& mailAddress, int questionId, const std::string& answer,
                       OnResultDelegate OnResult);
  bool RegisterLineAccount(const std::string& accessToken, OnResultDelegate OnResult);
  bool RegisterAppleAccount(const std::string& appleResponse, bool isForceRegist,
                            OnResultDelegate OnResult);
  bool CancelLineAccount(OnResultDelegate OnResult);  // not gated
  bool CancelAppleAccount(OnResultDelegate OnResult);

  // Collection, cards and decks.
  bool GetCollectionInfoList(OnResultDelegate OnResult);
  bool GetIdolCardList(int memberId, OnResultDelegate OnResult);
  bool SetIdolCardDeck(int setCardDeckId, const std::shared_ptr<userIdolCardDeckList>& decks,
                       OnResultDelegate OnResult);
  bool GetAutoSelectDeckList(int setCardDeckId, int64_t setCardSerialNo, OnResultDelegate OnResult);
  bool SetCyalumeDeck(int cyalumeDeckId, const std::vector<std::shared_ptr<userCyalumeDeck>>* decks,
                      OnResultDelegate OnResult);
  bool SetStampDeck(int deckId, const std::vector<std::shared_ptr<userStampDeck>>* decks,
                    OnResultDelegate OnResult);
  bool ChangeHomeLockCard(int64_t cardSerialNo, OnResultDelegate OnResult);
  bool ChangeOshiIdolCard(int64_t cardSerialNo, OnResultDelegate OnResult);
  bool GetIdolMovieUrl(int64_t cardSerialNo, OnResultDelegate OnResult);
  bool ResetNewFlg(mallowfen::protocol::codes::resetNewFlg::FlagType targetTypes, int targetId,
                   OnResultDelegate OnResult);

  // Shop, purchase, gacha and exchange.
  bool GetMstShop(int countryType, OnResultDelegate OnResult);
  bool DeclarePurchase(int shopType, int goodsId, int countryType, OnResultDelegate OnResult);
  bool Purchase(bool isRestore, const std::shared_ptr<iosPurchase>& ios,
                const std::shared_ptr<androidPurchase>& android, OnResultDelegate OnResult);
  bool CancelPurchase(int64_t purchaseTransactionId, OnResultDelegate OnResult);
  bool RegisterAge(mallowfen::protocol::codes::registerAge::AgeType ageType,
                   OnResultDelegate OnResult);
  bool GetGachaInfo(int memberId, OnResultDelegate OnResult);
  bool Gacha(int gachaId, int memberId, OnResultDelegate OnResult);
  bool GetExchangeInfo(OnResultDelegate OnResult);
  bool Exchange(int goodsId, OnResultDelegate OnResult);
  bool PlayVideo(int type, OnResultDelegate OnResult);
  bool UseHeartItem(OnResultDelegate OnResult);

  // Events, minigames, missions, notices and presents.
  bool GetMstNotice(OnResultDelegate OnResult);
  bool GetMstEventNotice(int eventId, OnResultDelegate OnResult);
  bool GetMultiBasicEventInfo(int eventType, OnResultDelegate OnResult);
  bool GetMultiSpecialEventInfo(int eventType, OnResultDelegate OnResult);
  bool GetPictureMatchInfo(OnResultDelegate OnResult);
  bool OpenPictureMatchCard(int idx, OnResultDelegate OnResult);
  bool OpenLockBox(int keyType, int keyCnt, OnResultDelegate OnResult);
  bool SelectHighLow(int betCnt, int selectType, OnResultDelegate OnResult);
  bool PayBackHighLow(OnResultDelegate OnResult);
  bool GetMissionInfo(mallowfen::protocol::codes::getMissionInfo::MissionGetType type,
                      OnResultDelegate OnResult);
  bool ReceiveMissionReward(const std::string& missionSeqs, const std::string& missionIds,
                            const std::string& eventMissionIds, OnResultDelegate OnResult);
  bool GetPresentBoxInfo(int64_t presentSeq, OnResultDelegate OnResult);
  bool ReceivePresentBox(int presentBoxType, bool isBulk, int64_t presentSeq,
                         OnResultDelegate OnResult);

  // Profile and friends.
  bool ChangeName(const std::string& playerName, OnResultDelegate OnResult);
  bool CheckChangeName(OnResultDelegate OnResult);  // not gated
  bool ChangeIcon(int iconId, OnResultDelegate OnResult);
  bool ChangeSyogo(int syogoId, OnResultDelegate OnResult);
  bool SelectOshiMember(int memberId, OnResultDelegate OnResult);
  bool GetFriendInfo(mallowfen::protocol::codes::getFriendInfo::getFriendTypes type,
                     OnResultDelegate OnResult);
  bool SearchFriend(const std::string& targetUserId, OnResultDelegate OnResult);
  bool ApplyFriend(const std::string& targetUserId, OnResultDelegate OnResult);
  bool ReplyFriend(const std::string& targetUserId, bool isAccept, OnResultDelegate OnResult);
  bool BreakFriend(const std::string& targetUserId, OnResultDelegate OnResult);
  bool CancelApplyFriend(const std::string& targetUserId, OnResultDelegate OnResult);
  bool CheckSendFriendHeart(const std::string& targetUserId, OnResultDelegate OnResult);
  bool SendFriendHeart(const std::string& targetUserId, int type, OnResultDelegate OnResult);
  bool CreateSnsInviteUrl(OnResultDelegate OnResult);
  bool GetSnsFriendInviteInfo(const std::string& inviteUserId,
                              const std::string& inviteTransactionId, OnResultDelegate OnResult);

  // Messages, rankings and records.
  bool PostMessage(const std::string& wordIds, OnResultDelegate OnResult);
  bool ReviewMessage(int messageId, OnResultDelegate OnResult);
  bool GetGameRanking(int rankingType, int memberId, int teamType, OnResultDelegate OnResult);
  bool GetGameRecordHistory(OnResultDelegate OnResult);

 protected:
  void Awake() override;

 private:
  template <class M, class... A>
  bool Send(bool gated, OnResultDelegate onResult, A&&... args) {
    if (gated && !IsLogin()) return false;
    auto message = std::make_shared<M>();
    message->appVer = version;
    if (!message->Create(std::forward<A>(args)...)) return false;
    return RequestAPI(std::move(message), std::move(onResult));
  }
};

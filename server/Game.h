#pragma once

#include <array>

#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <shared_mutex>
#include <string>
#include <vector>

#include "Content.h"
#include "Db.h"
#include "MasterData.h"
#include "Operator.h"
#include "WriterThread.h"

namespace refserver {

// A command refused: becomes a failure reply (resultType 1).
struct CommandFailure {
  int resultCode = 1;
  std::string dialogMsg;
  int nextSceneType = 3;
  nlohmann::json extra = nlohmann::json::object();
};

// The request was malformed (missing key, wrong type).
struct BadRequest {
  std::string what;
};

// The game's behaviour behind the 78 API commands, with its state in SQLite.
// Thread-safe. A command that changes nothing runs as a reader on a snapshot
// of the committed state, beside any other; one that writes runs as the
// writer, one at a time, inside one transaction, in the order the writers
// arrived. The player's data every reply carries is read after the commit,
// outside the writers' turn.
class Game {
 public:
  using Clock = std::function<std::chrono::system_clock::time_point()>;

  // With a seed every id, token and draw repeats from run to run; without one
  // they come from the system's cryptographic generator.
  Game(Db& db, const Content& content, MasterData& master, const OperatorSettings& op,
       std::optional<uint64_t> seed);

  // Every command the server knows, by name (78).
  static const std::vector<std::string>& Commands();
  static bool IsKnown(const std::string& command);
  // Whether the command needs deviceKey, userId and token together.
  static bool IsGated(const std::string& command);

  // Runs one command on a decrypted request and gives the whole reply,
  // the flags every reply carries included. Never throws for bad input.
  nlohmann::json Handle(const std::string& command, const nlohmann::json& request);

  // The flags every reply repeats, for replies the command did not make.
  nlohmann::json ReplyEnvelope();

  void SetClock(Clock clock);
  void SetMatchServer(std::string host, int port);
  // Changes a master table's version while requests may be running.
  void SetMasterVersion(const std::string& tableName, int version);
  // The terms and privacy-policy versions a login must have accepted.
  void SetTermsVersions(int contractVerId, int privacyPolicyVerId);
  int ContractVersion() const { return contractVer_; }
  // Whether every login shows the start-up popups (login bonuses, notices);
  // off, only a player's "startup" admin event shows them, at the next login.
  void SetStartupPopups(bool on) { startupPopups_ = on; }
  // The login-bonus sheets every login shows unless an admin "startup"
  // event said otherwise for the player: keys "daily", "subscription",
  // "special", "birthday", "comeBack" (true or false; a missing key is
  // false). Without it, all or none as SetStartupPopups says.
  void SetStartupSheets(const nlohmann::json& sheets);
  // Whether the game events (the admin events marked so in AdminEvents) are
  // on for every player: on, each is switched on as the event with no
  // further fields would, for every player now (once per player and event,
  // so a restart keeps what the player did with it) and for each new player
  // at creation. Off (the default), only a player's admin event does.
  void SetGameEvents(bool on);
  int PrivacyVersion() const { return privacyVer_; }
  // The user an authentication key of getMultiServerInfo was issued to
  // (0 when unknown), with its matching type.
  int64_t AuthKeyOwner(int64_t authKey, int* matchingType = nullptr);
  // A player's purchase rows (declared, credited, withdrawn) with the number
  // credited, per product and in all (admin route, tests).
  nlohmann::json PurchaseRows(int64_t userId);
  // A player's coins, hearts, rank and classes, and how many online matches
  // credited them (admin route, walks); an empty object for nobody.
  nlohmann::json PlayerSummary(int64_t userId);
  // Admin changes of one player ("userId", else the newest player), each in
  // one transaction on the writer thread; BadRequest names what is refused.
  // AdminProfile sets the counters of "set", each range-checked, all or none.
  // Also the worn icon and title, the favourite member and the favourite
  // card of the deck in use (IsWornKey), each checked against the content.
  nlohmann::json AdminProfile(const nlohmann::json& body);
  // AdminEvent fires the event "name" (AdminEvents) for the player.
  nlohmann::json AdminEvent(const nlohmann::json& body);
  // AdminGrant gives the player "cards" ({cardId, level?, suicidePctg?}) and
  // "icons" ({iconId, cnt?}), all checked first; answers the new serials.
  nlohmann::json AdminGrant(const nlohmann::json& body);
  // AdminIdolMessage posts "message" as the current message of member
  // "memberId" (else the player's favourite), with "goodCnt" goods; answers
  // its id.
  nlohmann::json AdminIdolMessage(const nlohmann::json& body);

  struct User {
    int64_t userId = 0;
    std::string encryptUserId;
    std::string deviceKey;
    std::string token;
    int contractVer = 0;
    int privacyVer = 0;
    nlohmann::json profile;
  };
  // A player as last committed (never a command's rows still in its
  // transaction); nullopt when unknown.
  std::optional<User> CommittedUser(int64_t userId);
  // The player's chosen stamp deck (five ids, 0 for an empty place) and
  // glowstick deck (id and stock of each place), as last committed.
  struct MatchDecks {
    std::vector<int> stamps;
    std::vector<std::pair<int, int>> cyalumes;
  };
  MatchDecks CommittedMatchDecks(int64_t userId);
  // Credits a player the result of an online match once: `places` are the
  // finishing places (1..4) by seat, `fouls` the foul finishes, `seat` the
  // player's. The result is what the result screens read, as an offline
  // match's end gives it, with the player's data after the credit; asked
  // again for the same match (`matchKey`), the result stored the first time.
  // Runs on the writer thread. An empty object when the player is unknown.
  nlohmann::json CreditOnlineResult(int64_t userId, const std::string& matchKey,
                                    const std::array<int, 4>& places,
                                    const std::array<bool, 4>& fouls, int seat);

 private:
  struct Ctx {
    const std::string& command;
    const nlohmann::json& req;
    std::optional<User> storage;
    User* user = nullptr;
    void Use(User u) {
      storage = std::move(u);
      user = &*storage;
    }
  };
  using Handler = nlohmann::json (Game::*)(Ctx&);
  static const std::map<std::string, Handler>& Handlers();
  using AdminEventHandler = nlohmann::json (Game::*)(User&, const nlohmann::json& body);
  struct AdminEventRow {
    AdminEventHandler fire;
    // A game event: one of Home's events, switched on by SetGameEvents.
    bool gameEvent = false;
  };
  static const std::map<std::string, AdminEventRow>& AdminEvents();
  // Fires every game event the player has not had switched on yet, with no
  // further fields, and notes them in the profile.
  void SwitchOnGameEvents(User& u);
  int64_t AdminUserId(const nlohmann::json& body);
  nlohmann::json AdminChange(const nlohmann::json& body,
                             const std::function<nlohmann::json(User&)>& change);

  // A command's attempt to draw from the generator as a reader.
  struct NeedsWrite {};

  void CreateSchema();
  nlohmann::json Failure(const CommandFailure& f) const;
  // Runs the command as the writer (in its transaction) or as a reader (on
  // the caller's snapshot); a reader gives nullopt when the command would
  // write. The player it ran for, if any, goes to *user.
  std::optional<nlohmann::json> Run(Handler handler, const std::string& command,
                                    const nlohmann::json& request, bool write,
                                    std::optional<User>* user);
  static bool SameState(const User& a, const User& b);
  nlohmann::json Envelope() const;
  int64_t NowSec() const;
  std::string DateText() const;
  std::string DateText(int64_t sec) const;
  uint64_t Rand();
  std::string RandomText(size_t n, const char* alphabet);

  // Identity.
  std::optional<User> LoadUser(int64_t userId);
  std::optional<User> LoadUserByEncryptId(const std::string& encryptUserId);
  void SaveUser(const User& u);
  User& Identify(Ctx& c, bool needToken);

  // Player state.
  void GrantStarterItems(User& u);
  void RefreshTimers(User& u);
  nlohmann::json UserData(User& u);
  nlohmann::json UserInfo(User& u);
  nlohmann::json Banner(int id, int type, const std::string& webUrl, const std::string& title,
                        const std::string& body) const;
  nlohmann::json HomeBanners(bool stampBanner) const;
  // Notices and the start-up popups (GameNotices.cpp).
  int LatestNoticeId() const;
  bool StartupNotice(const nlohmann::json& profile) const;
  nlohmann::json AdminStartup(User& u, const nlohmann::json& body);
  // The login-bonus sheets besides the daily one, from content/loginbonus.json.
  void LoginBonusLists(nlohmann::json& info) const;
  // The sheet flags of this login: those the "startup" event set, used once.
  nlohmann::json TakeStartupFlags(User& u) const;
  // Missions (GameMissions.cpp): the tables "missions" and "extraMissions";
  // a weekly entry's sequence names its week and mission.
  std::vector<const nlohmann::json*> MissionRows() const;
  static int64_t WeeklySeq(int week, int missionId);
  nlohmann::json AdminMissions(User& u, const nlohmann::json& body);
  // Presents (GamePresents.cpp).
  nlohmann::json AdminPresents(User& u, const nlohmann::json& body);
  static bool IsWornKey(const std::string& key);
  void CheckWorn(const std::string& key, const nlohmann::json& value) const;
  void SetWorn(User& u, const std::string& key, int value);
  nlohmann::json ModeSelectBanners() const;
  nlohmann::json CardJson(int64_t serialNo);
  nlohmann::json CardJsonRow(const Db::Row& row);
  std::vector<Db::Row> Cards(int64_t userId);
  int64_t AddCard(int64_t userId, int cardId);
  int ItemCount(int64_t userId, const std::string& kind, int itemId);
  void AddItem(int64_t userId, const std::string& kind, int itemId, int cnt);
  nlohmann::json Items(int64_t userId, const std::string& kind, const char* idKey,
                       const char* cntKey);
  // The cards of a deck (its non-empty slots in slot order) and its
  // favourite card; empty for a deck the player does not have.
  std::vector<int64_t> DeckCards(int64_t userId, int deckId, int64_t* oshi = nullptr);
  // Card decks (GameDecks.cpp): normal decks 1..3, secondary decks 101..102,
  // each five slots N, R, SR, UR, SEC (0 an empty slot).
  static const std::vector<int>& CardDeckIds();
  static bool IsCardDeckId(int deckId);
  // Whether a card of that rarity type may lie in that slot of the deck: a
  // normal deck's slot k takes the rarity types 2k + 1 and 2k + 2, a
  // secondary deck's every slot 9 and 10.
  static bool SlotFits(int deckId, size_t slot, int rarityType);
  std::vector<int64_t> DeckSlots(int64_t userId, int deckId, int64_t* oshi = nullptr);
  void SaveDeck(int64_t userId, int deckId, int64_t oshi, const std::vector<int64_t>& slots);
  static nlohmann::json EmptySlotJson();
  static int GpSuicidePctg(const nlohmann::json& contentCard, int level);
  void GrantStarterCards(int64_t userId);
  // The graduated member's two cards and the starter copy with boostStatus 2.
  void GrantStarterArchive(int64_t userId);
  std::vector<int> IdDeck(int64_t userId, const std::string& kind, int deckId);
  void SetIdDeck(int64_t userId, const std::string& kind, int deckId, const std::vector<int>& ids);
  // Stores every deck of the request's list listKey: deckIdKey 1 to 3, slots
  // idKey1 to idKey5 (0 empty); checkId throws the failure for a wrong id.
  void SetIdDecks(Ctx& c, const char* listKey, const char* deckIdKey, const char* idKey,
                  const std::string& kind, const std::function<void(int)>& checkId);
  void GiveReward(User& u, int rewardType, int rewardId, int rewardCnt);
  // Whether GiveReward would keep all of rewardCnt: false when the player's
  // holding would pass its cap (what GiveReward would cut off).
  bool RewardFits(User& u, int rewardType, int rewardId, int rewardCnt);
  void AddPresent(int64_t userId, int boxType, int rewardType, int rewardId, int rewardCnt,
                  const std::string& title, const std::string& body);
  nlohmann::json Presents(int64_t userId, int boxType);
  nlohmann::json FriendCard(const User& other);
  // The player's relations of `state` (1 friends, 2 received, 3 sent).
  nlohmann::json FriendList(const User& u, int state);
  int MaxFriendCnt(const User& u) const;
  void MakeFriends(const User& me, const User& them);
  void RecordRequest(int64_t from, int64_t to);
  int IntimacyExp(const User& u, int memberId);
  nlohmann::json Intimacy(const User& u, int memberId);
  int IntimacyLevel(int exp) const;
  void CreditProduct(User& u, const std::string& productId);
  // The card report of one drawn card: a new card is added at level 1; one
  // held already takes the repeat experience, with its level-ups.
  nlohmann::json GachaCardReport(User& u, int cardId, bool isNew);
  // Credits a Google Play receipt once: 1 credited now, 2 credited before, 3
  // refused (not signed for our store, or naming no product). The purchase
  // declared as txn (0: none) takes the receipt; else a new one is recorded
  // as created then (the time of recording when not given).
  int CreditAndroidReceipt(User& u, const std::string& data, const std::string& signature,
                           int64_t txn, std::optional<int64_t> created = std::nullopt);

  // Request readers.
  static int64_t ReqInt(const nlohmann::json& req, const char* key);
  static int64_t ReqInt(const nlohmann::json& req, const char* key, int64_t fallback);
  static bool ReqBool(const nlohmann::json& req, const char* key, bool fallback);
  static std::string ReqString(const nlohmann::json& req, const char* key);
  static std::string ReqString(const nlohmann::json& req, const char* key, std::string fallback);
  // A player name of 2 to 10 characters, else the failure the name commands give.
  static void RequirePlayerName(const std::string& name);

  // Commands (one per API name).
  nlohmann::json createDeviceKey(Ctx&);
  nlohmann::json createUser(Ctx&);
  nlohmann::json login(Ctx&);
  nlohmann::json getMasterData(Ctx&);
  nlohmann::json distEventReward(Ctx&);
  nlohmann::json timeProc(Ctx&);
  nlohmann::json registerReview(Ctx&);
  nlohmann::json updatePushKey(Ctx&);
  nlohmann::json noticeAttStatus(Ctx&);
  nlohmann::json beginSingleGame(Ctx&);
  nlohmann::json endSingleGame(Ctx&);
  nlohmann::json getMultiOpenInfo(Ctx&);
  nlohmann::json useGbtItem(Ctx&);
  nlohmann::json getMultiServerInfo(Ctx&);
  nlohmann::json useGpItem(Ctx&);
  nlohmann::json changeGpIdolCardDeckId(Ctx&);
  nlohmann::json clearAccount(Ctx&);
  nlohmann::json transferGameData(Ctx&);
  nlohmann::json transferGameDataByLine(Ctx&);
  nlohmann::json transferGameDataByApple(Ctx&);
  nlohmann::json registerAccount(Ctx&);
  nlohmann::json registerLineAccount(Ctx&);
  nlohmann::json registerAppleAccount(Ctx&);
  nlohmann::json cancelLineAccount(Ctx&);
  nlohmann::json cancelAppleAccount(Ctx&);
  nlohmann::json getCollectionInfoList(Ctx&);
  nlohmann::json getIdolCardList(Ctx&);
  nlohmann::json setIdolCardDeck(Ctx&);
  nlohmann::json getAutoSelectDeckList(Ctx&);
  nlohmann::json setCyalumeDeck(Ctx&);
  nlohmann::json setStampDeck(Ctx&);
  nlohmann::json changeHomeLockCard(Ctx&);
  nlohmann::json changeOshiIdolCard(Ctx&);
  nlohmann::json getIdolMovieUrl(Ctx&);
  nlohmann::json resetNewFlg(Ctx&);
  nlohmann::json getMstShop(Ctx&);
  nlohmann::json declarePurchase(Ctx&);
  nlohmann::json purchase(Ctx&);
  nlohmann::json cancelPurchase(Ctx&);
  nlohmann::json registerAge(Ctx&);
  nlohmann::json getGachaInfo(Ctx&);
  nlohmann::json gacha(Ctx&);
  nlohmann::json getExchangeInfo(Ctx&);
  nlohmann::json exchange(Ctx&);
  nlohmann::json playVideo(Ctx&);
  nlohmann::json useHeartItem(Ctx&);
  nlohmann::json getMstNotice(Ctx&);
  nlohmann::json getMstEventNotice(Ctx&);
  nlohmann::json getMultiBasicEventInfo(Ctx&);
  nlohmann::json getMultiSpecialEventInfo(Ctx&);
  nlohmann::json AdminSpecialEvent(User& u, const nlohmann::json& body);
  nlohmann::json AdminLottery(User& u, const nlohmann::json& body);
  // The lottery as getMultiBasicEventInfo reports it, and a ticket for a
  // match played (1, or 0 outside the ticket phase or at the limit).
  nlohmann::json LotteryInfo(nlohmann::json& profile) const;
  int GiveLotteryTicket(nlohmann::json& profile) const;
  // The community challenge as getMultiBasicEventInfo reports it, the
  // player's own row in its ranking (GameChallenge.cpp).
  nlohmann::json ChallengeInfo(const User& u) const;
  nlohmann::json AdminChallenge(User& u, const nlohmann::json& body);
  nlohmann::json getPictureMatchInfo(Ctx&);
  nlohmann::json openPictureMatchCard(Ctx&);
  nlohmann::json openLockbox(Ctx&);
  nlohmann::json selectHighLow(Ctx&);
  nlohmann::json payBackHighLow(Ctx&);
  nlohmann::json getMissionInfo(Ctx&);
  nlohmann::json receiveMissionReward(Ctx&);
  nlohmann::json getPresentBoxInfo(Ctx&);
  nlohmann::json receivePresentBox(Ctx&);
  nlohmann::json changeName(Ctx&);
  nlohmann::json checkChangeName(Ctx&);
  nlohmann::json changeIcon(Ctx&);
  nlohmann::json changeSyogo(Ctx&);
  nlohmann::json selectOshiMember(Ctx&);
  nlohmann::json getFriendInfo(Ctx&);
  nlohmann::json searchFriend(Ctx&);
  nlohmann::json applyFriend(Ctx&);
  nlohmann::json replyFriend(Ctx&);
  nlohmann::json breakFriend(Ctx&);
  nlohmann::json cancelApplyFriend(Ctx&);
  nlohmann::json checkSendFriendHeart(Ctx&);
  nlohmann::json sendFriendHeart(Ctx&);
  nlohmann::json createSnsInviteUrl(Ctx&);
  nlohmann::json getSnsFriendInviteInfo(Ctx&);
  nlohmann::json postMessage(Ctx&);
  // The current message of `memberId` (its latest), null when it has none.
  nlohmann::json IdolMessageOf(int memberId);
  // Whether `userId` may still give a good to message `messageId`.
  bool CanReviewIdolMessage(int64_t userId, int messageId);
  nlohmann::json reviewMessage(Ctx&);
  nlohmann::json getGameRanking(Ctx&);
  // The members by their ranking points (fans' points summed, the fictional
  // field's with the players'), highest first: (points, member id); a
  // player being changed counts with their unsaved state.
  std::vector<std::pair<int64_t, int>> MemberOrder(const User* current = nullptr);
  // The fictional field's points by member, made once (the field never changes).
  const std::map<int, int64_t>& FictionalMemberPoints();
  // The member's place in that order; 0 for no member or one not ranked.
  int MemberRankingPlace(int memberId, const User* current = nullptr);
  // Keeps the favourite member's place in the profile for userData.
  void StoreMemberRankingPlace(User& u);
  nlohmann::json getGameRecordHistory(Ctx&);

  nlohmann::json MultiOpenInfo(Ctx&, int heartBetDefault);
  nlohmann::json TransferReply(Ctx&, User& target);
  // Transfers the account whose profile holds digest under profileKey (a sign-in
  // link); an empty digest, like an unknown one, finds no account.
  nlohmann::json TransferLinkedReply(Ctx&, const char* profileKey, const std::string& digest);
  nlohmann::json ShopLists(const User& u);
  // The desktop store's price of a product (0 when it sells none).
  int StorePrice(const std::string& productId) const;
  // The grand prix (GameGrandPrix.cpp): the player's standing as the event
  // replies give it (made on the first look), the admin event.
  nlohmann::json GpInfo(nlohmann::json& profile) const;
  nlohmann::json AdminGrandPrix(User& u, const nlohmann::json& body);
  // The lock-box state of a profile, with the key counts to try.
  nlohmann::json LockBoxInfo(const nlohmann::json& profile);
  // The minigames (GameMinigames.cpp): High & Low's state of a profile, the
  // chips a match's place gives while the event runs, the admin events.
  static nlohmann::json HighLowInfo(const nlohmann::json& profile);
  void CreditHighLowChips(User& u, int place);
  nlohmann::json AdminHighLow(User& u, const nlohmann::json& body);
  // The lock box a match's place gives while the event runs (keys, and a
  // box when none is held), written into the match result.
  void CreditLockBox(User& u, int place, nlohmann::json& result);
  // needDispLockbox: 0 with the event off, 1 without a box, 2 with one.
  int LockBoxButton(const nlohmann::json& profile);
  nlohmann::json AdminLockBox(User& u, const nlohmann::json& body);
  // The picture-matching board of a profile (made when missing), with the
  // flips left today.
  nlohmann::json PictureMatchInfo(User& u, bool write);
  nlohmann::json AdminPictureMatch(User& u, const nlohmann::json& body);
  // The result of a match for the player at seat `mySeat` of the request's
  // seatRankingList (seat 0 offline), credited into `u`; an online match
  // keeps its class and history under the online keys.
  nlohmann::json GameResultFor(User& u, const nlohmann::json& begin, const nlohmann::json& req,
                               int mySeat = 0, bool online = false);

  Db& db_;
  const Content& content_;
  std::once_flag fictionalOnce_;
  std::map<int, int64_t> fictionalMemberPoints_;
  MasterData& master_;
  const OperatorSettings& op_;
  std::optional<std::mt19937_64> rng_;
  Clock clock_;
  std::string matchHost_ = "127.0.0.1";
  int matchPort_ = 0;
  int contractVer_ = 1;
  int privacyVer_ = 1;
  std::atomic<bool> startupPopups_{false};
  std::atomic<bool> gameEvents_{false};
  mutable std::mutex startupMu_;
  std::optional<nlohmann::json> startupSheets_;  // under startupMu_
  WriterThread writer_;                          // runs the writers one at a time, in arrival order
  // Held shared by every command, alone by the settings' changes (clock,
  // terms, master versions).
  std::shared_mutex settingsMu_;
};

}  // namespace refserver

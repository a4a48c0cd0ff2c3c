#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/RecordJson.h"

// Named here only; a unit that reads them includes their record headers.
class GachaReward;
class cardLevelUpInfoList;
class userData;
class userIdolCardDeckList;
class userInfo;
class winPrize;

// The tabs the menu scene can open when it is next loaded. The title scene
// takes these over as its SCENE (it derives from this struct).
struct TitleSceneIds {
  enum SCENE { NONE = -1, TITLE = 0, HOME = 1, GACHA = 2, COLLECTION = 3, SHOP = 4, EXCHANGE = 5 };
};

// The state of the player's login for the whole run: the identity the server
// gave this device, the accepted terms versions, the display flags of the
// replies, the profile and lists, the last gacha draw, the choices made before
// a match and the match server's address and credentials.
//
// Stored settings live in platform::Settings; the device key, the match
// server's token and its key in platform::Credentials. The login token and
// the transfer password are held in memory only. Main thread only.
class GameData {
 public:
  // Which teams' member groups the collection shows expanded.
  enum TeamShowFlag : int {
    flg_team_sorrel = 1,
    flg_team_tansy = 2,
    flg_team_yarrow = 4,
    flg_team_draft = 8,
  };

  // The deck editor's working copy of the player's decks.
  class LocalChangedCardDeck {
   public:
    int deckId = 0;
    std::shared_ptr<userIdolCardDeckList> decks;
  };

  // The single instance (an engine::ServiceSlot). Start-up installs
  // it (CoreServices); without that, the first access constructs and loads
  // it (tests).
  static GameData& Instance();
  // Start-up: a new instance, loaded now from the installed settings and
  // credential stores.
  static void Install();
  // What tests do to the shared instance beyond the game's own calls.
  struct TestSeam {
    // Forgets the instance so that the next access constructs and loads
    // anew, as a restart of the app does.
    static void ResetInstance();
  };

  int userId = 0;
  std::string encryptUserId;
  std::string deviceKey;
  std::string deviceId;
  std::string token;  // never stored
  int osType = 2;
  std::string osVer;
  int contractVerId = 0;
  int newContractVerId = 0;
  int privacyPolicyVerId = 0;
  int newPrivacyPolicyVerId = 0;
  bool needDispLoginBonus = false;
  bool needDispSsLoginBonus = false;
  bool needDispSpecialLoginBonus = false;
  bool needDispBirthdayLoginBonus = false;
  bool needDispComeBackLoginBonus = false;
  bool needDistEventReward = false;
  std::string graduateMsg;
  bool needDispButton = false;
  bool isDispAtt = false;
  bool needDispAutoDeckButton = false;
  bool needDispKiyaku = false;
  bool needDispPrivacyPolicy = false;
  bool isDispReview = false;
  std::optional<std::string> serverDate;
  std::shared_ptr<class userData> _userData;
  std::shared_ptr<class userInfo> _userInfo;
  std::shared_ptr<class cardLevelUpInfoList> _cardLevelUpInfoList;
  bool accountTransfer = false;
  int gacha_prizeType = 0;
  std::shared_ptr<std::vector<std::shared_ptr<winPrize>>> gacha_winPrizeList;
  int getKiramekiPt = 0;
  std::shared_ptr<std::vector<std::shared_ptr<GachaReward>>> gacha_omakeList;
  TitleSceneIds::SCENE selectScene = TitleSceneIds::TITLE;
  int selectExchangeType = 0;
  bool instructTutorial = false;
  std::shared_ptr<LocalChangedCardDeck> changedCardDeck;
  std::shared_ptr<std::vector<int>> notDispOshiMemberIdList;
  bool needDispReflect = false;
  bool enableLotteryEffect = true;
  int64_t gameTransactionId = 0;
  bool isMultiPlay = false;
  int coinUpTicketId = 0;
  int cardExpUpTicketId = 0;
  int useHeartCnt = 0;
  int narisumashiTicketId = 0;
  bool enableGBT = false;
  int totalPctg = 0;
  int multiMatchingType = 0;
  std::optional<std::string> multiServerIp;
  int multiServerPort = 0;
  int multiAuthKey = 0;
  std::optional<std::string> multiToken;
  std::optional<std::array<int, 5>> shutampDeck;
  int costumeUpSuicidePctg = 0;
  bool enableBgmIntro = true;
  bool enableDownloadBundle = false;
  bool dispCyalumeHelp1 = false;
  bool dispCyalumeHelp2 = false;
  int teamShowFlag = 0;

  // The application version text that the API requests carry.
  std::string appVer() const;

  // A device key issued by the server is longer than 10 characters.
  bool checkDeviceKey() const { return deviceKey.size() > 10; }

  void Load();
  // Reads "userData" from a reply into _userData (made when absent) and stores
  // the favourite member as soon as it changes.
  bool ParseUserData(const recordjson::Json& json);
  // Writes the login keys and flushes the stored settings.
  void Save();
  // Wipes the account on this device: every stored setting, the credentials,
  // the files directly in the data folder and the master data in memory;
  // then writes the first-start values back.
  void Clear();
  bool ParseJSON(const recordjson::Json& jsonobj);

  void ClearMultiGameInfo();
  void SaveMultiGameInfo();
  // Reads the match-server keys back. False when the stored key is not a
  // decimal number: the device then counts as having no interrupted match
  // (the key reads as 0).
  bool LoadMultiGameInfo();
  void LoadIngamePref();
  void SaveIngamePref();

  bool IsShowMembers(int team) const;
  void SetShowMembersFlg(int team, bool isShow);

  // A deck's total bonus rate (sum of card rates in 1/100 percent times two
  // factors in 1/10000) in tenths of a percent, half up.
  static int64_t TotalSuicidePctgRound(int64_t totalPctg);

 private:
  GameData();
};

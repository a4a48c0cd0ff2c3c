/*
 * Holds the player's login state and carries it between memory and two stores, the settings and
 * the credentials. The constructor calls Load, so both stores must be ready before the instance is
 * first made. Load and Save are a pair over the same keys, while the match-server values and the
 * in-game help flags have pairs of their own and are not read at construction. Most setters change
 * memory alone, and the values reach the stores with the matching save call. Clear resets the
 * account in memory, wipes the stores and then saves the starting values.
 */
#include "data/GameData.h"

#include <charconv>
#include <cstdio>
#include <string_view>

#include "data/master/MasterData.h"
#include "data/model/top100.h"
#include "data/model/userData.h"
#include "data/model/userIdolCard.h"
#include "data/model/userInfo.h"
#include "engine/scene/ServiceSlot.h"
#include "foundation/Debug.h"
#include "platform/Credentials.h"
#include "platform/Device.h"
#include "platform/Paths.h"
#include "platform/Settings.h"

namespace {

platform::Settings& Store() {
  return platform::Settings::Shared();
}
platform::Credentials& Vault() {
  return platform::Credentials::Shared();
}

// Team 1, 2, 3 and 99 (trainees) map onto the four bits; 0 for any other.
int TeamBit(int team) {
  switch (team) {
    case 1:
      return GameData::flg_team_sorrel;
    case 2:
      return GameData::flg_team_tansy;
    case 3:
      return GameData::flg_team_yarrow;
    case 99:
      return GameData::flg_team_draft;
    default:
      return 0;
  }
}

// All four team bits set: 1 + 2 + 4 + 8.
constexpr int kAllTeams = 15;

// The whole text has to be a number that fits an int: "12" and "+12" give 12, while "12x", an
// empty text and an overflowing value give none. The plus sign is skipped by hand because
// std::from_chars does not accept it.
std::optional<int> ParseDecimalInt(std::string_view text) {
  int value = 0;
  const char* first = text.data();
  const char* last = text.data() + text.size();
  if (first != last && *first == '+') ++first;
  auto [end, ec] = std::from_chars(first, last, value);
  if (ec != std::errc() || end != last || first == last) return std::nullopt;
  return value;
}

// The position in this array is the slot in shutampDeck. These are names of stored values, so
// changing one loses what a device has saved under it.
constexpr const char* kShutampKeys[5] = {"multiShutamp1", "multiShutamp2", "multiShutamp3",
                                         "multiShutamp4", "multiShutamp5"};

}  // namespace

GameData& GameData::Instance() {
  // The object is made with new because the private constructor is out of reach for
  // std::make_unique.
  return engine::ServiceSlot<GameData>::Get(
      [] { return std::unique_ptr<GameData>(new GameData()); });
}

void GameData::Install() {
  engine::ServiceSlot<GameData>::Install(std::unique_ptr<GameData>(new GameData()));
}

void GameData::TestSeam::ResetInstance() {
  engine::ServiceSlot<GameData>::Install(nullptr);
}

GameData::GameData()
    : osType(2),
      osVer(platform::Device::OperatingSystem()),
      _userData(std::make_shared<class userData>()),
      _userInfo(std::make_shared<class userInfo>()),
      enableLotteryEffect(true),
      enableBgmIntro(true) {
  // Load writes through _userData without testing it, so the profile has to exist by now.
  Load();
}

int LoggedInUserId() {
  return GameData::Instance().userId;
}

std::string GameData::appVer() const {
  return platform::Device::kAppVersion;
}

// The second argument of each read is the value for a device that has never saved. The two
// switches are stored as numbers, and anything but 1 reads as off.
void GameData::Load() {
  auto& s = Store();
  deviceKey = Vault().Get("deviceKey").value_or("");
  userId = s.GetInt("userId0", 0);
  encryptUserId = s.GetString("userId1", "-");
  contractVerId = s.GetInt("contractVerId", 1);
  privacyPolicyVerId = s.GetInt("privacyPolicyVerId", 1);
  teamShowFlag = s.GetInt("collection", kAllTeams);
  _userData->memberId = s.GetInt("oshimenId", 0);
  // Until a reply brings the real home card, a placeholder carries the
  // member id the title picks its voice by.
  if (!_userData->oshiIdolCardHome) _userData->oshiIdolCardHome = std::make_shared<userIdolCard>();
  _userData->oshiIdolCardHome->memberId = s.GetInt("homeLockId", 0);
  instructTutorial = s.GetInt("tutrial", 1) == 1;
  enableDownloadBundle = s.GetInt("bundleDownLoad", 1) == 1;
}

// Writes the keys that Load reads; a key added to one needs its counterpart in the other, or the
// value is lost at the next start. A missing profile or home card is stored as member id 0. The
// settings are flushed once, at the end.
void GameData::Save() {
  auto& s = Store();
  Vault().Set("deviceKey", deviceKey);
  s.SetInt("userId0", userId);
  s.SetString("userId1", encryptUserId);
  s.SetInt("contractVerId", contractVerId);
  s.SetInt("privacyPolicyVerId", privacyPolicyVerId);
  s.SetInt("collection", teamShowFlag);
  s.SetInt("oshimenId", _userData ? _userData->memberId : 0);
  s.SetInt("homeLockId",
           _userData && _userData->oshiIdolCardHome ? _userData->oshiIdolCardHome->memberId : 0);
  s.SetInt("tutrial", instructTutorial ? 1 : 0);
  s.SetInt("bundleDownLoad", enableDownloadBundle ? 1 : 0);
  s.Save();
}

void GameData::Clear() {
  deviceKey = "";
  userId = 0;
  encryptUserId = "-";
  token = "";
  gameTransactionId = 0;
  instructTutorial = true;
  contractVerId = 1;
  privacyPolicyVerId = 1;
  teamShowFlag = kAllTeams;
  enableDownloadBundle = false;

  // New objects take the place of the old ones, so code still holding an earlier pointer keeps the
  // old records.
  _userData = std::make_shared<class userData>();
  _userInfo = std::make_shared<class userInfo>();
  _cardLevelUpInfoList = std::make_shared<class cardLevelUpInfoList>();

  // DeleteAll covers the settings, including the match-server and help keys, but credentials are
  // deleted by name: a new one needs its own line here.
  Store().DeleteAll();
  Vault().Delete("deviceKey");
  Vault().Delete("multiToken");
  Vault().Delete("authKey");

  // Only the files directly in the app's own data folder go (master tables,
  // their version list, pending receipts); links are removed as links, and
  // subfolders (the settings and credential stores among them) stay. A file
  // that cannot be deleted does not stop the reset of the account.
  const auto dataDir = platform::Paths::Current().DataDir();
  // With an error code passed in, a folder that is missing or cannot be examined skips the
  // deletion instead of throwing.
  std::error_code ec;
  if (std::filesystem::is_directory(dataDir, ec)) platform::DeleteFilesDirectlyIn(dataDir);

  MasterData::Instance()->Clear();

  enableBgmIntro = true;
  enableLotteryEffect = true;
  // Has to stay after DeleteAll, which would wipe the values written here.
  Save();
}

bool GameData::ParseUserData(const recordjson::Json& json) {
  if (!_userData) _userData = std::make_shared<class userData>();
  // The id is kept from before the parse so that the stores are written only when the favourite
  // has changed, not on every reply. A failed parse saves nothing, even if it altered the id.
  const int memberIdBefore = _userData->memberId;
  const bool ok = _userData->ParseJSON(json);
  if (ok && _userData->memberId != memberIdBefore) Save();
  return ok;
}

// True means that there was a reply, not that both parts could be read. ParseUserData makes a
// missing _userData, but _userInfo must already be there.
bool GameData::ParseJSON(const recordjson::Json& jsonobj) {
  if (!jsonobj) return false;
  ParseUserData(jsonobj);
  _userInfo->ParseJSON(jsonobj);
  return true;
}

// Sets empty texts rather than none, so SaveMultiGameInfo writes them instead of deleting their
// keys. The deck is left alone and saved again as it is.
void GameData::ClearMultiGameInfo() {
  multiServerIp = "";
  multiServerPort = 0;
  multiToken = "";
  multiAuthKey = 0;
  SaveMultiGameInfo();
}

void GameData::SaveMultiGameInfo() {
  auto& s = Store();
  // No value is stored as a missing key, which LoadMultiGameInfo turns back into no value.
  if (multiServerIp)
    s.SetString("multiServerIp", *multiServerIp);
  else
    s.DeleteKey("multiServerIp");
  s.SetInt("multiServerPort", multiServerPort);
  if (multiToken)
    Vault().Set("multiToken", *multiToken);
  else
    Vault().Delete("multiToken");
  Vault().Set("authKey", std::to_string(multiAuthKey));
  // A missing deck is written as five zeros, so after loading it is an array of zeros and no
  // longer absent.
  for (int i = 0; i < 5; ++i)
    s.SetInt(kShutampKeys[i], shutampDeck ? (*shutampDeck)[i] : 0);
  s.Save();
}

bool GameData::LoadMultiGameInfo() {
  auto& s = Store();
  multiServerIp = s.HasKey("multiServerIp")
                      ? std::optional<std::string>(s.GetString("multiServerIp"))
                      : std::nullopt;
  multiServerPort = s.GetInt("multiServerPort", 0);
  multiToken = Vault().Get("multiToken");
  // A missing key reads as "0" and counts as success; a text such as "12x" gives key 0 and the
  // result false. The other fields are loaded in both cases.
  const auto key = ParseDecimalInt(Vault().Get("authKey").value_or("0"));
  multiAuthKey = key.value_or(0);
  shutampDeck = std::array<int, 5>{};
  for (int i = 0; i < 5; ++i)
    (*shutampDeck)[i] = s.GetInt(kShutampKeys[i], 0);
  return key.has_value();
}

// Both flags are off in a new instance and turn on here unless a 0 has been stored, so this has to
// run before they are consulted.
void GameData::LoadIngamePref() {
  auto& s = Store();
  dispCyalumeHelp1 = s.GetInt("dispCyalumeHelp1", 1) != 0;
  dispCyalumeHelp2 = s.GetInt("dispCyalumeHelp2", 1) != 0;
}

void GameData::SaveIngamePref() {
  auto& s = Store();
  s.SetInt("dispCyalumeHelp1", dispCyalumeHelp1 ? 1 : 0);
  s.SetInt("dispCyalumeHelp2", dispCyalumeHelp2 ? 1 : 0);
  s.Save();
}

// A team without a bit counts as shown. With teamShowFlag 5 (1 + 4), teams 1 and 3 are shown and
// team 2 is not.
bool GameData::IsShowMembers(int team) const {
  const int bit = TeamBit(team);
  return bit == 0 || (teamShowFlag & bit) != 0;
}

// Ignored while no user id is set and for teams without a bit. Changes memory alone, so Save must
// follow for the choice to last. Hiding team 2 turns 15 into 13.
void GameData::SetShowMembersFlg(int team, bool isShow) {
  if (userId == 0) return;
  const int bit = TeamBit(team);
  if (bit == 0) return;
  if (isShow)
    teamShowFlag |= bit;
  else
    teamShowFlag &= ~bit;
}

int64_t GameData::TotalSuicidePctgRound(int64_t totalPctg) {
  constexpr int64_t divisor = 100000;
  // For 1250000, q is 12 and r is 50000, which rounds up to 13; 1249999 leaves r at 49999 and
  // stays 12.
  const int64_t q = totalPctg / divisor;  // truncated toward zero
  const int64_t r = totalPctg - q * divisor;
  const int64_t res = r >= 50000 ? q + 1 : q;
  char line[160];
  // The casts make the arguments match %lld on platforms where int64_t is a plain long.
  std::snprintf(line, sizeof line,
                "[totalPctg : %lld] [pow : %lld] [dval : %lld] [val : %lld] [res : %lld]",
                static_cast<long long>(totalPctg), static_cast<long long>(divisor),
                static_cast<long long>(q), static_cast<long long>(r), static_cast<long long>(res));
  Debug::Log(std::string(line));
  return res;
}

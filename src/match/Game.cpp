/*
 * Holds the state of one match and builds it from an offline start reply, an online matching
 * message or a rejoin message. Each set-up first runs Clear, which parks the old Players as
 * spares, then checks the seat list and finds the local seat, and only then fills the seats
 * through MakePlayer. A rejoin goes through the online set-up and adds its own data afterwards.
 * The guide member is settled last, since it may need the local player's seat. Conversions between
 * absolute and screen seats all rest on myPlayerIndex, which is -1 until a set-up succeeds.
 */
#include "match/Game.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <utility>
#include <vector>

#include "engine/scene/ServiceSlot.h"
#include "match/MatchAppService.h"
#include "match/MatchConnectionService.h"

namespace mallowfen::daifugo {

using Const = DaifugoConst;

Game& Game::Instance() {
  return engine::ServiceSlot<Game>::Get([] { return std::make_unique<Game>(); });
}

void Game::Install(std::unique_ptr<Game> game) {
  engine::ServiceSlot<Game>::Install(std::move(game));
}

Game::Game() = default;

// Leaves the connection and in-play flags isInited, isConnected and isInplay alone, as well as
// shutampList, which the offline and online set-ups replace themselves.
void Game::Clear(const MatchUserData& user) {
  isOnlineMulti = false;
  isHonninPresent = false;
  isGeininPresent = false;
  isOchimodori = false;
  isAuthenticated = false;
  isMatched = false;
  autoActive = false;
  isKakumei = false;
  isBonusTime = false;
  guideActive = user.guideActive;
  autoPassActive = user.autoPassActive;
  showShutamp = true;
  isFirstTurn = true;
  periodCount = 0;
  flagShibari = 0;
  basicEventType = 0;
  basicEventParam1 = 0;
  basicEventParam2 = 0;
  hayauchiCount = 0;
  guideMemberId = 0;
  handType = Const::HandType::FREE;
  myPlayerIndex = -1;
  currentPlayerIndex = -1;
  lastPlayerIndex = -1;
  timeBase = DEFAULT_TIME_BASE;
  timeLong = DEFAULT_TIME_LONG;
  for (int i = 0; i < SEAT_NUM; ++i) {
    std::unique_ptr<Player>& seat = players[static_cast<std::size_t>(i)];
    // Only a filled seat is moved to the spares. A rejoin clears twice in a row, and without this
    // test the second pass, finding empty seats, would overwrite the parked Players with null.
    if (seat) spares_[static_cast<std::size_t>(i)] = std::move(seat);
  }
  endSingleGameParam = EndSingleGameParam{};
  for (auto& d : singleDeck)
    d.reset();
  noticeCommands.clear();
  cyalumeDeck.clear();
  cyalumeState.clear();
  // handCardNum, handMinNumber, turnCount and the histories are set by the
  // first period of the match.
}

// Expects a seat number already in 0..3, as it indexes the spares unchecked. The spare is taken
// out of its slot, so a seat gets it once.
std::unique_ptr<Player> Game::NewPlayer(int index) {
  std::unique_ptr<Player> player = std::move(spares_[static_cast<std::size_t>(index)]);
  if (!player) return std::make_unique<Player>(index);
  // The two vectors are moved out before the Player is replaced by a fresh one, then emptied and
  // moved back. clear keeps a vector's capacity, so the next deal can often do without an
  // allocation, while no card of the last match survives.
  std::vector<int> deck = std::move(player->deck);
  std::vector<int> exchange = std::move(player->exchange);
  *player = Player(index);
  deck.clear();
  exchange.clear();
  player->deck = std::move(deck);
  player->exchange = std::move(exchange);
  return player;
}

// Leaves userId to the caller, because an offline seat has none and an online seat takes it from
// its entry. Init runs last, once the entry's values are in place.
std::unique_ptr<Player> Game::MakePlayer(int index, const SeatInfo& entry) {
  std::unique_ptr<Player> player = NewPlayer(index);
  player->playerName = entry.playerName;
  player->userType = entry.userType;
  player->iconId = entry.iconId;
  player->syogoId = entry.syogoId;
  player->syogoCnt = entry.syogoCnt;
  player->oshiCardId = entry.cardId;
  player->issuiRyoku = entry.issuiRyoku;
  player->spoofingType = entry.spoofingType;
  player->currentClass = Const::ClassFromFugoType(entry.fugoType);
  player->Init();
  return player;
}

// For example " 12|x|+7||0" gives 12 and 7: "x" is no number, the fourth part is empty and 0 is
// dropped.
std::vector<int> Game::ParsePresetDeck(const std::string& text) {
  std::vector<int> cards;
  std::size_t begin = 0;
  // The test is <= so that the part after the last "|" is read too. With empty text the loop runs
  // once, finds an empty part and adds nothing.
  while (begin <= text.size()) {
    std::size_t end = text.find('|', begin);
    if (end == std::string::npos) end = text.size();
    std::size_t first = begin;
    std::size_t last = end;
    // The cast matters because isspace is undefined for negative values, which a plain char can
    // hold for bytes above 127.
    while (first < last && std::isspace(static_cast<unsigned char>(text[first])))
      ++first;
    while (last > first && std::isspace(static_cast<unsigned char>(text[last - 1])))
      --last;
    // from_chars takes no leading plus sign, so it is stepped over here.
    if (first < last && text[first] == '+') ++first;
    int value = 0;
    const char* const from = text.data() + first;
    const char* const to = text.data() + last;
    const auto [ptr, ec] = std::from_chars(from, to, value);
    // The whole part must be used up, so "3a" is dropped rather than read as 3. A number too large
    // for int sets ec and is dropped as well.
    if (from != to && ec == std::errc{} && ptr == to && value != 0) cards.push_back(value);
    begin = end + 1;
  }
  return cards;
}

bool Game::InitSinglePlay(const SinglePlaySetup& api, const MatchUserData& user) {
  Clear(user);
  if (api.memberInfoList.size() != SEAT_NUM) return false;
  int mySeat = -1;
  for (int i = 0; i < SEAT_NUM; ++i) {
    // When several seats carry playerId 0, the last one becomes the local seat.
    if (api.memberInfoList[static_cast<std::size_t>(i)].playerId == 0) mySeat = i;
  }
  if (mySeat < 0) return false;

  shutampList.clear();
  isBonusTime = api.timeBonusFlg;
  guideMemberId = api.guideMemberId;
  for (int i = 0; i < SEAT_NUM; ++i) {
    const SeatInfo& entry = api.memberInfoList[static_cast<std::size_t>(i)];
    players[static_cast<std::size_t>(i)] = MakePlayer(i, entry);
    players[static_cast<std::size_t>(i)]->userId.clear();
    // A seat without deck text keeps no preset. Text without a usable number still gives it an
    // empty one, which is not the same as none.
    if (!entry.deck.empty()) singleDeck[static_cast<std::size_t>(i)] = ParsePresetDeck(entry.deck);
  }
  myPlayerIndex = mySeat;

  // Stamps of the deck in use.
  if (user.shutampDeck != nullptr) user.shutampDeck->fill(0);
  if (user.stampDeck) {
    const std::size_t n = std::min<std::size_t>(5, user.stampDeck->size());
    for (std::size_t i = 0; i < n; ++i) {
      if (user.shutampDeck != nullptr) (*user.shutampDeck)[i] = (*user.stampDeck)[i];
      shutampList.push_back((*user.stampDeck)[i]);
    }
  }
  // Glowsticks of the deck in use that the player owns.
  if (user.cyalumeDeckIds && user.ownedCyalumes) {
    // Follows the order of the deck, not of the owned list, and takes the count from the owned
    // entry.
    for (int id : *user.cyalumeDeckIds) {
      const auto owned = std::find_if(user.ownedCyalumes->begin(), user.ownedCyalumes->end(),
                                      [id](const CyalumeInfo& c) { return c.cyalumeId == id; });
      if (owned != user.ownedCyalumes->end()) cyalumeDeck.push_back({id, owned->cyalumeCnt, 0});
    }
  }
  SetupGuideMemberInfo(user);
  return true;
}

bool Game::InitMultiPlay(const MultiPlaySetup& notice, const MatchUserData& user) {
  Clear(user);
  if (notice.memberInfoList.size() != SEAT_NUM) return false;
  int mySeat = -1;
  for (int i = 0; i < SEAT_NUM; ++i) {
    // The local seat is known by its user id here, not by playerId as offline.
    if (notice.memberInfoList[static_cast<std::size_t>(i)].userId == user.encryptUserId) mySeat = i;
  }
  if (mySeat < 0) return false;

  isOnlineMulti = true;
  isBonusTime = notice.isBonusTime;
  basicEventType = notice.basicEventType;
  basicEventParam1 = notice.basicEventParam1;
  basicEventParam2 = notice.basicEventParam2;
  shutampList = notice.shutampList;
  cyalumeDeck = notice.cyalumeDeck;
  for (int i = 0; i < SEAT_NUM; ++i) {
    const SeatInfo& entry = notice.memberInfoList[static_cast<std::size_t>(i)];
    auto player = MakePlayer(i, entry);
    player->userId = entry.userId;
    // Asked only after MakePlayer has copied the seat's userType.
    const Player::USERTYPE type = player->UserType();
    if (type == Player::USERTYPE::HONNIN) isHonninPresent = true;
    if (type == Player::USERTYPE::GEININ) isGeininPresent = true;
    players[static_cast<std::size_t>(i)] = std::move(player);
  }
  myPlayerIndex = mySeat;
  guideMemberId = notice.guideMemberId;
  SetupGuideMemberInfo(user);
  return true;
}

bool Game::InitOchimodori(OchimodoriSetup notice, const MatchUserData& user) {
  Clear(user);
  ochimodoriDat = std::move(notice);
  // Clears a second time, including cyalumeState and isOchimodori, so both are set only after it
  // succeeds. On failure the stored rejoin message is dropped too.
  if (!InitMultiPlay(ochimodoriDat.noticeMatchingComplete, user)) {
    ochimodoriDat = OchimodoriSetup{};
    return false;
  }
  isOchimodori = true;
  cyalumeState.insert(cyalumeState.end(), ochimodoriDat.cyalumeState.begin(),
                      ochimodoriDat.cyalumeState.end());
  return true;
}

// A member already given by the server wins. The last choice needs myPlayerIndex and the local
// Player in place, so callers run this after filling the seats. If no source answers,
// guideMemberId stays 0.
void Game::SetupGuideMemberInfo(const MatchUserData& user) {
  if (guideMemberId != 0) return;
  if (user.homeCardMemberId && *user.homeCardMemberId != 0) {
    guideMemberId = *user.homeCardMemberId;
    return;
  }
  const Player* me = MyPlayer();
  if (me == nullptr || !user.masterCardMemberId) return;
  if (const std::optional<int> member = user.masterCardMemberId(me->oshiCardId))
    guideMemberId = *member;
}

// The Players stay on their seats, so the final hands can still be read until the next Clear.
void Game::EndGame() {
  if (MatchAppService* app = MatchAppService::Instance()) app->EndMultiGame();
  isInited = false;
  isOchimodori = false;
  isInplay = false;
  noticeCommands.clear();
}

void Game::Disconnect() {
  // The flags fall first and do not depend on a connection service being registered.
  isConnected = false;
  isAuthenticated = false;
  isMatched = false;
  if (MatchConnectionService* link = MatchConnectionService::Instance()) link->Disconnect();
}

void Game::DealCard(const std::array<std::vector<int>, SEAT_NUM>& deck) {
  isFirstTurn = true;
  for (int i = 0; i < SEAT_NUM; ++i) {
    Player* p = GetPlayer(i);
    // An empty seat is skipped and its hand ignored, while the other seats are still dealt.
    if (p == nullptr) continue;
    p->deck = deck[static_cast<std::size_t>(i)];
    p->SortDeck();
  }
}

Player* Game::MyPlayer() {
  return GetPlayer(myPlayerIndex);
}
const Player* Game::MyPlayer() const {
  return GetPlayer(myPlayerIndex);
}

int Game::SeatIndex(int index) const {
  if (!IsSeat(index) || !IsSeat(myPlayerIndex)) return -1;
  // SEAT_NUM is added because % keeps the sign of a negative number in C++. With the local player
  // at seat 3, seat 1 gives (1 - 3 + 4) % 4 = 2, and IndexFromMe turns 2 back into (2 + 3) % 4 =
  // 1.
  return (index - myPlayerIndex + SEAT_NUM) % SEAT_NUM;
}

int Game::IndexFromMe(int index) const {
  if (!IsSeat(index) || !IsSeat(myPlayerIndex)) return -1;
  return (index + myPlayerIndex) % SEAT_NUM;
}

Player* Game::PlayerFromMe(int index) {
  // An unknown seat arrives as -1, which GetPlayer answers with null.
  return GetPlayer(IndexFromMe(index));
}

}  // namespace mallowfen::daifugo

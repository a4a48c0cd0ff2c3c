// Card decks: their ids and slots, the starter cards and decks, the
// automatic proposals' rules and the admin grant of cards and icons.
#include <algorithm>
#include <map>
#include <utility>

#include "Game.h"

namespace refserver {

using nlohmann::json;

namespace {

constexpr int64_t kMaxGrantPctg = 999'999'999;
constexpr int kMaxGrantIcons = 9999;
constexpr size_t kSlots = 5;

}  // namespace

const std::vector<int>& Game::CardDeckIds() {
  static const std::vector<int> ids = {1, 2, 3, 101, 102};
  return ids;
}

bool Game::IsCardDeckId(int deckId) {
  const auto& ids = CardDeckIds();
  return std::find(ids.begin(), ids.end(), deckId) != ids.end();
}

bool Game::SlotFits(int deckId, size_t slot, int rarityType) {
  if (slot >= kSlots || rarityType < 1 || rarityType > 10) return false;
  if (deckId > 100) return rarityType == 9 || rarityType == 10;
  return static_cast<size_t>((rarityType + 1) / 2 - 1) == slot;
}

// Five slots, whatever was stored: a shorter list reads as empty slots after
// its cards, anything but a serial as an empty slot.
std::vector<int64_t> Game::DeckSlots(int64_t userId, int deckId, int64_t* oshi) {
  std::vector<int64_t> slots;
  if (oshi) *oshi = 0;
  auto text = db_.QueryText("SELECT data FROM decks WHERE user_id=? AND kind='card' AND deck_id=?",
                            {userId, int64_t{deckId}});
  if (!text) return slots;
  json d = json::parse(*text, nullptr, false);
  if (!d.is_object()) return slots;
  if (oshi) *oshi = d.value("oshi", int64_t{0});
  slots.assign(kSlots, 0);
  const json cards = d.value("cards", json::array());
  for (size_t k = 0; k < kSlots && cards.is_array() && k < cards.size(); ++k)
    if (cards[k].is_number_integer()) slots[k] = std::max<int64_t>(0, cards[k].get<int64_t>());
  return slots;
}

void Game::SaveDeck(int64_t userId, int deckId, int64_t oshi, const std::vector<int64_t>& slots) {
  json cards = json::array();
  for (size_t k = 0; k < kSlots; ++k)
    cards.push_back(k < slots.size() ? slots[k] : 0);
  json data = {{"oshi", oshi}, {"cards", cards}};
  db_.Run("INSERT OR REPLACE INTO decks(user_id, kind, deck_id, data) VALUES(?, 'card', ?, ?)",
          {userId, int64_t{deckId}, data.dump()});
}

json Game::EmptySlotJson() {
  return {{"cardSerialNo", 0}, {"cardId", 0},        {"memberId", 0},
          {"level", 0},        {"exp", 0},           {"isNew", false},
          {"suicidePctg", 0},  {"gpSuicidePctg", 0}, {"boostStatus", 0}};
}

// The grand-prix rate of a card, its own scale beside the special attack:
// nothing for N cards, then 1.00 % per content rarity above N, 0.20 % more
// for an evolved card and 0.02 % a level.
int Game::GpSuicidePctg(const json& contentCard, int level) {
  int rarity = contentCard.value("rarity", 1);
  if (rarity <= 1) return 0;
  int n = contentCard.value("id", 0) % 10;
  return 100 * (rarity - 1) + 20 * (n - 1) + 2 * (std::max(1, level) - 1);
}

// Every member's first card (rarity type 1) and one more of a rarity type
// 2..10 in turn, so that a new player holds cards of every rarity; the
// decks keep the slot rule and leave slots empty where they have no card.
void Game::GrantStarterCards(int64_t userId) {
  const std::vector<int> members = content_.MemberIds();
  std::map<std::pair<size_t, int>, int64_t> held;  // (member index, rarity type) -> serial
  for (size_t i = 0; i < members.size(); ++i) {
    for (int rarityType : {1, 2 + static_cast<int>(i % 9)}) {
      int card = content_.CardOfRarityType(members[i], rarityType);
      if (card) held[{i, rarityType}] = AddCard(userId, card);
    }
  }
  auto serial = [&](size_t member, int rarityType) -> int64_t {
    auto it = held.find({member, rarityType});
    return it != held.end() ? it->second : 0;
  };
  struct Slot {
    size_t member;
    int rarityType;  // 0: the slot stays empty
  };
  struct Starter {
    int deckId;
    size_t oshiSlot;
    Slot slots[kSlots];
  };
  const Starter starters[] = {
      {1, 0, {{1, 1}, {1, 3}, {3, 5}, {5, 7}, {7, 9}}},
      {2, 3, {{0, 2}, {2, 4}, {4, 6}, {6, 8}, {8, 10}}},
      {3, 0, {{2, 1}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
      {101, 0, {{7, 9}, {8, 10}, {0, 0}, {0, 0}, {0, 0}}},
      {102, 0, {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  };
  for (const Starter& d : starters) {
    std::vector<int64_t> slots;
    for (const Slot& s : d.slots)
      slots.push_back(s.rarityType ? serial(s.member, s.rarityType) : 0);
    int64_t oshi = slots[d.oshiSlot];
    for (int64_t s : slots)
      if (!oshi) oshi = s;
    SaveDeck(userId, d.deckId, oshi, slots);
  }
}

json Game::AdminGrant(const json& body) {
  const json cards = body.value("cards", json::array());
  const json icons = body.value("icons", json::array());
  if (!cards.is_array() || !icons.is_array())
    throw BadRequest{"grant takes {\"userId\"?, \"cards\": [...], \"icons\": [...]}"};
  struct Card {
    int cardId;
    int level;
    std::optional<int64_t> pctg;
  };
  std::vector<Card> toCards;
  std::vector<std::pair<int, int>> toIcons;
  auto whole = [](const json& e, const char* key, int64_t def, int64_t min, int64_t max) {
    if (!e.contains(key)) return def;
    if (!e[key].is_number_integer()) throw BadRequest{std::string(key) + " must be an integer"};
    int64_t v = e[key].get<int64_t>();
    if (v < min || v > max)
      throw BadRequest{std::string(key) + " must lie in " + std::to_string(min) + ".." +
                       std::to_string(max)};
    return v;
  };
  // Every entry is checked before anything is given.
  for (const auto& e : cards) {
    if (!e.is_object() || !e.contains("cardId")) throw BadRequest{"a card needs its cardId"};
    int cardId = static_cast<int>(whole(e, "cardId", 0, 1, 99999));
    const json* card = content_.FindCard(cardId);
    if (!card) throw BadRequest{"no card " + std::to_string(cardId)};
    int maxLevel = 1;
    for (const auto& r : content_.List("rarities"))
      if (r.value("rarityType", 0) == card->value("rarity", 1)) maxLevel = r.value("maxLevel", 1);
    int level = static_cast<int>(whole(e, "level", 1, 1, maxLevel));
    std::optional<int64_t> pctg;
    if (e.contains("suicidePctg")) pctg = whole(e, "suicidePctg", 0, 0, kMaxGrantPctg);
    toCards.push_back({cardId, level, pctg});
  }
  for (const auto& e : icons) {
    if (!e.is_object() || !e.contains("iconId")) throw BadRequest{"an icon needs its iconId"};
    int iconId = static_cast<int>(whole(e, "iconId", 0, 1, 99999999));
    bool known = false;
    for (const auto& i : content_.List("icons"))
      known = known || i.value("id", 0) == iconId;
    if (!known) throw BadRequest{"no icon " + std::to_string(iconId)};
    toIcons.emplace_back(iconId, static_cast<int>(whole(e, "cnt", 1, 1, kMaxGrantIcons)));
  }
  return AdminChange(body, [&](User& u) {
    json serials = json::array();
    for (const Card& c : toCards) {
      int64_t serial = AddCard(u.userId, c.cardId);
      db_.Run("UPDATE cards SET level=? WHERE serial_no=?", {int64_t{c.level}, serial});
      if (c.pctg)
        db_.Run("INSERT OR REPLACE INTO card_pctg(serial_no, pctg) VALUES(?, ?)",
                {serial, *c.pctg});
      serials.push_back(serial);
    }
    for (const auto& [iconId, cnt] : toIcons)
      AddItem(u.userId, "icon", iconId, cnt);
    return json{{"serials", serials}};
  });
}

}  // namespace refserver

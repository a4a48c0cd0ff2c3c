// Collection, cards and decks.
#include <algorithm>
#include <map>

#include "Game.h"

namespace refserver {

using nlohmann::json;

// Tallies the player's cards in one pass, then walks the content's member list, so a member
// without cards still gets an entry with zero counts. A second pass counts the cards of graduated
// members.
json Game::getCollectionInfoList(Ctx& c) {
  User& u = *c.user;
  std::map<int, std::map<int, int>> counts;
  std::map<int, bool> fresh;
  for (const auto& row : Cards(u.userId)) {
    const json* card = content_.FindCard(static_cast<int>(Db::Int(row[1])));
    // A stored card whose id the content does not know is left out of the tallies.
    if (!card) continue;
    int member = card->value("member", 0);
    counts[member][Content::RarityType(*card)]++;
    if (Db::Int(row[5])) fresh[member] = true;
  }
  json list = json::array();
  for (int member : content_.MemberIds()) {
    json cnt = json::array();
    // Ten entries are sent per member whatever is owned: looking up a missing rarity type in the
    // map creates it with 0.
    for (int r = 1; r <= 10; ++r)
      cnt.push_back({{"rarityType", r}, {"userCardCnt", counts[member][r]}});
    list.push_back({{"userCardCntList", cnt},
                    {"memberId", member},
                    {"intimacyLevel", IntimacyLevel(IntimacyExp(u, member))},
                    {"mstCardCnt", static_cast<int>(content_.CardIdsOf(member).size())},
                    {"isNew", fresh[member]}});
  }
  int archive = 0;
  for (const auto& row : Cards(u.userId)) {
    const json* card = content_.FindCard(static_cast<int>(Db::Int(row[1])));
    const json* m = card ? content_.FindMember(card->value("member", 0)) : nullptr;
    // Counts copies, not distinct cards: two copies of one graduated member's card add 2.
    if (m && m->value("graduated", false)) ++archive;
  }
  return {{"archiveCardCnt", archive}, {"userCollectionList", list}};
}

// Member 0 asks for the archive and is answered without intimacy; any other id lists that member's
// cards from the content, owned or not. The player's rows are fetched once and scanned for each
// card.
json Game::getIdolCardList(Ctx& c) {
  int member = static_cast<int>(ReqInt(c.req, "memberId"));
  std::vector<Db::Row> rows = Cards(c.user->userId);
  json cards = json::array();
  if (member == 0) {
    // The archive: the owned cards of graduated members.
    for (const auto& row : rows) {
      const json* card = content_.FindCard(static_cast<int>(Db::Int(row[1])));
      const json* m = card ? content_.FindMember(card->value("member", 0)) : nullptr;
      if (m && m->value("graduated", false)) cards.push_back(CardJsonRow(row));
    }
    return {{"userIdolCardList", cards}};
  }
  // Every card of the member in master order: the copies owned, or one
  // entry with serial 0 for a card not owned.
  for (int cardId : content_.CardIdsOf(member)) {
    bool owned = false;
    // No early exit after a match, because each copy owned gets its own entry.
    for (const auto& row : rows) {
      if (Db::Int(row[1]) != cardId) continue;
      cards.push_back(CardJsonRow(row));
      owned = true;
    }
    if (!owned)
      cards.push_back({{"cardSerialNo", 0},
                       {"cardId", cardId},
                       {"memberId", member},
                       {"level", 0},
                       {"exp", 0},
                       {"isNew", false},
                       {"suicidePctg", 0},
                       {"gpSuicidePctg", 0},
                       {"boostStatus", 0}});
  }
  json reply = {{"userIdolCardList", cards}};
  reply["intimacy"] = Intimacy(*c.user, member);
  return reply;
}

// Gives two further cards, each only if the content has it, and sets the boost status of the
// player's oldest copy of card 10111, the one with the lowest serial. That copy must already
// exist: without one the subquery yields NULL, which equals no serial, and the update changes
// nothing.
void Game::GrantStarterArchive(int64_t userId) {
  for (int cardId : {11311, 11321})
    if (content_.FindCard(cardId)) AddCard(userId, cardId);
  db_.Run(
      "UPDATE cards SET boost_status=2 WHERE serial_no=(SELECT MIN(serial_no) FROM cards "
      "WHERE user_id=? AND card_id=10111)",
      {userId});
}

// Stores the decks sent, if there are any, and then makes one deck the active one. The deck list
// may be absent or null, which leaves the stored decks alone and only switches the selection.
json Game::setIdolCardDeck(Ctx& c) {
  User& u = *c.user;
  int selected = static_cast<int>(ReqInt(c.req, "setCardDeckId"));
  auto decks = c.req.find("userIdolCardDeckList");
  // The query is bound to the player, so a serial of someone else's card is refused like one that
  // does not exist. The result can still be null when the content lacks the card; the caller
  // treats that as a card that does not fit.
  auto cardOf = [&](int64_t serial) {
    auto cardId = db_.QueryInt("SELECT card_id FROM cards WHERE serial_no=? AND user_id=?",
                               {serial, u.userId});
    if (!cardId) throw CommandFailure{1, "所持していないカードが含まれています。", 1};
    return content_.FindCard(static_cast<int>(*cardId));
  };
  if (decks != c.req.end() && !decks->is_null()) {
    if (!decks->is_array()) throw BadRequest{"userIdolCardDeckList"};
    for (const auto& d : *decks) {
      if (!d.is_object()) throw BadRequest{"userIdolCardDeckList"};
      int deckId = static_cast<int>(ReqInt(d, "cardDeckId"));
      if (!IsCardDeckId(deckId)) throw CommandFailure{1, "デッキが見つかりません。", 1};
      std::vector<int64_t> slots;
      // The order of these keys is the slot order, since slots.size() serves as the index of the
      // slot being filled. In decks 1 to 3 a card of rarity type 5 has slot index (5 + 1) / 2 - 1
      // = 2, so it fits only under cardSerialNoSR. Decks 101 and 102 take types 9 and 10 in any
      // slot.
      for (const char* k : {"cardSerialNoN", "cardSerialNoR", "cardSerialNoSR", "cardSerialNoUR",
                            "cardSerialNoSEC"}) {
        int64_t s = ReqInt(d, k, 0);
        if (s < 0) throw BadRequest{k};
        if (s) {
          const json* card = cardOf(s);
          if (!card || !SlotFits(deckId, slots.size(), Content::RarityType(*card)))
            throw CommandFailure{1, "この枠に入れられないカードが含まれています。", 1};
        }
        // Zeros are pushed too; skipping an empty slot would shift the later cards into the wrong
        // slots.
        slots.push_back(s);
      }
      int64_t oshi = ReqInt(d, "cardSerialNo", 0);
      // A favourite has to be one of the deck's own cards; 0 means none was chosen.
      if (oshi && std::find(slots.begin(), slots.end(), oshi) == slots.end())
        throw CommandFailure{1, "お気に入りカードがデッキに入っていません。", 1};
      // Without a chosen favourite the first filled slot supplies it. Slots 0, 0, 52, 0, 71 give
      // 52, and an empty deck keeps 0.
      for (int64_t s : slots)
        if (!oshi) oshi = s;
      SaveDeck(u.userId, deckId, oshi, slots);
    }
  }
  // Checked after the loop, so that a deck stored by this same request can be selected.
  if (DeckCards(u.userId, selected).empty()) throw CommandFailure{1, "デッキが見つかりません。", 1};
  u.profile["cardDeckId"] = selected;
  return json::object();
}

// Two proposals for the deck, both keeping its kind's slot rule and the
// requested favourite card (when it fits the deck): the cards of the highest
// rate, and the favourite member's cards first.
json Game::getAutoSelectDeckList(Ctx& c) {
  User& u = *c.user;
  int deckId = static_cast<int>(ReqInt(c.req, "setCardDeckId"));
  int64_t oshi = ReqInt(c.req, "setCardSerialNo", 0);
  if (!IsCardDeckId(deckId)) throw CommandFailure{1, "デッキが見つかりません。", 1};
  json cards = json::array();
  for (const auto& row : Cards(u.userId))
    cards.push_back(CardJsonRow(row));
  // A separate copy is sorted, so the card list in the reply keeps the order in which Cards
  // returned it.
  std::vector<json> sorted(cards.begin(), cards.end());
  // Highest rate first. The sort is stable, so cards of equal rate keep their order and the same
  // holdings give the same proposals.
  std::stable_sort(sorted.begin(), sorted.end(), [](const json& a, const json& b) {
    return a.value("suicidePctg", int64_t{0}) > b.value("suicidePctg", int64_t{0});
  });
  auto rarityType = [&](const json& card) {
    const json* mc = content_.FindCard(card.value("cardId", 0));
    // A card unknown to the content gets type 0, which SlotFits rejects for every slot, so it is
    // never proposed.
    return mc ? Content::RarityType(*mc) : 0;
  };
  const json* oshiCard = nullptr;
  // The pointer leads into sorted, which must not be changed from here on. A serial the player
  // does not hold leaves it null, as if no favourite had been asked for.
  for (const auto& card : sorted)
    if (oshi && card.value("cardSerialNo", int64_t{0}) == oshi) oshiCard = &card;
  // The requested card's member takes precedence over the one in the profile, and is also the
  // member whose intimacy level is returned.
  int member = oshiCard ? oshiCard->value("memberId", 0) : u.profile.value("memberId", 0);

  // Builds one proposal: the requested favourite is placed first, then each free slot takes the
  // best card left that fits. Nothing is saved; the result is only sent back.
  auto propose = [&](const std::string& name, bool memberFirst) {
    std::vector<int64_t> slots(5, 0);
    std::vector<int64_t> used;
    auto place = [&](const json& card, size_t k) {
      slots[k] = card.value("cardSerialNo", int64_t{0});
      used.push_back(slots[k]);
    };
    auto isUsed = [&](const json& card) {
      return std::find(used.begin(), used.end(), card.value("cardSerialNo", int64_t{0})) !=
             used.end();
    };
    int64_t favourite = 0;
    if (oshiCard) {
      // Takes the first slot that accepts the card, which is slot 0 in decks 101 and 102. If none
      // does, favourite stays 0 and one is picked at the end.
      for (size_t k = 0; k < 5 && !favourite; ++k)
        if (SlotFits(deckId, k, rarityType(*oshiCard))) {
          place(*oshiCard, k);
          favourite = oshi;
        }
    }
    for (size_t k = 0; k < 5; ++k) {
      if (slots[k]) continue;
      // The first pass considers only the chosen member's cards and runs only for the member-first
      // proposal; the second takes anyone's. So a member's card with rate 300 beats another's with
      // 900 there, while the other proposal takes the 900.
      for (bool ownMember : {true, false}) {
        if (ownMember && !memberFirst) continue;
        for (const auto& card : sorted) {
          // Because sorted runs from the highest rate down, the first card to pass is the best
          // one, and the test of slots[k] then skips the rest. The isUsed test matters in decks
          // 101 and 102, where one card would fit several slots.
          if (slots[k] || isUsed(card) || !SlotFits(deckId, k, rarityType(card))) continue;
          if (ownMember && card.value("memberId", 0) != member) continue;
          place(card, k);
        }
      }
    }
    // Without a favourite that fits, the proposal's best card is its favourite.
    for (const auto& card : sorted)
      if (!favourite && isUsed(card)) favourite = card.value("cardSerialNo", int64_t{0});
    return json{{"autoSelectDeckName", name}, {"cardDeckId", deckId},
                {"cardSerialNo", favourite},  {"cardSerialNoN", slots[0]},
                {"cardSerialNoR", slots[1]},  {"cardSerialNoSR", slots[2]},
                {"cardSerialNoUR", slots[3]}, {"cardSerialNoSEC", slots[4]}};
  };
  // Level 1 is reported when neither a requested card nor the profile names a member.
  return {{"intimacyLevel", member ? IntimacyLevel(IntimacyExp(u, member)) : 1},
          {"userIdolCardDeckList", json::array({propose("おまかせ（ボーナス重視）", false),
                                                propose("推しメン重視", true)})},
          {"userIdolCardList", cards}};
}

// Shared by the cyalume and stamp decks, which differ in their keys, the stored kind and the test
// of an id. checkId refuses an id by throwing and is not called for 0, which marks an empty place.
void Game::SetIdDecks(Ctx& c, const char* listKey, const char* deckIdKey, const char* idKey,
                      const std::string& kind, const std::function<void(int)>& checkId) {
  auto decks = c.req.find(listKey);
  if (decks == c.req.end() || !decks->is_array()) throw BadRequest{listKey};
  for (const auto& d : *decks) {
    if (!d.is_object()) throw BadRequest{listKey};
    int deckId = static_cast<int>(ReqInt(d, deckIdKey));
    if (deckId < 1 || deckId > 3) throw CommandFailure{1, "デッキが見つかりません。", 1};
    std::vector<int> ids;
    for (int i = 1; i <= 5; ++i) {
      // The keys are numbered from 1 to 5, for example stampId1 to stampId5, and one that is
      // absent reads as 0.
      int id = static_cast<int>(ReqInt(d, (idKey + std::to_string(i)).c_str(), 0));
      if (id != 0) checkId(id);
      ids.push_back(id);
    }
    SetIdDeck(c.user->userId, kind, deckId, ids);
  }
}

json Game::setCyalumeDeck(Ctx& c) {
  User& u = *c.user;
  int selected = static_cast<int>(ReqInt(c.req, "cyalumeDeckId"));
  // Ids are tested against a fixed range here, with both 501 and 510 allowed.
  SetIdDecks(c, "userCyalumeDeckList", "cyalumeDeckId", "cyalumeId", "cyalume", [](int id) {
    if (id < 501 || id > 510) throw CommandFailure{1, "サイリウムが正しくありません。", 1};
  });
  if (selected < 1 || selected > 3) throw CommandFailure{1, "デッキが見つかりません。", 1};
  u.profile["cyalumeDeckId"] = selected;
  return json::object();
}

json Game::setStampDeck(Ctx& c) {
  User& u = *c.user;
  int selected = static_cast<int>(ReqInt(c.req, "deckId"));
  // A stamp is accepted only if the player holds at least one of it.
  SetIdDecks(c, "userStampDeckList", "deckId", "stampId", "stamp", [&](int id) {
    if (ItemCount(u.userId, "stamp", id) < 1)
      throw CommandFailure{1, "所持していないスタンプが含まれています。", 1};
  });
  if (selected < 1 || selected > 3) throw CommandFailure{1, "デッキが見つかりません。", 1};
  u.profile["stampDeckId"] = selected;
  return json::object();
}

// Works as a toggle: sending the serial that is already locked, or 0, releases the lock. Another
// serial replaces the old lock, provided the player owns that card.
json Game::changeHomeLockCard(Ctx& c) {
  int64_t serial = ReqInt(c.req, "cardSerialNo");
  json& p = c.user->profile;
  if (serial == 0 || p.value("homeLockSerial", int64_t{0}) == serial) {
    p["homeLockSerial"] = 0;
  } else {
    if (!db_.QueryInt("SELECT 1 FROM cards WHERE serial_no=? AND user_id=?",
                      {serial, c.user->userId}))
      throw CommandFailure{1, "カードが見つかりません。", 1};
    p["homeLockSerial"] = serial;
  }
  return json::object();
}

json Game::changeOshiIdolCard(Ctx& c) {
  User& u = *c.user;
  int64_t serial = ReqInt(c.req, "cardSerialNo");
  if (!db_.QueryInt("SELECT 1 FROM cards WHERE serial_no=? AND user_id=?", {serial, u.userId}))
    throw CommandFailure{1, "カードが見つかりません。", 1};
  int deckId = u.profile.value("cardDeckId", 1);
  // Only the favourite of the active deck changes, but SaveDeck replaces the whole row, so the
  // slots are read back and passed along. If nothing is stored the list is empty and SaveDeck pads
  // it to five empty slots.
  SaveDeck(u.userId, deckId, serial, DeckSlots(u.userId, deckId));
  return json::object();
}

json Game::getIdolMovieUrl(Ctx& c) {
  int64_t serial = ReqInt(c.req, "cardSerialNo");
  json card = CardJson(serial);
  // A serial without a row gives owner 0, and another player's card gives a different owner; both
  // get the same answer as an unknown card.
  if (!card.is_object() || card.value("cardId", 0) == 0 ||
      db_.QueryInt("SELECT user_id FROM cards WHERE serial_no=?", {serial}).value_or(0) !=
          c.user->userId)
    throw CommandFailure{1, "カードが見つかりません。", 1};
  // Stays false if the master table has no row for the card, so a missing row counts as having no
  // movie.
  bool movie = false;
  for (const auto& m : master_.Table("mstIdolCardList"))
    if (m.value("cardId", 0) == card.value("cardId", 0)) movie = m.value("hasMovie", false);
  if (!movie) throw CommandFailure{1, "このカードにはムービーがありません。", 1};
  return {
      {"movieUrl", op_.AssetBase() + "movie/" + std::to_string(card.value("cardId", 0)) + ".mp4"}};
}

// Clears the "new" marks of one group, chosen by targetType. targetId matters only for cards,
// where 0 clears the mark on all the player's cards and another value only on those of that
// member.
json Game::resetNewFlg(Ctx& c) {
  int type = static_cast<int>(ReqInt(c.req, "targetType"));
  int target = static_cast<int>(ReqInt(c.req, "targetId", 0));
  int64_t id = c.user->userId;
  switch (type) {
    case 1:
      for (int cardId : content_.CardIdsOf(target))
        db_.Run("UPDATE cards SET is_new=0 WHERE user_id=? AND card_id=?", {id, int64_t{cardId}});
      if (target == 0) db_.Run("UPDATE cards SET is_new=0 WHERE user_id=?", {id});
      break;
    case 2:
      db_.Run("UPDATE items SET is_new=0 WHERE user_id=? AND kind='icon'", {id});
      break;
    case 3:
      db_.Run("UPDATE items SET is_new=0 WHERE user_id=? AND kind='syogo'", {id});
      break;
    case 4:
      db_.Run("UPDATE items SET is_new=0 WHERE user_id=? AND kind='stamp'", {id});
      break;
    case 7:
      db_.Run("UPDATE items SET is_new=0 WHERE user_id=? AND kind='cyalume'", {id});
      break;
    case 5:  // new friends
    case 6:  // new requests received
      // Both types share this statement and differ in the state they match: type 5 clears rows in
      // state 1, type 6 those in state 2.
      db_.Run("UPDATE friends SET is_new=0 WHERE user_id=? AND state=?",
              {id, int64_t{type == 5 ? 1 : 2}});
      break;
    default:
      throw BadRequest{"targetType"};
  }
  return json::object();
}

}  // namespace refserver

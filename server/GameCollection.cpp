// Collection, cards and decks.
#include <algorithm>
#include <map>

#include "Game.h"

namespace refserver {

using nlohmann::json;

json Game::getCollectionInfoList(Ctx& c) {
  User& u = *c.user;
  std::map<int, std::map<int, int>> counts;
  std::map<int, bool> fresh;
  for (const auto& row : Cards(u.userId)) {
    const json* card = content_.FindCard(static_cast<int>(Db::Int(row[1])));
    if (!card) continue;
    int member = card->value("member", 0);
    counts[member][card->value("rarity", 1)]++;
    if (Db::Int(row[5])) fresh[member] = true;
  }
  json list = json::array();
  for (int member : content_.MemberIds()) {
    json cnt = json::array();
    for (int r = 1; r <= 5; ++r)
      cnt.push_back({{"rarityType", r}, {"userCardCnt", counts[member][r]}});
    list.push_back({{"userCardCntList", cnt},
                    {"memberId", member},
                    {"intimacyLevel", IntimacyLevel(IntimacyExp(u, member))},
                    {"mstCardCnt", static_cast<int>(content_.CardIdsOf(member).size())},
                    {"isNew", fresh[member]}});
  }
  return {{"archiveCardCnt", 0}, {"userCollectionList", list}};
}

json Game::getIdolCardList(Ctx& c) {
  int member = static_cast<int>(ReqInt(c.req, "memberId"));
  json cards = json::array();
  for (const auto& row : Cards(c.user->userId)) {
    json card = CardJsonRow(row);
    if (member == 0 || card.value("memberId", 0) == member) cards.push_back(card);
  }
  json reply = {{"userIdolCardList", cards}};
  if (member) reply["intimacy"] = Intimacy(*c.user, member);
  return reply;
}

json Game::setIdolCardDeck(Ctx& c) {
  User& u = *c.user;
  int selected = static_cast<int>(ReqInt(c.req, "setCardDeckId"));
  auto decks = c.req.find("userIdolCardDeckList");
  if (decks != c.req.end() && !decks->is_null()) {
    if (!decks->is_array()) throw BadRequest{"userIdolCardDeckList"};
    for (const auto& d : *decks) {
      if (!d.is_object()) throw BadRequest{"userIdolCardDeckList"};
      int deckId = static_cast<int>(ReqInt(d, "cardDeckId"));
      if (deckId < 1 || deckId > 3) throw CommandFailure{1, "デッキが見つかりません。", 1};
      json cards = json::array();
      for (const char* k : {"cardSerialNoN", "cardSerialNoR", "cardSerialNoSR", "cardSerialNoUR",
                            "cardSerialNoSEC"}) {
        int64_t s = ReqInt(d, k, 0);
        if (s &&
            !db_.QueryInt("SELECT 1 FROM cards WHERE serial_no=? AND user_id=?", {s, u.userId}))
          throw CommandFailure{1, "所持していないカードが含まれています。", 1};
        if (s) cards.push_back(s);
      }
      int64_t oshi = ReqInt(d, "cardSerialNo", 0);
      if (oshi &&
          !db_.QueryInt("SELECT 1 FROM cards WHERE serial_no=? AND user_id=?", {oshi, u.userId}))
        throw CommandFailure{1, "所持していないカードが含まれています。", 1};
      if (cards.empty()) throw CommandFailure{1, "デッキにカードがありません。", 1};
      json data = {{"oshi", oshi ? oshi : cards[0].get<int64_t>()}, {"cards", cards}};
      db_.Run("INSERT OR REPLACE INTO decks(user_id, kind, deck_id, data) VALUES(?, 'card', ?, ?)",
              {u.userId, int64_t{deckId}, data.dump()});
    }
  }
  if (DeckCards(u.userId, selected).empty()) throw CommandFailure{1, "デッキが見つかりません。", 1};
  u.profile["cardDeckId"] = selected;
  return json::object();
}

json Game::getAutoSelectDeckList(Ctx& c) {
  User& u = *c.user;
  int deckId = static_cast<int>(ReqInt(c.req, "setCardDeckId"));
  int64_t oshi = ReqInt(c.req, "setCardSerialNo", 0);
  json cards = json::array();
  for (const auto& row : Cards(u.userId))
    cards.push_back(CardJsonRow(row));
  std::vector<json> sorted(cards.begin(), cards.end());
  std::stable_sort(sorted.begin(), sorted.end(), [](const json& a, const json& b) {
    return a.value("suicidePctg", 0) > b.value("suicidePctg", 0);
  });
  std::vector<int64_t> best;
  for (const auto& card : sorted) {
    int64_t s = card.value("cardSerialNo", int64_t{0});
    if (s != oshi && best.size() < 5) best.push_back(s);
  }
  while (best.size() < 5)
    best.push_back(0);
  if (!oshi && best[0]) oshi = best[0];
  json proposal = {{"autoSelectDeckName", "おまかせ（ボーナス重視）"},
                   {"cardDeckId", deckId},
                   {"cardSerialNo", oshi},
                   {"cardSerialNoN", best[0]},
                   {"cardSerialNoR", best[1]},
                   {"cardSerialNoSR", best[2]},
                   {"cardSerialNoUR", best[3]},
                   {"cardSerialNoSEC", best[4]}};
  json oshiCard = oshi ? CardJson(oshi) : json(nullptr);
  int member = oshiCard.is_object() ? oshiCard.value("memberId", 0) : 0;
  return {{"intimacyLevel", member ? IntimacyLevel(IntimacyExp(u, member)) : 1},
          {"userIdolCardDeckList", json::array({proposal})},
          {"userIdolCardList", cards}};
}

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
  SetIdDecks(c, "userStampDeckList", "deckId", "stampId", "stamp", [&](int id) {
    if (ItemCount(u.userId, "stamp", id) < 1)
      throw CommandFailure{1, "所持していないスタンプが含まれています。", 1};
  });
  if (selected < 1 || selected > 3) throw CommandFailure{1, "デッキが見つかりません。", 1};
  u.profile["stampDeckId"] = selected;
  return json::object();
}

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
  auto cards = DeckCards(u.userId, deckId);
  json data = {{"oshi", serial}, {"cards", cards}};
  db_.Run("INSERT OR REPLACE INTO decks(user_id, kind, deck_id, data) VALUES(?, 'card', ?, ?)",
          {u.userId, int64_t{deckId}, data.dump()});
  return json::object();
}

json Game::getIdolMovieUrl(Ctx& c) {
  int64_t serial = ReqInt(c.req, "cardSerialNo");
  json card = CardJson(serial);
  if (!card.is_object()) throw CommandFailure{1, "カードが見つかりません。", 1};
  return {
      {"movieUrl", op_.AssetBase() + "movie/" + std::to_string(card.value("cardId", 0)) + ".mp4"}};
}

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
      db_.Run("UPDATE friends SET is_new=0 WHERE user_id=? AND state=?",
              {id, int64_t{type == 5 ? 1 : 2}});
      break;
    default:
      throw BadRequest{"targetType"};
  }
  return json::object();
}

}  // namespace refserver

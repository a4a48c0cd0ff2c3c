/*
 * Gives the profile tests a known player and small master tables in place of the loaded ones.
 * SetUp keeps the five original lists, installs empty ones, clears the player's icons, titles and
 * decks, and then builds the popup layer; TearDown puts the originals back. The static helpers
 * each append one row to these lists, so they work only after SetUp, and a test should fill in its
 * data before it opens the popup that reads it.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/GameData.h"
#include "data/master/MasterData.h"
#include "data/master/MstIcon.h"
#include "data/master/MstIconRarityType.h"
#include "data/master/MstIdolCard.h"
#include "data/master/MstIdolIntimacyLv.h"
#include "data/master/MstIdolMember.h"
#include "data/model/userData.h"
#include "data/model/userIcon.h"
#include "data/model/userIdolCard.h"
#include "data/model/userInfo.h"
#include "engine/scene/SceneManager.h"
#include "services/audio/AudioManager.h"
#include "support/ScreenTest.h"
#include "ui/MenuPopup.h"
#include "ui/PopupLayer.h"

// The profile's popups against the reference server, over tables of the
// test's own: icons, their rarities, intimacy levels, cards and members
// (restored afterwards), the player's icons, titles and the deck in use.
class ProfileFixture : public support::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    // A skipped base SetUp leaves nothing to work on. `saved` then stays empty, which tells
    // TearDown to leave the master tables alone.
    if (IsSkipped()) return;
    // The output is chosen before the AudioManager is created, so the component starts with it.
    AudioManager::SetOutput(AudioManager::Output::Frames);
    audio = &engine::SceneManager::CreateRoot("AudioManager").AddComponent<AudioManager>();
    GameData::Instance().enableDownloadBundle = false;
    MasterData& m = *MasterData::Instance();
    // The order here is the contract with TearDown, which casts each entry back by its index; a
    // new table has to be added in both places and to the size check.
    saved = {m.mstIconList, m.mstIconRarityTypeList, m.mstIdolIntimacyLvList, m.mstIdolCardList,
             m.mstIdolMemberList};
    // New lists are installed and the old ones are not cleared, because `saved` shares ownership
    // of those and must give them back with their rows.
    m.mstIconList = std::make_shared<MstIconList>();
    m.mstIconRarityTypeList = std::make_shared<MstIconRarityTypeList>();
    m.mstIdolIntimacyLvList = std::make_shared<MstIdolIntimacyLvList>();
    m.mstIdolCardList = std::make_shared<MstIdolCardList>();
    m.mstIdolMemberList = std::make_shared<MstIdolMemberList>();
    GameData& data = GameData::Instance();
    data.costumeUpSuicidePctg = 12000;
    user().iconId = 0;
    // Deck 1 is the one DeckInUse() builds. Until a test calls it, the player points to a deck
    // that isn't in the list.
    user().cardDeckId = 1;
    user().intimacy.reset();
    info().userIconList = std::make_shared<userIconList>();
    info().userSyogoList = std::make_shared<userSyogoList>();
    info().userIdolCardDeckList = std::make_shared<userIdolCardDeckList>();
    PopupLayer layer = PopupLayer::Build(canvas);
    manager = &layer.menuPopup;
  }

  void TearDown() override {
    // The size is 5 only if SetUp got as far as saving, so a skipped test doesn't overwrite the
    // tables with nothing.
    if (MasterData* m = MasterData::Instance(); m && saved.size() == 5) {
      m->mstIconList = std::static_pointer_cast<MstIconList>(saved[0]);
      m->mstIconRarityTypeList = std::static_pointer_cast<MstIconRarityTypeList>(saved[1]);
      m->mstIdolIntimacyLvList = std::static_pointer_cast<MstIdolIntimacyLvList>(saved[2]);
      m->mstIdolCardList = std::static_pointer_cast<MstIdolCardList>(saved[3]);
      m->mstIdolMemberList = std::static_pointer_cast<MstIdolMemberList>(saved[4]);
    }
    ScreenTest::TearDown();
  }

  // Both look the object up on every call, so they still give the current one after a reply has
  // replaced the player's data.
  static userData& user() { return *GameData::Instance()._userData; }
  static userInfo& info() { return *GameData::Instance()._userInfo; }

  // Without a name the icon gets one from its id: 7 becomes "icon7".
  static void Icon(int iconId, int rarity, int costume, const std::string& name = "") {
    auto i = std::make_shared<MstIcon>();
    i->iconId = iconId;
    i->rarityType = rarity;
    i->costumeId = costume;
    i->iconName = name.empty() ? "icon" + std::to_string(iconId) : name;
    MasterData::Instance()->mstIconList->push_back(i);
  }
  static void Rarity(int rarity, int up) {
    auto r = std::make_shared<MstIconRarityType>();
    r->rarityType = rarity;
    r->upSuicidePctgNum = up;
    MasterData::Instance()->mstIconRarityTypeList->push_back(r);
  }
  // Rows are kept in the order of the calls; nothing here sorts them or stops a level from being
  // added twice.
  static void Level(int level, int up) {
    auto l = std::make_shared<MstIdolIntimacyLv>();
    l->level = level;
    l->upSuicidePctgNum = up;
    MasterData::Instance()->mstIdolIntimacyLvList->push_back(l);
  }
  static void Member(int memberId, const std::string& name, bool graduate = false) {
    auto m = std::make_shared<MstIdolMember>();
    m->memberId = memberId;
    m->memberName = name;
    m->isGraduate = graduate;
    MasterData::Instance()->mstIdolMemberList->push_back(m);
  }
  // Rarity and maximum level are the same for every card, so cards differ only in id, member and
  // costume.
  static void CardMaster(int cardId, int memberId, int costume) {
    auto c = std::make_shared<MstIdolCard>();
    c->cardId = cardId;
    c->memberId = memberId;
    c->costumeId = costume;
    c->rarityType = 1;
    c->maxLevel = 50;
    MasterData::Instance()->mstIdolCardList->push_back(c);
  }
  // This is the player's holding of an icon; the icon's own data comes from Icon() with the same
  // id.
  static void Held(int iconId, int count, bool isNew = false) {
    auto h = std::make_shared<userIcon>();
    h->iconId = iconId;
    h->iconCnt = count;
    h->isNew = isNew;
    info().userIconList->push_back(h);
  }
  static void Title(int syogoId, bool isNew = false) {
    auto t = std::make_shared<userSyogo>();
    t->syogoId = syogoId;
    t->achieveCnt = 1;
    t->isNew = isNew;
    info().userSyogoList->push_back(t);
  }
  // The deck in use (id 1): its favourite card `oshiCardId` of `member`
  // (serial 1, rate `oshiPctg`) and the further cards (member, rate).
  static void DeckInUse(int oshiCardId, int member, int oshiPctg,
                        std::vector<std::pair<int, int>> more = {}) {
    // The favourite is found by serial number, not by card id: oshiCardSerialNo is 1, and the
    // first card added below gets serial 1.
    auto d = std::make_shared<userIdolCardDeck>();
    d->cardDeckId = 1;
    d->deckType = 1;
    d->oshiCardSerialNo = 1;
    d->memberId = member;
    d->userIdolCardList = std::make_shared<userIdolCardList>();
    // The rate is stored on the card itself, so a test sets it directly and needs no master row to
    // work it out.
    auto add = [&](int64_t serial, int cardId, int m, int pctg) {
      auto c = std::make_shared<userIdolCard>();
      c->cardSerialNo = serial;
      c->cardId = cardId;
      c->memberId = m;
      c->suicidePctgNum = pctg;
      d->userIdolCardList->push_back(c);
    };
    add(1, oshiCardId, member, oshiPctg);
    int64_t serial = 1;
    // Further cards count on from serial 2, and their card id is 9000 plus the serial. With {{5,
    // 300}, {6, 200}}, member 5 gets serial 2 and card 9002, member 6 serial 3 and card 9003. The
    // serials stay unique and the ids keep clear of small ones chosen by a test.
    for (auto [m, pctg] : more) {
      ++serial;
      add(serial, 9000 + static_cast<int>(serial), m, pctg);
    }
    // Each call appends a deck with id 1, so call it once per test; a second call would leave two
    // decks with the same id.
    info().userIdolCardDeckList->push_back(d);
  }

  // shared_ptr<void> lets one vector hold lists of different types and still destroy each
  // correctly, but the type is lost, so only the index tells which list it is.
  std::vector<std::shared_ptr<void>> saved;
  MenuPopup* manager = nullptr;
  AudioManager* audio = nullptr;
};

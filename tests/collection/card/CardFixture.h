/*
 * Swaps the global card, member and level-curve tables for small ones during a test and puts the
 * old ones back afterwards. SetUp saves the three tables, fills the new ones, installs the
 * scripted movies and builds the popup layer; TearDown undoes the tables and movies before the
 * base fixture cleans up. Tests add masters with AddMaster first and player cards with Card
 * second, because Card takes the member id from the master it finds. EditDeck places a working
 * copy in GameData, which TearDown clears.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "collection/card/CardMovie.h"
#include "data/GameData.h"
#include "data/master/MasterData.h"
#include "data/master/MstIdolCard.h"
#include "data/master/MstIdolCardLevelUp.h"
#include "data/master/MstIdolMember.h"
#include "data/model/userData.h"
#include "data/model/userIdolCard.h"
#include "data/model/userInfo.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/video/ScriptedVideoPlayer.h"
#include "services/audio/AudioManager.h"
#include "support/ScreenTest.h"
#include "ui/MenuPopup.h"
#include "ui/PopupLayer.h"

// The card screens against the reference server, with a card table of
// their own: members 1 (current) and 13 (graduated), cards laid out by the
// tests, a level curve (type 1: level L needs L x 100), the popup layer,
// the sound service on the frame clock and movies from scripted players.
class CardFixture : public support::ScreenTest {
 protected:
  // The master fields a test may vary, with defaults for the rest, so a call names just what
  // matters, as in AddMaster({.cardId = 10111}).
  struct MasterCard {
    int cardId;
    int memberId = 1;
    int rarityType = 1;
    int seasonId = 1;
    int beforeEvolveCardId = 0;
    int maxLevel = 50;
    bool isBirthdayCard = false;
    bool hasMovie = false;
    bool isSuperBoostCard = false;
  };

  // Movies through scripted players, kept for the test to read.
  class ScriptedMovie : public CardMovie {
   public:
    // made is borrowed: it points at the fixture's players list, which must outlive the installed
    // movie object.
    explicit ScriptedMovie(std::vector<engine::ScriptedVideoPlayer*>* made) : made_(made) {}

   protected:
    engine::VideoPlayer& Make(engine::Node& node) override {
      auto& p = node.AddComponent<engine::ScriptedVideoPlayer>();
      // The node owns the player component; the list keeps a plain pointer that is good while the
      // node lives.
      made_->push_back(&p);
      return p;
    }

   private:
    std::vector<engine::ScriptedVideoPlayer*>* made_;
  };

  void SetUp() override {
    ScreenTest::SetUp();
    // After a skip nothing below may run; saved then stays empty, and TearDown uses that as its
    // sign.
    if (IsSkipped()) return;
    AudioManager::SetOutput(AudioManager::Output::Frames);
    audio = &engine::SceneManager::CreateRoot("AudioManager").AddComponent<AudioManager>();
    GameData::Instance().enableDownloadBundle = false;
    MasterData& m = *MasterData::Instance();
    // The order here is the order TearDown reads back by index. The element type is erased to
    // void, so a changed order would cast a table to the wrong type.
    saved = {m.mstIdolCardList, m.mstIdolMemberList, m.mstIdolCardLevelUpList};
    m.mstIdolCardList = std::make_shared<MstIdolCardList>();
    m.mstIdolMemberList = std::make_shared<MstIdolMemberList>();
    for (int id : {1, 13}) {
      auto member = std::make_shared<MstIdolMember>();
      member->memberId = id;
      // True for member 13 and false for member 1.
      member->isGraduate = id == 13;
      m.mstIdolMemberList->push_back(member);
    }
    m.mstIdolCardLevelUpList = std::make_shared<MstIdolCardLevelUpList>();
    auto curve = std::make_shared<MstIdolCardLevelUp>();
    curve->levelUpType = 1;
    // Levels 1 to 99, with level 5 for example needing 500.
    for (int l = 1; l <= 99; ++l) {
      auto level = std::make_shared<CardLevel>();
      level->level = l;
      level->maxExp = l * 100;
      curve->levelList->push_back(level);
    }
    m.mstIdolCardLevelUpList->push_back(curve);
    CardMovie::Install(std::make_unique<ScriptedMovie>(&players));
    PopupLayer layer = PopupLayer::Build(canvas);
    manager = &layer.menuPopup;
  }

  void TearDown() override {
    // Uninstalled first, since the scripted movie points into this fixture.
    CardMovie::Install(nullptr);
    // GoogleTest calls TearDown even when SetUp skipped. In that case saved is empty, and
    // restoring would read past its end.
    if (MasterData* m = MasterData::Instance(); m && saved.size() == 3) {
      m->mstIdolCardList = std::static_pointer_cast<MstIdolCardList>(saved[0]);
      m->mstIdolMemberList = std::static_pointer_cast<MstIdolMemberList>(saved[1]);
      m->mstIdolCardLevelUpList = std::static_pointer_cast<MstIdolCardLevelUpList>(saved[2]);
    }
    GameData::Instance().changedCardDeck.reset();
    ScreenTest::TearDown();
  }

  // Appends to the table of the running test and returns the same object, so a test can still
  // adjust the row afterwards.
  static std::shared_ptr<MstIdolCard> AddMaster(const MasterCard& c) {
    auto m = std::make_shared<MstIdolCard>();
    m->cardId = c.cardId;
    m->cardName = "カード" + std::to_string(c.cardId);
    m->memberId = c.memberId;
    m->rarityType = c.rarityType;
    m->seasonId = c.seasonId;
    // The one curve SetUp creates has type 1, so each card added here finds it.
    m->levelUpType = 1;
    m->beforeEvolveCardId = c.beforeEvolveCardId;
    m->maxLevel = c.maxLevel;
    m->isBirthdayCard = c.isBirthdayCard;
    m->hasMovie = c.hasMovie;
    m->isSuperBoostCard = c.isSuperBoostCard;
    m->sucidePeriod = "1/1 〜 1/31";
    m->superBoostPeriod = "1/10 〜 1/20";
    m->takingWay = "ガチャで\n入手";
    MasterData::Instance()->mstIdolCardList->push_back(m);
    return m;
  }

  // Makes a player's card without entering it anywhere. pctgNum is in hundredths of a percent:
  // 1250 also sets suicidePctg to 12.5.
  static std::shared_ptr<userIdolCard> Card(int64_t serial, int cardId, int level = 1,
                                            int pctgNum = 0, int boostStatus = 0) {
    auto c = std::make_shared<userIdolCard>();
    c->cardSerialNo = serial;
    c->cardId = cardId;
    c->level = level;
    // Stays below what the curve asks for: level 7 has 70 of 700.
    c->exp = level * 10;
    c->suicidePctgNum = pctgNum;
    c->suicidePctg = static_cast<float>(pctgNum) / 100.0f;
    c->boostStatus = boostStatus;
    // A card id outside the table is allowed; memberId then keeps the model's default.
    if (auto m = MasterData::Instance()->mstIdolCardList->FindByCardId(cardId))
      c->memberId = m->memberId;
    return c;
  }

  // The working copy of the decks with one deck, edited.
  static userIdolCardDeck& EditDeck(int deckId, int deckType,
                                    std::vector<std::shared_ptr<userIdolCard>> slots,
                                    int64_t oshiSerial = 0) {
    auto d = std::make_shared<userIdolCardDeck>();
    d->cardDeckId = deckId;
    d->deckType = deckType;
    d->oshiCardSerialNo = oshiSerial;
    d->userIdolCardList = std::make_shared<userIdolCardList>();
    // A null slot becomes a default card object, so positions are kept and the list holds no null
    // pointers.
    for (auto& c : slots)
      d->userIdolCardList->push_back(c ? c : std::make_shared<userIdolCard>());
    auto changed = std::make_shared<GameData::LocalChangedCardDeck>();
    changed->deckId = deckId;
    changed->decks = std::make_shared<userIdolCardDeckList>();
    changed->decks->push_back(d);
    // Replaces any earlier working copy. The returned deck is kept alive by this one, so the
    // reference should not be used after the next EditDeck or TearDown.
    GameData::Instance().changedCardDeck = changed;
    return *d;
  }

  std::vector<std::shared_ptr<void>> saved;
  // Scripted players in the order they were made.
  std::vector<engine::ScriptedVideoPlayer*> players;
  MenuPopup* manager = nullptr;
  AudioManager* audio = nullptr;
};

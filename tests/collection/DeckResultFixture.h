/*
 * Fills the global card table and player profile, puts a canvas and an audio component into the
 * scene, and offers static builders for cards, decks and level-up records. SetUp has to run before
 * Master, AddDeck and PlayedDeck, because they reach through the MasterData and GameData
 * singletons it fills. AddDeck and PlayedDeck write to that shared profile, while Card, Record and
 * Records return detached objects for the test to pass on. TearDown releases the card table before
 * the base fixture cleans up.
 */
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <optional>
#include <vector>

#include "data/GameData.h"
#include "data/GameDataFixture.h"
#include "data/master/MasterData.h"
#include "data/master/MstIdolCard.h"
#include "data/model/userData.h"
#include "data/model/userIdolCard.h"
#include "data/model/userInfo.h"
#include "engine/app/App.h"
#include "engine/app/FrameDriver.h"
#include "engine/canvas/Canvas.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "services/audio/AudioManager.h"
#include "support/UiDriver.h"

// The deck cells of the match result on a headless canvas over the fixed
// clock, with the sound service, a card table (ids 1001..1004 and 2001, the
// card 1001 evolves into; maximum level 50) and the player's profile with
// no decks yet.
class DeckResultFixture : public GameDataFixture {
 protected:
  // One level-up entry as a test writes it; Record turns it into the model's CardLevelUp.
  struct Step {
    int level;
    int exp;
    int maxExp;
    int pctg = 0;  // hundredths of a percent
  };

  void SetUp() override {
    GameDataFixture::SetUp();
    AudioManager::SetOutput(AudioManager::Output::Frames);
    audio = &engine::SceneManager::CreateRoot("AudioManager").AddComponent<AudioManager>();
    canvas = &engine::SceneManager::CreateRoot("Canvas");
    canvas->AddComponent<engine::Canvas>();
    canvas->AddComponent<engine::CanvasScaler>();
    GameData::Instance().enableDownloadBundle = false;

    auto cards = std::make_shared<MstIdolCardList>();
    for (int id : {1001, 1002, 1003, 1004, 2001}) {
      auto m = std::make_shared<MstIdolCard>();
      m->cardId = id;
      m->memberId = 1;
      m->maxLevel = 50;
      // The link points backwards: 2001 names 1001 as the card it comes from, and the other four
      // carry 0.
      m->beforeEvolveCardId = id == 2001 ? 1001 : 0;
      cards->push_back(m);
    }
    MasterData::Instance()->mstIdolCardList = cards;
    GameData::Instance()._userData = std::make_shared<userData>();
    GameData::Instance()._userInfo = std::make_shared<userInfo>();
    // An empty list and not a null pointer, since AddDeck appends through it without a check.
    GameData::Instance()._userInfo->userIdolCardDeckList = std::make_shared<userIdolCardDeckList>();
  }

  void TearDown() override {
    MasterData::Instance()->mstIdolCardList.reset();
    GameDataFixture::TearDown();
  }

  // Reads the table SetUp published, so it must not be called once TearDown has reset that
  // pointer.
  static std::shared_ptr<MstIdolCard> Master(int cardId) {
    return MasterData::Instance()->mstIdolCardList->FindByCardId(cardId);
  }

  // The card is not entered in the profile. A deck built from it holds the same object, so a later
  // change to the card shows in the deck too.
  static std::shared_ptr<userIdolCard> Card(int64_t serial, int cardId, int level = 1) {
    auto c = std::make_shared<userIdolCard>();
    c->cardSerialNo = serial;
    c->cardId = cardId;
    c->level = level;
    return c;
  }

  // A deck of the player's, appended to the list in the order of the calls.
  static userIdolCardDeck& AddDeck(int id, std::vector<std::shared_ptr<userIdolCard>> slots,
                                   int64_t oshiSerial = 0) {
    auto d = std::make_shared<userIdolCardDeck>();
    d->cardDeckId = id;
    d->oshiCardSerialNo = oshiSerial;
    d->userIdolCardList = std::make_shared<userIdolCardList>();
    // Null slots are kept as they come, so a slot has the same index in the deck as in the
    // argument.
    for (auto& c : slots)
      d->userIdolCardList->push_back(c);
    GameData::Instance()._userInfo->userIdolCardDeckList->push_back(d);
    // The reference stays valid for as long as the profile's list holds the deck.
    return *d;
  }

  // Stores the id alone; whether AddDeck was called with that id is not checked.
  static void PlayedDeck(int id) { GameData::Instance()._userData->cardDeckId = id; }

  // Without evolved, evolveCardInfo is left untouched and evolvedId is ignored. With it, evolvedId
  // should be passed as well, or the evolution names card 0.
  static std::shared_ptr<cardLevelUpInfo> Record(int cardId, std::vector<Step> steps,
                                                 std::optional<Step> evolved = std::nullopt,
                                                 int evolvedId = 0) {
    auto r = std::make_shared<cardLevelUpInfo>();
    r->cardId = cardId;
    r->cardLevelUpList =
        std::make_shared<std::vector<std::shared_ptr<cardLevelUpInfo::CardLevelUp>>>();
    for (const Step& s : steps) {
      auto l = std::make_shared<cardLevelUpInfo::CardLevelUp>();
      l->level = s.level;
      l->exp = s.exp;
      l->maxExp = s.maxExp;
      // The percentage is stored in both forms the model has: 1250 gives suicidePctgNum 1250 and
      // suicidePctg 12.5.
      l->suicidePctgNum = s.pctg;
      l->suicidePctg = static_cast<float>(s.pctg) / 100.0f;
      r->cardLevelUpList->push_back(l);
    }
    if (evolved) {
      r->evolveCardInfo = std::make_shared<cardLevelUpInfo::EvolveCardInfo>();
      r->evolveCardInfo->cardId = evolvedId;
      r->evolveCardInfo->level = evolved->level;
      r->evolveCardInfo->exp = evolved->exp;
      r->evolveCardInfo->maxExp = evolved->maxExp;
      r->evolveCardInfo->suicidePctgNum = evolved->pctg;
      r->evolveCardInfo->suicidePctg = static_cast<float>(evolved->pctg) / 100.0f;
    }
    return r;
  }

  static std::shared_ptr<cardLevelUpInfoList> Records(
      std::initializer_list<std::shared_ptr<cardLevelUpInfo>> records) {
    auto list = std::make_shared<cardLevelUpInfoList>();
    for (auto& r : records)
      list->push_back(r);
    return list;
  }

  // Declaration order matters: frames is built from app, and ui from both.
  engine::App app{engine::AppOptions{}};
  engine::FrameDriver frames{app};
  support::UiDriver ui{app, frames};
  // Neither pointer owns its object; both are null until SetUp creates the nodes through the
  // SceneManager.
  engine::Node* canvas = nullptr;
  AudioManager* audio = nullptr;
};

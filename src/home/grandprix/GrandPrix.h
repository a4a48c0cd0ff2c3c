#pragma once

#include <array>
#include <chrono>
#include <memory>
#include <string>

#include "api/ClientBase.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"
#include "ui/AbstractPopup.h"

namespace engine {
class Button;
class Image;
class Node;
class Text;
}  // namespace engine
namespace mallowfen::protocol {
class useGpItem;
}  // namespace mallowfen::protocol
class CardDeckGP;
class gpInfo;

// The grand-prix popup: the cheering message, the period, the player's rank
// and points, the class with its gauge, the charms with their use button and
// the running charm's time, and the normal and second grand-prix decks. A
// changed deck is sent when the popup closes.
class GrandPrix : public AbstractPopup {
 public:
  using Clock = std::chrono::system_clock;

  struct GPClass {
    engine::Ref<engine::Image> imgIcon;
    engine::Ref<engine::Image> imgTxt;
  };
  struct SPClass {
    engine::SpritePtr iconClass;
    engine::SpritePtr txtClass;
  };
  static constexpr int kClassCount = 7;

  engine::Ref<engine::Text> txtTitle;
  engine::Ref<engine::Text> txtDetails;
  engine::Ref<engine::Button> btnUseItem;
  engine::Ref<engine::Button> btnExchange;
  engine::Ref<engine::Node> goExp;
  engine::Ref<engine::Image> imgExpGauge;
  engine::Ref<engine::Text> txtExp;
  engine::Ref<engine::Text> txtItemCnt;
  engine::Ref<engine::Text> txtImteUseTime;
  GPClass gpClass;
  std::array<SPClass, kClassCount> spClasses;
  engine::Ref<CardDeckGP> deckNormal;
  engine::Ref<CardDeckGP> deckSec;  // absent from some templates
  // The deck tabs, lit while their panel shows.
  engine::Ref<engine::Image> tabNormal;
  engine::Ref<engine::Image> tabSec;
  std::shared_ptr<::gpInfo> gpInfo;
  bool Inited = false;
  Clock::time_point lastDate;
  Clock::time_point endDate;
  int endTime = 0;
  bool disableForced = false;
  int backUpDeckId = 0;

  void ShowGrandPrix(std::shared_ptr<::gpInfo> info);
  void Initialize();
  void SetGrandPrixInfo();
  void SetUseItemButton(bool canUseGpDecItem);
  // Whether the player's deck `deckId` is a normal one; an id naming no deck
  // of the player's counts by its range (normal below 101).
  static bool IsNormal(int deckId);

  void OnUseItem();
  void OnExchange();
  void OnRanking();
  void OnChangeDeckType(bool normal);
  void OnGrandPrixInfo();
  void OnClose();
  // Sends a changed deck choice, then closes at once.
  void Close() override;

  void Update() override;

 private:
  bool closed_ = false;
  void LightTabs();
  void OnUseItemAnswer(bool ok);
  void OnUseGpItem(ClientBase::RESULTTYPE result,
                   std::shared_ptr<mallowfen::protocol::useGpItem> message);
};

// "ー位" for no rank (0 or less), else the rank and "位".
std::string GrandPrixRankText(int ownRanking);
// The charm's time left: "残り {0}秒" under a minute, else whole minutes.
std::string GrandPrixItemTimeText(int seconds);

// Nodes "txtTitle", "txtDetails", "gpClass" ("imgIcon", "imgTxt"), "goExp"
// ("imgExpGauge", "txtExp"), "item" ("txtItemCnt", "txtImteUseTime",
// "btnUseItem", "btnExchange"), "tabNormal", "tabSec", the deck panels
// "deckGPNormal" and "deckGPSec", "btnRanking", "btnInfo", "btnClose".
engine::Template<GrandPrix> GrandPrixTemplate();

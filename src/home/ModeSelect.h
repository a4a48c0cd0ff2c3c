#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include "api/ClientBase.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Selectable.h"
#include "engine/canvas/Text.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"
#include "ui/AbstractPopup.h"

class ModeSelectAdArea;

namespace mallowfen::protocol {
class getMultiOpenInfo;
class useGbtItem;
struct MultiOpenReply;
}  // namespace mallowfen::protocol

// The mode selection of the game start: hidden until the server says
// whether online play is open, then the offline game against three CPU
// players and the online game, each with the player's class in that mode,
// the golden-bet countdown and the event online matches count for. A
// running online match of the player is rejoined at once.
class ModeSelect : public AbstractPopup {
 public:
  enum RET { CANCEL = 0, PLAY_SINGLE = 1, PLAY_MULTI = 2 };
  using OnFinish = std::function<void(RET ret, int heartBetCnt)>;
  struct MultiMode {
    engine::Ref<engine::Button> button;
    engine::Ref<engine::Node> panel;
    engine::Ref<engine::Text> text;
    engine::Ref<engine::Image> image;
  };
  struct GameEvent {
    engine::Ref<engine::Node> panel;
    engine::Ref<engine::Image> imgEvent;
  };

  // Fields in the game's order.
  engine::Ref<engine::Image> imgSingleClass;
  MultiMode multiEnable;
  MultiMode multiDisable;
  engine::Ref<engine::Node> pnael_multi_gbt;
  engine::Ref<engine::Text> text_multi_gbt;
  engine::Ref<ModeSelectAdArea> modeSelectAdArea;
  std::vector<engine::SpritePtr> spClassEnables;   // class codes 1..5
  std::vector<engine::SpritePtr> spClassDisables;  // class codes 1..5
  GameEvent gameEvent;
  std::vector<engine::SpritePtr> spEvents;
  std::chrono::system_clock::time_point lastDate{};
  int heartBetCnt = 3;
  bool isFinish = false;
  OnFinish onFinish;

  // The clock of the golden-bet countdown (tests set their own).
  std::function<std::chrono::system_clock::time_point()> now = [] {
    return std::chrono::system_clock::now();
  };

  void Show(OnFinish onFinish);
  void OnPlay_Single();
  void OnPlay_Multi();
  void OnCancel();
  void OnRecordHistory();
  void OnWeb();
  void OnActivate(bool b) override;

  // The class picture of a class code: code - 1, a code of 0 or less
  // counting as 3, and a code past the pictures taking the nearest one.
  static engine::SpritePtr ClassSprite(const std::vector<engine::SpritePtr>& sprites, int code);

 protected:
  void Update() override;

 private:
  void OnMultiOpenInfo(ClientBase::RESULTTYPE result,
                       std::shared_ptr<mallowfen::protocol::getMultiOpenInfo> message);
  void OnUseGbtItem(ClientBase::RESULTTYPE result,
                    std::shared_ptr<mallowfen::protocol::useGbtItem> message);
  void Fill(const mallowfen::protocol::MultiOpenReply& reply);
  void ShowEventPanel();
};

// Nodes "imgSingleClass", "btnSingle", "multiEnable" ("btnMulti",
// "panel"/"text", "image"), "multiDisable" (likewise, "btnMulti" not
// interactable), "pnael_multi_gbt" ("text_multi_gbt"), "gameEvent"
// ("imgEvent"), "btnCancel", "btnRecordHistory", "btnWeb".
engine::Template<ModeSelect> ModeSelectTemplate();

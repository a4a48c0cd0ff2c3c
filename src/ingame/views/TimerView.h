#pragma once

#include <functional>
#include <string>

#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "ingame/views/ViewLog.h"

namespace engine {
class Node;
class Text;
}  // namespace engine

namespace mallowfen::daifugo {

class DaifugoScene;
class Game;
class NavigationView;

// The player's thinking time. Online, each turn has the match's per-turn
// allowance and then the reserve shared by the whole match, and each trade
// 20 s; at time-out it calls back the hand. While the turn clock runs the
// guide character reminds the player at fixed remaining times. Offline the
// clock never runs and the no-limit mark shows.
class TimerView : public engine::Component, public ViewLog {
 public:
  using OnTimeUp = std::function<void()>;

  // A fill bar: `fill` in [0, 1] of its node's width.
  struct Bar {
    engine::Ref<engine::Node> node;
    float fill = 0;
  };

  engine::Ref<engine::Node> obj_normal;
  Bar bar_normal;
  engine::Ref<engine::Text> text_normal;
  engine::Ref<engine::Node> free_normal;
  engine::Ref<engine::Node> obj_simple;
  Bar bar_simple;
  engine::Ref<engine::Text> text_simple;
  engine::Ref<engine::Node> free_simple;
  engine::Ref<engine::Node> obj_trade_normal;
  Bar bar_trade_normal;
  engine::Ref<engine::Text> txt_trade_normal;
  engine::Ref<engine::Node> obj_trade_simple;
  Bar bar_trade_simple;
  engine::Ref<engine::Text> txt_trade_simple;
  engine::Vector3 pos_normal, pos_simple, pos_trade_normal, pos_trade_simple;
  bool isShown = false;

  bool isTradeMode = false;
  bool isSelectMode = false;
  OnTimeUp onTimeUp;
  bool active = false;
  DaifugoScene* scene = nullptr;
  NavigationView* navigationView = nullptr;
  float elapsedTime = 0;
  int naviTimeIndex = 0;
  float timeTrade = 0;
  // The texts shown now (also written to the text objects when set).
  std::string turnText, tradeText;

  void Init(DaifugoScene* scene, NavigationView* navigation);
  // The exchange timer when `trade`, else the turn timer.
  void Show(bool trade);
  void Hide() {}
  void TimerStart(OnTimeUp onTimeUp);
  void TradeTimerStart(OnTimeUp onTimeUp);
  void TimerStop() { active = false; }
  void TradeTimerStop() { active = false; }

  // "<size=21>{seconds}.</size><size=15>{tenths}</size>"
  static std::string Format(float seconds);

  // One frame of the clock and the display with frame time `dt`.
  void Step(float dt);

 protected:
  void Update() override;

 private:
  Game& G() const;
  void Count(float dt);
  void Display();
};

}  // namespace mallowfen::daifugo

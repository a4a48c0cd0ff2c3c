/*
 * Counts down a turn or trade clock and redraws it each frame. The start methods store the
 * callback, pick the mode through Show and set active; Step then runs Count only while active but
 * Display regardless, so a stopped clock stays on screen. Turn times live in the shared Game,
 * while the trade time belongs to the view.
 */
#include "ingame/views/TimerView.h"

#include <algorithm>
#include <cmath>

#include "engine/canvas/Text.h"
#include "engine/scene/Node.h"
#include "engine/scene/Time.h"
#include "foundation/TextFormat.h"
#include "ingame/views/NavigationView.h"
#include "match/Game.h"

namespace mallowfen::daifugo {

namespace {

// Display calls this every frame, so SetActive is reached only on a change.
void Put(const engine::Ref<engine::Node>& n, bool on) {
  if (engine::Node* p = n.get()) {
    if (p->activeSelf() != on) p->SetActive(on);
  }
}

void Fill(TimerView::Bar& bar, float f) {
  // A reserve restored above the usual total must not overfill the bar.
  bar.fill = std::clamp(f, 0.0f, 1.0f);
  if (engine::Node* n = bar.node.get()) n->transform().localScale.x = bar.fill;
}

void Write(const engine::Ref<engine::Text>& t, const std::string& s) {
  if (engine::Text* p = t.get()) p->text = s;
}

}  // namespace

Game& TimerView::G() const {
  return Game::Instance();
}

void TimerView::Init(DaifugoScene* scene_, NavigationView* navigation) {
  scene = scene_;
  navigationView = navigation;
  active = false;
  isShown = false;
  isTradeMode = false;
  node().SetActive(true);
}

void TimerView::Show(bool trade) {
  Note(trade ? "Show trade" : "Show turn");
  isTradeMode = trade;
  isSelectMode = !trade;
}

void TimerView::TimerStart(OnTimeUp cb) {
  if (!G().isOnlineMulti) return;
  onTimeUp = std::move(cb);
  // Only the per-turn part is refilled; timeLong keeps what earlier turns left.
  G().timeBase = 5;
  elapsedTime = 0;
  naviTimeIndex = 0;
  Show(false);
  active = true;
}

void TimerView::TradeTimerStart(OnTimeUp cb) {
  if (!G().isOnlineMulti) return;
  onTimeUp = std::move(cb);
  elapsedTime = 0;
  timeTrade = 20;
  Show(true);
  active = true;
}

std::string TimerView::Format(float seconds) {
  // The negated test also turns NaN into 0. Digits are cut, not rounded: 12.38 gives 12 and 123 %
  // 10 = 3.
  if (!(seconds > 0)) seconds = 0;
  int whole = static_cast<int>(seconds);
  int tenths = static_cast<int>(seconds * 10) % 10;
  return mallowfen::Format("<size=21>{0}.</size><size=15>{1}</size>", whole, tenths);
}

void TimerView::Update() {
  Step(engine::Time::deltaTime());
}

void TimerView::Step(float dt) {
  if (active) Count(dt);
  Display();
}

void TimerView::Count(float dt) {
  elapsedTime += dt;
  Game& g = G();
  if (isTradeMode) {
    // Once the time is 0 this test fails, so the callback runs once per trade.
    if (timeTrade > 0) {
      timeTrade -= dt;
      if (timeTrade <= 0) {
        timeTrade = 0;
        if (onTimeUp) onTimeUp();
      }
    }
    return;
  }
  const float B = g.timeBase;
  const float L = g.timeLong;
  float B2 = B;
  float L2 = L;
  bool counted = true;
  // The allowance goes before the reserve, and a frame's overshoot is dropped: with 0.01 s left
  // and dt 0.03, B2 becomes 0 and L2 stays L.
  if (B > 0)
    B2 = std::max(0.0f, B - dt);
  else if (L > 0)
    L2 = std::max(0.0f, L - dt);
  else
    counted = false;

  if (elapsedTime >= 3) {
    const float R = B + L;
    int due = 0;
    if (naviTimeIndex <= 0 && R >= 23 && R <= 25) {
      naviTimeIndex = 1;
      due = 17;
    }
    if (naviTimeIndex < 2 && R >= 18 && R <= 20) {
      naviTimeIndex = 2;
      due = 18;
    }
    int line = due;
    if (R >= 8 && R <= 10 && naviTimeIndex < 3) {
      naviTimeIndex = 3;
      line = 19;
    } else if (R <= 5 && naviTimeIndex <= 3) {
      naviTimeIndex = 4;
      line = 20;
    }
    if (line != 0) {
      Note("Guide " + std::to_string(line));
      if (navigationView) navigationView->SetGuide(line, 0, false);
    }
  }

  if (counted && L2 <= 0 && B2 <= 0 && onTimeUp) {
    active = false;
    // The callback may start the next timer, so the old one is moved out and the times are stored
    // before the call; storing them afterwards would overwrite a fresh 5 s allowance.
    OnTimeUp cb = std::move(onTimeUp);
    onTimeUp = nullptr;
    g.timeBase = B2;
    g.timeLong = L2;
    cb();
    return;
  }
  g.timeBase = B2;
  g.timeLong = L2;
}

void TimerView::Display() {
  Game& g = G();
  const bool online = g.isOnlineMulti;
  const bool detail = g.detailProfile;
  if (isTradeMode) {
    if (online) {
      tradeText = Format(timeTrade);
      Write(detail ? txt_trade_normal : txt_trade_simple, tradeText);
      Fill(detail ? bar_trade_normal : bar_trade_simple, timeTrade / 20);
    }
  } else if (isSelectMode) {
    if (online) {
      float T = g.timeLong + g.timeBase;
      Put(detail ? free_normal : free_simple, false);
      turnText = Format(T);
      Write(detail ? text_normal : text_simple, turnText);
      Fill(detail ? bar_normal : bar_simple, T / 30);
    } else {
      Put(detail ? free_normal : free_simple, true);
    }
  }
  // Show keeps the two mode flags opposite, so at most one of these four panels is on.
  Put(obj_trade_normal, online && isTradeMode && detail);
  Put(obj_trade_simple, online && isTradeMode && !detail);
  Put(obj_normal, isSelectMode && detail);
  Put(obj_simple, isSelectMode && !detail);
}

}  // namespace mallowfen::daifugo

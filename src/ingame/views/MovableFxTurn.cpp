/*
 * Moves the turn marker between the seat panels. MoveTo records the target and the pose the marker
 * starts from; Step, run from Update, eases it from there to where the target panel stands at that
 * moment and, on arrival, shows the mark for that kind of panel. Init has to supply the panels
 * first, since MoveTo ignores an index outside them. An immediate move skips the glide and plays
 * the entrance animation once.
 */
#include "ingame/views/MovableFxTurn.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/canvas/UiRectMath.h"
#include "engine/scene/Node.h"
#include "engine/scene/Time.h"
#include "ingame/views/MemberInfoViewItem.h"
#include "match/Game.h"

namespace mallowfen::daifugo {

namespace {

void Show(engine::Ref<engine::Node>& n, bool on) {
  if (engine::Node* node = n.get()) node->SetActive(on);
}

float Clamp01(float v) {
  return std::clamp(v, 0.0f, 1.0f);
}

}  // namespace

void MovableFxTurn::Init(std::vector<engine::Ref<MemberInfoViewItem>> panels) {
  members = std::move(panels);
  curPosition = Position();
  curScale = node().transform().localScale;
}

void MovableFxTurn::SetActive(bool active) {
  node().SetActive(active);
}

void MovableFxTurn::MoveTo(int index, bool immidiate) {
  if (index < 0 || members.empty() || index >= static_cast<int>(members.size())) return;
  // Asking again for the same seat must not restart a glide. An immediate request goes through, so
  // it can snap into place and replay the entrance.
  if (!immidiate && index == moveTo) return;
  moveTo = index;
  curPosition = Position();
  curScale = node().transform().localScale;
  if (immidiate) {
    moving = false;
    doAnime = true;
    lerp = 1;
    // A step of no time places the marker now and not at the next Update.
    Step(0);
  } else {
    moving = true;
    doAnime = false;
    lerp = 0;
  }
}

void MovableFxTurn::Update() {
  Step(engine::Time::deltaTime());
}

engine::Vector3 MovableFxTurn::Position() const {
  const engine::Vector2 p = node().rect().anchoredPosition;
  return {p.x, p.y, 0};
}

void MovableFxTurn::Place(engine::Vector3 p) {
  node().rect().anchoredPosition = {p.x, p.y};
}

// Where the target panel's background stands in the marker's parent's frame,
// and the scale for it.
bool MovableFxTurn::TargetOf(engine::Vector3& position, engine::Vector3& scale,
                             bool& simple) const {
  if (moveTo < 0 || moveTo >= static_cast<int>(members.size())) return false;
  const MemberInfoViewItem* item = members[static_cast<std::size_t>(moveTo)].get();
  if (!item) return false;
  // Worked out anew on each step, so changing the option moves a resting marker to the other
  // background.
  simple = item->enableSimpleMode && !Game::Instance().detailProfile;
  const engine::Node* bg = simple ? item->bg_simple.get() : item->bg_normal.get();
  if (!bg || !node().parent()) return false;
  // The background and the marker have different parents, so the position goes through screen
  // space into the marker's parent's frame.
  const engine::Vector2 screen = engine::GetScreenRect(*bg).center();
  engine::Vector2 local;
  if (!engine::ScreenPointToLocalPointInRectangle(*node().parent(), screen, local)) return false;
  position = {local.x, local.y, 0};
  scale = simple ? scale_simple : scale_normal;
  return true;
}

void MovableFxTurn::Step(float dt) {
  engine::Vector3 target, targetScale;
  bool simple = false;
  // With no panel to stand on, both marks are hidden but the glide's state is kept, so it goes on
  // once the target is there again.
  if (members.empty() || !TargetOf(target, targetScale, simple)) {
    Show(fx_normal, false);
    Show(fx_simple, false);
    return;
  }
  if (moving && lerp < 1) {
    // Covers a share of the remaining way: at 0.02 s a frame the share is 0.2, and lerp runs 0.2,
    // 0.36, 0.488. The clamp stops a frame longer than 0.1 s from overshooting. The value nears 1
    // without reaching it, hence the cut at 0.99.
    lerp += (1 - lerp) * Clamp01(dt * 10);
    const float t = Clamp01(lerp);
    Place(engine::Vector3::Lerp(curPosition, target, t));
    node().transform().localScale = engine::Vector3::Lerp(curScale, targetScale, t);
    if (lerp > 0.99f) {
      lerp = 1;
      moving = false;
    }
    // The normal mark serves for the whole glide. Shrunk to 0.67 it is about 147 wide, close to
    // the 150 of the simple mark that replaces it.
    Show(fx_normal, true);
    Show(fx_simple, false);
    return;
  }
  lerp = 1;
  Place(target);
  curPosition = target;
  // The simple mark is already drawn small, so keeping 0.67 here would shrink it twice.
  node().transform().localScale = {1, 1, 1};
  curScale = {1, 1, 1};
  Show(fx_simple, simple);
  Show(fx_normal, !simple);
  if (doAnime) {
    doAnime = false;
    engine::Ref<engine::Node>& shown = simple ? fx_simple : fx_normal;
    if (engine::Node* n = shown.get())
      if (auto* a = n->GetComponent<engine::Animator>()) a->SetTrigger("in");
  }
}

}  // namespace mallowfen::daifugo

/*
 * Drives the two-halved curtain that hides scene changes. Open, Close and CloseAndLoad set the
 * animator's flags and the mode, and Update waits for the animator to reach the matching resting
 * state before it finishes the step, which for CloseAndLoad means loading the scene. Input is off
 * while the halves move. Without an animator the same calls take effect at once. The template at
 * the end builds the halves and the state machine these methods rely on.
 */
#include "app/SceneChanger.h"

#include <memory>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/canvas/EventSystem.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "services/BuiltinResources.h"
#include "ui/Layout.h"

namespace {

// Input comes back with every scene, so a curtain closed with Close(true)
// in one scene cannot leave the next one deaf.
void EnableInputOnEveryLoad() {
  // Awake runs for every changer made, so the flag keeps the listener from being added again with
  // each one.
  static bool registered = false;
  if (registered) return;
  registered = true;
  engine::SceneManager::AddUnloadListener([] { engine::EventSystem::SetEnabled(true); });
}

}  // namespace

// A new changer starts closed and visible, with the immediate flag set so that no closing move
// plays; the scene stays covered until Open is called.
void SceneChanger::Awake() {
  EnableInputOnEveryLoad();
  mode = STAY_CLOSE;
  animator = node().GetComponent<engine::Animator>();
  if (animator) SetAnimatorBools(false, true);
  ActivateChild(true);
}

void SceneChanger::Start() {
  eventSystem = true;
}

// Needs an animator; callers check for one first.
void SceneChanger::SetAnimatorBools(bool open, bool immidiate) {
  animator->SetBool("immidiate", immidiate);
  animator->SetBool("open", open);
}

void SceneChanger::ActivateChild(bool b) {
  engine::Node& own = node();
  for (std::size_t i = 0; i < own.childCount(); ++i)
    own.GetChild(i)->SetActive(b);
}

void SceneChanger::ActivateEventSystem(bool b) {
  engine::EventSystem::SetEnabled(b);
}

// The animated path returns early with isBusy set and leaves the rest to Update. An immediate
// open, or one without an animator, falls through to the final state: input on and the halves
// hidden.
void SceneChanger::Open(bool immidiate) {
  node().SetActive(true);
  if (animator) {
    SetAnimatorBools(true, immidiate);
    ActivateChild(true);
    if (!immidiate) {
      ActivateEventSystem(false);
      mode = OPEN;
      isBusy = true;
      return;
    }
  }
  ActivateEventSystem(true);
  isBusy = false;
  mode = STAY_OPEN;
  ActivateChild(false);
}

// Mirrors Open, but the immediate path leaves input off, until Open or the next scene change
// restores it. After an animated close, Update turns input on again.
void SceneChanger::Close(bool immidiate) {
  node().SetActive(true);
  if (animator) {
    SetAnimatorBools(false, immidiate);
    ActivateChild(true);
    if (!immidiate) {
      ActivateEventSystem(false);
      mode = CLOSE;
      isBusy = true;
      return;
    }
  }
  ActivateChild(true);
  ActivateEventSystem(false);
  mode = STAY_CLOSE;
  isBusy = false;
}

// With an animator this only notes the scene name; Update loads it once the curtain is shut, so
// the old scene is not seen vanishing. An empty name closes without loading.
void SceneChanger::CloseAndLoad(const std::string& next) {
  node().SetActive(true);
  if (animator) {
    SetAnimatorBools(false, false);
    ActivateChild(true);
    ActivateEventSystem(false);
    nextScene = next;
    mode = CLOSE;
    isBusy = true;
    return;
  }
  ActivateChild(false);
  ActivateEventSystem(true);
  mode = STAY_CLOSE;
  isBusy = false;
  if (!next.empty()) engine::SceneManager::LoadScene(next);
}

void SceneChanger::Update() {
  if (!animator) return;
  if (mode == CLOSE) {
    if (!animator->IsInState(state_name_stay_close)) return;
    // The state is settled and input restored before the load, which comes last.
    isBusy = false;
    mode = STAY_CLOSE;
    ActivateEventSystem(true);
    if (!nextScene.empty()) engine::SceneManager::LoadScene(nextScene);
  } else if (mode == OPEN) {
    if (!animator->IsInState(state_name_stay_open)) return;
    isBusy = false;
    mode = STAY_OPEN;
    // The halves are hidden only now, since hiding them earlier would cut the opening move short.
    ActivateChild(false);
    ActivateEventSystem(true);
  }
}

engine::Template<SceneChanger> SceneChangerTemplate(bool animated) {
  return {
      "SceneChanger", [animated](engine::Node& root) -> SceneChanger& {
        ui::Fill().ApplyTo(root.rect());
        const engine::Color colour = engine::Color::FromRGBA8(0x6A, 0x2C, 0x5A);
        // Each half covers its side of the design frame, top to bottom of any
        // screen and a margin beyond.
        for (const char* name : {"curtain_l", "curtain_r"}) {
          // Index 8 is the letter after "curtain_", so both names must keep that prefix.
          const bool left = name[8] == 'l';
          // Centred at -180 and 360 wide, the left half spans -360 to 0 and the right one 0 to
          // 360, so they meet in the middle.
          engine::Node& half =
              ui::Box(root, name, {.pos = {left ? -180.0f : 180.0f, 0}, .size = {360, 2400}});
          // The built-in picture of the half; its colour where it is missing.
          engine::SpritePtr picture =
              BuiltinResources::LoadSprite(left ? "ui/curtain_l" : "ui/curtain_r");
          ui::Image(half, "img", ui::Fill(), picture, picture ? engine::Color::white() : colour);
          // The picture carries its own "VELT36"; the plain half a label.
          if (!picture) {
            ui::Label(half, "txt", {.pos = {left ? 100.0f : -100.0f, 0}, .size = {160, 60}}, 36,
                      "VELT36");
          }
        }
        if (animated) {
          auto& anim = root.AddComponent<engine::Animator>();
          anim.AddBool("open");
          anim.AddBool("immidiate");
          const float t = SceneChanger::kMoveSeconds;
          // A resting state is a clip of length 0 with a single key per half.
          auto pose = [](const char* state, float l, float r) {
            auto clip = std::make_shared<engine::AnimationClip>(state, 0);
            clip->AnchoredPosition("curtain_l", {{0, {l, 0}}});
            clip->AnchoredPosition("curtain_r", {{0, {r, 0}}});
            return clip;
          };
          auto move = [t](const char* state, float l0, float l1, float r0, float r1) {
            auto clip = std::make_shared<engine::AnimationClip>(state, t);
            clip->AnchoredPosition("curtain_l", {{0, {l0, 0}}, {t, {l1, 0}}});
            clip->AnchoredPosition("curtain_r", {{0, {r0, 0}}, {t, {r1, 0}}});
            return clip;
          };
          // Open puts the centres at -540 and 540: the left half then spans -720 to -360, just
          // outside the 720-wide design frame.
          anim.AddState("StayClose", pose("StayClose", -180, 180));
          anim.AddState("Opening", move("Opening", -180, -540, 180, 540));
          anim.AddState("StayOpen", pose("StayOpen", -540, 540));
          anim.AddState("Closing", move("Closing", -540, -180, 540, 180));
          using M = engine::Animator::ConditionMode;
          // The empty source name lets these two start from any state, so the immediate flag jumps
          // straight to a resting pose. The moves below require that flag to be off.
          anim.AddTransition({"", "StayOpen", {{"open", M::If}, {"immidiate", M::If}}});
          anim.AddTransition({"", "StayClose", {{"open", M::IfNot}, {"immidiate", M::If}}});
          anim.AddTransition({"StayClose", "Opening", {{"open", M::If}, {"immidiate", M::IfNot}}});
          anim.AddTransition({"Closing", "Opening", {{"open", M::If}, {"immidiate", M::IfNot}}});
          // No condition, only the end of the clip, leads on to the resting state. Update polls
          // for that state, so without this step and its closing twin isBusy would never clear.
          anim.AddTransition({"Opening", "StayOpen", {}, 1.0f});
          anim.AddTransition(
              {"StayOpen", "Closing", {{"open", M::IfNot}, {"immidiate", M::IfNot}}});
          anim.AddTransition({"Opening", "Closing", {{"open", M::IfNot}, {"immidiate", M::IfNot}}});
          anim.AddTransition({"Closing", "StayClose", {}, 1.0f});
        }
        return root.AddComponent<SceneChanger>();
      }};
}

/*
 * Builds the children and the animator shared by card and icon prizes. A table describes the three
 * openings, and a loop turns each entry into an opening clip, a looping clip and a transition
 * between them. GachaPrizeBase starts the openings and detects the loops by state name, so a name
 * changed here must be changed there too.
 */
#include "shop/gacha/GachaPrizeLooks.h"

#include <algorithm>
#include <memory>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "foundation/TextFormat.h"
#include "services/BuiltinResources.h"

namespace gachalooks {

namespace {

struct Opening {
  const char* state;
  const char* loop;
  float length;
  const char* glow;  // nullptr: a plain opening
};

constexpr Opening kOpenings[] = {
    {"gacha_card_open", "gacha_card_open_loop", 0.3f, nullptr},
    {"gacha_card_open_gold", "gacha_card_open_gold_loop", 0.5f, "gacha/prize_glow_gold"},
    {"gacha_card_open_rainbow", "gacha_card_open_rainbow_loop", 0.8f, "gacha/prize_glow_rainbow"},
};

}  // namespace

engine::Animator& Build(engine::Node& root, const std::string& kind, int expectationType,
                        float width, float height, const std::string& shown) {
  engine::Node& glow = root.AddChild("glow");
  glow.transform().localPosition = {0, 0, 0.1f};
  auto& glowRenderer = glow.AddComponent<engine::SpriteRenderer>();
  glow.SetActive(false);

  engine::Node& closed = root.AddChild("closed");
  auto& look = closed.AddComponent<engine::SpriteRenderer>();
  // Clamping keeps the sprite name within the three looks: type 0 loads look 1, type 7 loads look
  // 3.
  look.sprite = BuiltinResources::LoadSprite(
      mallowfen::Format("gacha/prize_{0}_{1}", kind, std::clamp(expectationType, 1, 3)));
  (void)width;
  (void)height;

  auto& animator = root.AddComponent<engine::Animator>();
  animator.AddState("closed", nullptr);
  for (const Opening& o : kOpenings) {
    const float t = o.length, half = o.length / 2;
    auto open = std::make_shared<engine::AnimationClip>(o.state, t);
    // The prize narrows to a twentieth of its width and widens again, and the tracks below swap
    // the pictures at the narrowest moment. For gold, 0.5 seconds long, the swap comes at 0.25.
    open->Scale("", {{0, {1, 1, 1}}, {half, {0.05f, 1, 1}}, {t, {1, 1, 1}}});
    open->Active("closed", {{0, true}, {half, false}});
    open->Active(shown, {{0, false}, {half, true}});
    if (o.glow) {
      open->Active("glow", {{0, false}, {half, true}});
      // Gold and rainbow share one glow renderer, so each clip sets its own sprite.
      open->SpriteKeys("glow", {{0, BuiltinResources::LoadSprite(o.glow)}});
    }
    animator.AddState(o.state, open);
    auto loop = std::make_shared<engine::AnimationClip>(o.loop, 1.2f, true);
    // The loop sets the visibility again itself, so the revealed look does not depend on the
    // opening clip.
    loop->Active("closed", {{0, false}});
    loop->Active(shown, {{0, true}});
    loop->Scale(shown, {{0, {1, 1, 1}}, {0.6f, {1.04f, 1.04f, 1}}, {1.2f, {1, 1, 1}}});
    if (o.glow) loop->Active("glow", {{0, true}});
    animator.AddState(o.loop, loop);
    engine::Animator::Transition next;
    next.from = o.state;
    next.to = o.loop;
    next.exitTime = 1;
    animator.AddTransition(next);
  }
  // The entry state has no clip, so the prize rests closed until Open plays an opening.
  animator.SetEntryState("closed");
  (void)glowRenderer;
  return animator;
}

}  // namespace gachalooks

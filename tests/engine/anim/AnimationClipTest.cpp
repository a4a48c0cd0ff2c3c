/*
 * Checks that keyframe tracks reach the right property of the right node, first through bindings
 * registered by the test and then on engine components. Clips are either sampled directly at a
 * chosen time or run by an Animator while frames are stepped. Tracks find nodes by a path relative
 * to the sampled root, and colour, alpha and sprite tracks go through PropertyBindings to whatever
 * component the node carries.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/anim/Animator.h"
#include "engine/anim/PropertyBindings.h"
#include "engine/anim/Tween.h"
#include "engine/canvas/Image.h"
#include "engine/card3d/CardRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "support/HeadlessApp.h"

namespace {

using engine::AnimationClip;
using engine::Color;
using engine::Ease;
using engine::Quaternion;
using engine::Vector3;

// Something that draws: what the colour and sprite bindings reach.
class Swatch : public engine::Component {
 public:
  Color color = Color::white();
  engine::SpritePtr sprite;
};

class ClipOnNodes : public support::HeadlessApp {
 protected:
  ClipOnNodes() {
    // The three callbacks read a colour, write a colour and write a sprite. Each reports a node
    // without a Swatch by nullopt or false instead of failing.
    bindingId = engine::PropertyBindings::Add({
        [](engine::Node& n) -> std::optional<Color> {
          if (auto* s = n.GetComponent<Swatch>()) return s->color;
          return std::nullopt;
        },
        [](engine::Node& n, Color c) {
          auto* s = n.GetComponent<Swatch>();
          if (s) s->color = c;
          return s != nullptr;
        },
        [](engine::Node& n, const engine::SpritePtr& sp) {
          auto* s = n.GetComponent<Swatch>();
          if (s) s->sprite = sp;
          return s != nullptr;
        },
    });
  }
  // The registry is reached through static calls, not through this fixture, so the entry has to be
  // taken out by its id before the next test.
  ~ClipOnNodes() override { engine::PropertyBindings::Remove(bindingId); }

  int bindingId = 0;
  // Declaration order matters from here on: each node is created from the one above it, and the
  // Swatch needs its icon.
  engine::Node& root = engine::SceneManager::CreateRoot("cutin");
  engine::Node& panel = root.AddChild("Panel");
  engine::Node& icon = panel.AddChild("icon");
  Swatch& swatch = icon.AddComponent<Swatch>();
};

TEST_F(ClipOnNodes, TracksWriteTheirPropertiesOnNodesByPath) {
  auto a = std::make_shared<engine::Sprite>();
  auto b = std::make_shared<engine::Sprite>();
  AnimationClip clip("cutin_in", 1.0f);
  // An empty path means the sampled root itself. The last track names a node that does not exist,
  // and sampling must still pose the others.
  clip.Position("Panel", {{0, {0, 0, 0}}, {1, {100, 0, 0}}})
      .Scale("Panel/icon", {{0, {0, 0, 1}}, {1, {2, 2, 1}, Ease::InQuad}})
      .Rotation("", {{0, {0, 0, 0}}, {1, {0, 0, 90}}})
      .Active("Panel/icon", {{0, false}, {0.5f, true}})
      .Tint("Panel/icon", {{0, Color(1, 0, 0)}, {1, Color(0, 0, 1)}})
      .Alpha("Panel/icon", {{0, 0.0f}, {1, 1.0f}})
      .SpriteKeys("Panel/icon", {{0, a}, {0.75f, b}})
      .Position("Panel/missing", {{0, {1, 1, 1}}});

  clip.Sample(root, 0.25f);
  EXPECT_FLOAT_EQ(panel.transform().localPosition.x, 25);
  // The ease belongs to the key being approached: InQuad at 0.25 gives 0.0625, times the target
  // scale 2.
  EXPECT_FLOAT_EQ(icon.transform().localScale.x, 2 * 0.0625f);
  // Active and sprite tracks do not blend. They hold the earlier key until the next one is
  // reached, at 0.5 and 0.75 here.
  EXPECT_FALSE(icon.activeSelf());
  EXPECT_EQ(swatch.sprite, a);

  clip.Sample(root, 0.5f);
  EXPECT_TRUE(icon.activeSelf());
  EXPECT_FLOAT_EQ(swatch.color.r, 0.5f);
  EXPECT_FLOAT_EQ(swatch.color.b, 0.5f);
  // The alpha track runs after the colour track and keeps its hue.
  EXPECT_FLOAT_EQ(swatch.color.a, 0.5f);
  EXPECT_LT(Quaternion::Angle(root.transform().localRotation, Quaternion::Euler(0, 0, 45)), 0.01f);

  clip.Sample(root, 5.0f);  // past the end: the last keys hold
  EXPECT_FLOAT_EQ(panel.transform().localPosition.x, 100);
  EXPECT_EQ(swatch.sprite, b);
}

TEST_F(ClipOnNodes, AnimatorPosesItsStateEveryFrame) {
  auto spin = std::make_shared<AnimationClip>("spin", 1.0f, true);
  spin->Position("Panel", {{0, {0, 0, 0}}, {1, {60, 0, 0}}});
  auto& animator = root.AddComponent<engine::Animator>();
  animator.AddState("spin", spin);
  // 30 frames of 1/60 s are half of the clip, so x is half of 60.
  frames.Step(30);
  EXPECT_NEAR(panel.transform().localPosition.x, 30, 1e-3f);
  frames.Step(40);  // 70 frames: 10 frames into the second pass
  EXPECT_NEAR(panel.transform().localPosition.x, 10, 1e-3f);
}

class EngineBindings : public support::HeadlessApp {};

TEST_F(EngineBindings, ClipsAndTweensReachImagesSpriteRenderersAndCards) {
  engine::Node& root = engine::SceneManager::CreateRoot("fx_cutin");
  auto& image = root.AddChild("member").AddComponent<engine::Image>();
  auto& world = root.AddChild("spriteMember").AddComponent<engine::SpriteRenderer>();
  auto& card = root.AddChild("trump").AddComponent<engine::CardRenderer>();
  auto pic = std::make_shared<engine::Sprite>();
  pic->name = "cutin_8giri_3";

  AnimationClip clip("cutin_in", 1.0f);
  for (const char* path : {"member", "spriteMember", "trump"}) {
    clip.Tint(path, {{0, Color(1, 0, 0, 1)}, {1, Color(0, 0, 1, 1)}});
    clip.Alpha(path, {{0, 0.0f}, {1, 1.0f}});
  }
  clip.SpriteKeys("member", {{0.5f, pic}}).SpriteKeys("spriteMember", {{0.5f, pic}});
  clip.Sample(root, 0.5f);
  // The tint track gives (0.5, 0, 0.5, 1) halfway, then the alpha track replaces just the 1 with
  // 0.5.
  EXPECT_EQ(image.color(), Color(0.5f, 0, 0.5f, 0.5f));
  EXPECT_EQ(world.color, Color(0.5f, 0, 0.5f, 0.5f));
  EXPECT_EQ(card.tint, Color(0.5f, 0, 0.5f, 0.5f));
  EXPECT_EQ(image.sprite(), pic);
  EXPECT_EQ(world.sprite, pic);

  // The tween starts from the colour the clip left behind. After 15 of its 30 frames, green is
  // halfway from 0 to 1 and red halfway from 0.5 to 0.
  engine::Tweens::ColorTo(image.node(), Color(0, 1, 0, 1), 0.5f);
  frames.Step(15);
  EXPECT_NEAR(image.color().g, 0.5f, 0.02f);
  EXPECT_NEAR(image.color().r, 0.25f, 0.02f);
  frames.Step(15);
  EXPECT_EQ(image.color(), Color(0, 1, 0, 1));
}

}  // namespace

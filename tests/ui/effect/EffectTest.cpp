// Tap effects through the primary pointer and the four filter images.
#include <gtest/gtest.h>

#include "engine/canvas/Canvas.h"
#include "engine/fx/ParticleEmitter.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/scene/SceneManager.h"
#include "support/HeadlessApp.h"
#include "support/UiDriver.h"
#include "ui/Layout.h"
#include "ui/effect/ImageCrossFade.h"
#include "ui/effect/ImageHSV.h"
#include "ui/effect/ImageMono.h"
#include "ui/effect/ImageSepia.h"
#include "ui/effect/TapEffect.h"

namespace {

using engine::Vector2;
using engine::Vector3;

// The emitter is added first, so it is already on the node when DragEffect arrives and needs a
// particle system to drive.
engine::Template<DragEffect> Trail() {
  return {"Trail", [](engine::Node& root) -> DragEffect& {
            root.AddComponent<engine::ParticleEmitter>();
            return root.AddComponent<DragEffect>();
          }};
}

// A camera of 100 pixels per unit centred on the screen, and a tap effect
// whose -1..1 area is 4 units across (400 pixels around the centre).
class TapEffectTest : public support::HeadlessApp {
 protected:
  // Builds the camera and a TapEffect. The trail template is set in either case, so withEffect
  // false gives a component that has a trail but no mark to show.
  TapEffect& Make(bool withEffect) {
    engine::Node& camNode = engine::SceneManager::CreateRoot("Camera");
    camera = &camNode.AddComponent<engine::Camera>();
    // The orthographic size is half the visible height in units. For a screen 1000 pixels high it
    // is 5, so 10 units cover 1000 pixels, 100 to each unit.
    camera->orthographicSize = engine::Screen::height() / 200.0f;
    engine::BuildScope scope;  // fields are set before Awake, as a template does
    engine::Node& n = engine::SceneManager::CreateRoot("TapEffect");
    n.transform().localScale = {2, 2, 1};
    // The build scope lasts until Make returns, so the camera and both templates below are in
    // place when Awake runs.
    auto& tap = n.AddComponent<TapEffect>();
    tap.targetCamera = camera;
    if (withEffect)
      tap.prefabEffect = [](engine::Node& p) -> engine::Node& { return p.AddChild("Effect"); };
    tap.prefabDragEffect = Trail();
    return tap;
  }
  // Pointer positions are in screen pixels, so the tests add their offsets to this point to aim
  // relative to the camera's centre.
  Vector2 center() const {
    return {engine::Screen::width() / 2.0f, engine::Screen::height() / 2.0f};
  }

  engine::Camera* camera = nullptr;
  support::UiDriver ui{app, frames};
};

TEST_F(TapEffectTest, APressShowsTheEffectThereAndOutsideTheAreaAtTheLastPlace) {
  TapEffect& tap = Make(true);
  frames.Step();
  ASSERT_TRUE(tap.instanceEffect);
  // The mark is made ahead of the first press and kept hidden, so a press only has to move and
  // show it.
  EXPECT_FALSE(tap.instanceEffect->activeSelf());
  ui.PointerDown(center() + Vector2{100, 50});  // 1 unit right, 0.5 up: local 0.5, 0.25
  ui.Step();
  EXPECT_TRUE(tap.instanceEffect->activeSelf());
  Vector3 at = tap.instanceEffect->transform().localPosition;
  EXPECT_NEAR(at.x, 0.5f, 1e-4);
  EXPECT_NEAR(at.y, 0.25f, 1e-4);
  EXPECT_EQ(at.z, -10);
  EXPECT_TRUE(tap.instanceDrag->IsPlaying());
  ui.PointerUp(center() + Vector2{100, 50});
  ui.Step();
  // Release stops new particles only. Those already out may live on, so emitting is checked here
  // and not IsPlaying.
  EXPECT_FALSE(tap.instanceDrag->_particleSystem->emitting());

  // 300 pixels are 3 units, and the scale of 2 makes that 1.5, outside -1..1. The press is not
  // clamped to the edge: the position stays at 0.5, 0.25 from the press before.
  ui.PointerDown(center() + Vector2{300, 0});  // local x 1.5: beyond the edge
  ui.Step();
  at = tap.instanceEffect->transform().localPosition;
  EXPECT_NEAR(at.x, 0.5f, 1e-4);
  EXPECT_NEAR(at.y, 0.25f, 1e-4);
  ui.PointerUp(center());
  ui.Step();
}

TEST_F(TapEffectTest, WithoutAnEffectTemplateNothingHappensEvenWithATrail) {
  TapEffect& tap = Make(false);
  frames.Step();
  ASSERT_TRUE(tap.instanceDrag);
  // The trail exists even without a mark, but the press must neither start it nor move it from
  // this place.
  Vector3 before = tap.instanceDrag->node().transform().localPosition;
  ui.PointerDown(center() + Vector2{100, 50});
  ui.Step();
  EXPECT_FALSE(tap.instanceDrag->IsPlaying());
  EXPECT_EQ(tap.instanceDrag->node().transform().localPosition, before);
  ui.PointerUp(center());
  ui.Step();
}

// Gives the filter images a canvas to live on. Their fields take effect when a frame runs, so the
// tests set a field, step, and then read the result.
class FilterImageTest : public support::HeadlessApp {
 protected:
  void SetUp() override {
    canvas.AddComponent<engine::Canvas>();
    canvas.AddComponent<engine::CanvasScaler>();
  }
  engine::Node& canvas = engine::SceneManager::CreateRoot("Canvas");
};

TEST_F(FilterImageTest, CrossFadeWithoutASourceFadesFromItsOwnSprite) {
  auto own = engine::Sprite::Create(engine::Texture::White(), "own");
  auto b = engine::Sprite::Create(engine::Texture::White(), "b");
  auto& img = ui::Box(canvas, "x", {}).AddComponent<mallowfen::ImageCrossFade>();
  img.SetSprite(own);
  img.sourceImageB = b;
  img.blend = 0.25f;
  // With no source A set, the frame takes the image's own sprite as A. B is passed on to spriteB.
  frames.Step();
  EXPECT_EQ(img.sourceImageA, own);
  EXPECT_EQ(img.sprite(), own);
  EXPECT_EQ(img.spriteB, b);
  auto a2 = engine::Sprite::Create(engine::Texture::White(), "a2");
  img.sourceImageA = a2;
  // Once a source A is given it wins, and replaces the image's sprite on the next frame.
  frames.Step();
  EXPECT_EQ(img.sprite(), a2);
}

TEST_F(FilterImageTest, HsvDefaultsOverrideAColourFromCodeEveryFrame) {
  auto& img = ui::Box(canvas, "x", {}).AddComponent<mallowfen::ImageHSV>();
  // A colour set from code lasts only until the next frame, when the component writes its own:
  // white, with its field a as alpha. Half-transparent red therefore becomes opaque white here,
  // and the green below becomes white with alpha 0.25.
  img.SetColor({1, 0, 0, 0.5f});
  frames.Step();
  EXPECT_EQ(img.color(), (engine::Color{1, 1, 1, 1}));
  EXPECT_TRUE(img.filter().identity());
  img.h = 0.5f;
  img.a = 0.25f;
  img.SetColor({0, 1, 0, 1});
  frames.Step();
  EXPECT_EQ(img.color(), (engine::Color{1, 1, 1, 0.25f}));
  // A hue other than the default turns the filter from identity into a real Hsv one.
  EXPECT_EQ(img.filter().kind, engine::PixelFilter::Kind::Hsv);
  EXPECT_EQ(img.filter().h, 0.5f);
}

TEST_F(FilterImageTest, MonoAndSepiaFollowTheirBlend) {
  auto& mono = ui::Box(canvas, "m", {}).AddComponent<mallowfen::ImageMono>();
  auto& sepia = ui::Box(canvas, "s", {}).AddComponent<mallowfen::ImageSepia>();
  frames.Step();
  // At its default blend the mono image leaves the picture unchanged.
  EXPECT_TRUE(mono.filter().identity());
  mono.blend = 1;
  sepia.blend = 0.5f;
  frames.Step();
  EXPECT_EQ(mono.filter().kind, engine::PixelFilter::Kind::Mono);
  EXPECT_EQ(sepia.filter().kind, engine::PixelFilter::Kind::Sepia);
  EXPECT_EQ(sepia.filter().blend, 0.5f);
}

}  // namespace

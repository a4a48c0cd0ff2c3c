/*
 * Builds the "gallery-effects" scene: four picture effects on a canvas page, and a tap and drag
 * effect in the world. Build makes the effect widgets and hands them to EffectsMotion, which
 * drives their parameters on every update. The tap effect gets a factory for its marks and a
 * template for its drag trail.
 */
#include <cmath>
#include <string>

#include "engine/canvas/Canvas.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Text.h"
#include "engine/fx/ParticleEmitter.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Time.h"
#include "ui/Layout.h"
#include "ui/dev/Galleries.h"
#include "ui/dev/GalleryKit.h"
#include "ui/effect/ImageCrossFade.h"
#include "ui/effect/ImageHSV.h"
#include "ui/effect/ImageMono.h"
#include "ui/effect/ImageSepia.h"
#include "ui/effect/TapEffect.h"

namespace ui::dev {
namespace {

using namespace kit;

// The tap mark: a ring that grows and fades each time it is shown.
class TapMark : public engine::Component {
 protected:
  void OnEnable() override { t_ = 0; }
  void Update() override {
    t_ += engine::Time::deltaTime();
    // Progress runs from 0 to 1 over 0.35 seconds and then holds, leaving the mark fully
    // transparent. At t_ = 0.175, k is 0.5 and the scale 0.08 by 0.04.
    float k = std::min(t_ / 0.35f, 1.0f);
    node().transform().localScale = {0.04f + 0.08f * k, 0.02f + 0.04f * k, 1};
    if (auto* r = GetComponent<engine::SpriteRenderer>()) r->color = kYellow.WithAlpha(1 - k);
  }

 private:
  float t_ = 0;
};

// Moves the effect parameters on the frame clock, the same on every run.
class EffectsMotion : public engine::Component {
 public:
  // A target left unset is skipped by Update.
  engine::Ref<mallowfen::ImageCrossFade> fade;
  engine::Ref<mallowfen::ImageHSV> hsv;
  engine::Ref<mallowfen::ImageMono> mono;
  engine::Ref<mallowfen::ImageSepia> sepia;

 protected:
  void Update() override {
    // Takes 60 updates as one second, so update 30 gives t = 0.5 whatever the real frame rate.
    float t = static_cast<float>(frames_++) / 60.0f;
    // Swings smoothly from 0 to 1 and back, one cycle in pi seconds, or about 188 frames.
    float wave = 0.5f - 0.5f * std::cos(t * 2.0f);
    if (fade) fade->blend = wave;
    // The hue goes round once in 4 seconds, or 240 frames, wrapping to 0 before it reaches 1.
    if (hsv) hsv->h = std::fmod(t * 0.25f, 1.0f);
    if (mono) mono->blend = wave;
    // Runs opposite to mono: sepia starts at full strength while mono starts at none.
    if (sepia) sepia->blend = 1 - wave;
  }

 private:
  int frames_ = 0;
};

engine::Template<DragEffect> Trail(engine::SpritePtr spot) {
  return {"DragEffect", [spot](engine::Node& root) -> DragEffect& {
            engine::ParticleSettings s;
            // At 60 particles a second, each living half a second, a steady trail holds about 30
            // at once.
            s.rate = 60;
            s.lifetime = 0.5f;
            s.startSize = 0.3f;
            s.startColor = kPink;
            s.endColor = kPink.WithAlpha(0);
            auto& p = root.AddComponent<engine::ParticleEmitter>(s);
            p.sprite = spot;
            return root.AddComponent<DragEffect>();
          }};
}

engine::Text& Caption(engine::Node& parent, const char* text) {
  // Hangs under the parent: the label's top edge sits 4 units below the parent's bottom edge.
  auto& t = ui::Label(parent, "Caption",
                      {.pos = {0, -4}, .size = {280, 40}, .anchor = ui::kBottom, .pivot = ui::kTop},
                      22, text);
  return t;
}

void Build() {
  engine::Node& page = Page("エフェクト <size=22>画面をタップ・ドラッグ</size>");
  const auto a = Stripes("stripesA", kPink, kYellow);
  const auto b = Stripes("stripesB", kGreen, kMauve);

  auto& fade = ui::Box(page, "ImageCrossFade", At(30, 100, 280, 200))
                   .AddComponent<mallowfen::ImageCrossFade>();
  fade.SetSprite(a);
  fade.sourceImageB = b;
  Caption(fade.node(), "クロスフェード");
  auto& hsv = ui::Box(page, "ImageHSV", At(330, 100, 280, 200)).AddComponent<mallowfen::ImageHSV>();
  hsv.SetSprite(a);
  Caption(hsv.node(), "HSV");
  auto& mono =
      ui::Box(page, "ImageMono", At(30, 360, 280, 200)).AddComponent<mallowfen::ImageMono>();
  mono.SetSprite(b);
  Caption(mono.node(), "モノクロ");
  auto& sepia =
      ui::Box(page, "ImageSepia", At(330, 360, 280, 200)).AddComponent<mallowfen::ImageSepia>();
  sepia.SetSprite(a);
  Caption(sepia.node(), "セピア");
  auto& motion = page.AddComponent<EffectsMotion>();
  motion.fade = &fade;
  motion.hsv = &hsv;
  motion.mono = &mono;
  motion.sepia = &sepia;

  // The tap effect spans the screen: the camera shows 6.4 x 11.36 units.
  engine::Node& camNode = engine::SceneManager::CreateRoot("Main Camera");
  auto& cam = camNode.AddComponent<engine::Camera>();
  cam.orthographicSize = 5.68f;
  cam.isMain = true;
  engine::Node& tapNode = engine::SceneManager::CreateRoot("TapEffect");
  // Half of the camera's view each way, so local coordinates from -1 to 1 span the screen.
  tapNode.transform().localScale = {3.2f, 5.68f, 1};
  auto& tap = tapNode.AddComponent<TapEffect>();
  tap.targetCamera = &cam;
  const auto ring = Spot(64, engine::Color::white());
  // The ring is captured by value because the factory can be called after Build has returned.
  tap.prefabEffect = [ring](engine::Node& parent) -> engine::Node& {
    engine::Node& n = parent.AddChild("TapMark");
    n.AddComponent<engine::SpriteRenderer>().sprite = ring;
    n.AddComponent<TapMark>();
    return n;
  };
  tap.prefabDragEffect = Trail(Spot(32, engine::Color::white()));
}

}  // namespace

void RegisterEffectsGallery() {
  engine::SceneManager::Register("gallery-effects", Build);
}

}  // namespace ui::dev

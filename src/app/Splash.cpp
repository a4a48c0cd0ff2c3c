/*
 * Plays a list of logo pictures one after another and then loads the scene "menu". Awake puts up
 * entry 0 and Start begins with its wait, so the first picture has no fade-in; from there Update
 * runs one step per frame: WAIT, FADE_OUT, a swap of the picture at alpha 0, FADE_IN, then WAIT
 * again. The opacity has no field of its own: it is read back from imgSplash's colour on each
 * step.
 */
#include "app/Splash.h"

#include <algorithm>

#include "engine/canvas/Image.h"
#include "engine/canvas/Text.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Time.h"
#include "services/BuiltinResources.h"
#include "ui/Layout.h"

void Splash::Awake() {
  ShowEntry(0);
}

void Splash::Start() {
  index = 0;
  status = WAIT;
  timeNext = 0;
}

// `has` means that the list has an entry i, not that its sprite was found: an entry with a null
// sprite still enables the image, and its caption is set with it.
void Splash::ShowEntry(int i) {
  const bool has = i >= 0 && i < static_cast<int>(spSplashs.size());
  // An empty list shows no picture, and keeps the timing of one.
  if (imgSplash) {
    imgSplash->SetSprite(has ? spSplashs[static_cast<std::size_t>(i)] : nullptr);
    imgSplash->SetEnabled(has);
  }
  if (txtSplash) {
    const bool captioned = has && i < static_cast<int>(captions.size());
    txtSplash->text = captioned ? captions[static_cast<std::size_t>(i)] : std::string();
  }
}

float Splash::Alpha() const {
  return imgSplash ? imgSplash->color().a : 1.0f;
}

void Splash::SetAlpha(float alpha) {
  if (!imgSplash) return;
  engine::Color c = imgSplash->color();
  c.a = alpha;
  imgSplash->SetColor(c);
  // The bands take the picture's whole colour, the caption below just its alpha, so the caption
  // keeps its own tint.
  for (engine::Image* pad : {imgPaddingTop, imgPaddingBottom})
    if (pad) pad->SetColor(c);
  if (txtSplash) {
    engine::Color t = txtSplash->color();
    t.a = alpha;
    txtSplash->SetColor(t);
  }
}

void Splash::Update() {
  const float dt = engine::Time::deltaTime();
  switch (status) {
    case FADE_IN: {
      // At 2 units a second a frame of 0.016 s adds 0.032 and a full fade takes 0.5 s; the clamp
      // keeps a long frame from passing 1.
      const float alpha = std::clamp(Alpha() + kFadeRate * dt, 0.0f, 1.0f);
      SetAlpha(alpha);
      if (alpha >= 1.0f) {
        status = WAIT;
        // Without this reset the next wait would start with the last picture's full second already
        // counted and end at once.
        timeNext = 0;
      }
      break;
    }
    case WAIT:
      timeNext += dt;
      if (timeNext >= kWaitSeconds) status = FADE_OUT;
      break;
    case FADE_OUT: {
      const float alpha = std::clamp(Alpha() - kFadeRate * dt, 0.0f, 1.0f);
      SetAlpha(alpha);
      if (alpha <= 0.0f) {
        ++index;
        // With two pictures, index 1 shows the second and index 2 ends the sequence; an empty list
        // ends at index 1, after one wait and one fade.
        if (index >= static_cast<int>(spSplashs.size())) {
          // Set before the load, so that an Update that still follows does not load the menu
          // again.
          status = NONE;
          engine::SceneManager::LoadScene("menu");
        } else {
          ShowEntry(index);
          status = FADE_IN;
        }
      }
      break;
    }
    case NONE:
      break;
  }
}

engine::Template<Splash> SplashTemplate() {
  return {"Splash", [](engine::Node& root) -> Splash& {
            ui::Fill().ApplyTo(root.rect());
            auto& self = root.AddComponent<Splash>();
            const engine::Color white = engine::Color::white();
            // The picture in the middle of the design frame, the bands above
            // and below it out to the screen's edges.
            const float band = (1136.0f - 360.0f) / 2;
            // The band is (1136 - 360) / 2 = 388 high, what the frame leaves on each side of the
            // picture.
            self.imgPaddingTop = &ui::Image(root, "imgPaddingTop",
                                            {.pos = {0, 0},
                                             .size = {0, band},
                                             .anchor = ui::kTopLeft,
                                             .pivot = ui::kTop,
                                             .anchorMax = engine::Vector2{1, 1}},
                                            nullptr, white);
            self.imgPaddingBottom = &ui::Image(root, "imgPaddingBottom",
                                               {.pos = {0, 0},
                                                .size = {0, band},
                                                .anchor = ui::kBottomLeft,
                                                .pivot = ui::kBottom,
                                                .anchorMax = engine::Vector2{1, 0}},
                                               nullptr, white);
            self.imgSplash =
                &ui::Image(root, "imgSplash", {.pos = {0, 0}, .size = {640, 360}}, nullptr, white);
            self.txtSplash = &ui::Label(root, "txtSplash", {.pos = {0, 0}, .size = {600, 120}}, 48);
            self.txtSplash->SetColor(engine::Color::FromRGBA8(0x6A, 0x2C, 0x5A));
            self.spSplashs = {BuiltinResources::LoadSprite("splash/logo_01"),
                              BuiltinResources::LoadSprite("splash/logo_02")};
            // Captions draw a missing picture plainly.
            self.captions = {self.spSplashs[0] ? "" : "VELT36 Daifugo",
                             self.spSplashs[1] ? "" : "development build"};
            return self;
          }};
}

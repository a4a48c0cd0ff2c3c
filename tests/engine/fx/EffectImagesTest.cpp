/*
 * Draws filtered images, cross-fades and particles into the headless target and checks the colours
 * of single pixels read back from it. Canvas tests lay out boxes, set a sprite and its effect,
 * step a frame and then sample points well inside a flat colour. Filtered copies live in the
 * static FilteredTextures store, which outlasts one test, so the fixture empties it on both sides
 * for the counts to hold. The particle test needs a camera of its own, since the emitter is drawn
 * in the world and not on the canvas.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <array>
#include <filesystem>

#include "engine/canvas/Canvas.h"
#include "engine/fx/FilteredImage.h"
#include "engine/fx/FilteredTextures.h"
#include "engine/fx/ParticleEmitter.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "support/HeadlessApp.h"

namespace {

using engine::Color;
using engine::PixelFilter;

// A 16 x 8 picture: red on the left half, green on the right.
std::shared_ptr<engine::Texture> RedGreen() {
  // Two flat halves give each filter two known inputs in one box. Drawn 200 wide, the seam falls
  // at x 100, so samples at 50 and 150 stay clear of any blending between texels.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 16, 8, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Rect left{0, 0, 8, 8};
  SDL_Rect right{8, 0, 8, 8};
  SDL_FillRect(s, &left, SDL_MapRGBA(s->format, 255, 0, 0, 255));
  SDL_FillRect(s, &right, SDL_MapRGBA(s->format, 0, 255, 0, 255));
  auto t = engine::Texture::FromSurface(s, "red_green");
  SDL_FreeSurface(s);
  return t;
}

std::shared_ptr<engine::Texture> Plain(Uint8 r, Uint8 g, Uint8 b) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, r, g, b, 255));
  auto t = engine::Texture::FromSurface(s, "plain");
  SDL_FreeSurface(s);
  return t;
}

class EffectImages : public support::HeadlessApp {
 protected:
  EffectImages() {
    engine::FilteredTextures::Clear();
    canvas.AddComponent<engine::Canvas>();
    canvas.AddComponent<engine::CanvasScaler>();
    app.SetClearColor(Color::black());
  }
  // A derived destructor runs before its base's, so the filtered copies are dropped while the app
  // that HeadlessApp holds is still there.
  ~EffectImages() override { engine::FilteredTextures::Clear(); }

  static std::string ShotPath(const char* name) {
    auto dir = std::filesystem::path(DAIFUGO_BINARY_DIR) / "screenshots";
    std::filesystem::create_directories(dir);
    return (dir / name).string();
  }

  // A 200 x 100 box with its top left at (x, y) from the design frame's top.
  engine::Node& Box(const char* name, float x, float y) {
    engine::Node& n = canvas.AddChild(name);
    // With anchor and pivot both at the top left, the position is that corner's offset from the
    // canvas's corner. Canvas y grows upwards, so y is negated: Box("sepia", 0, 200) covers y 200
    // to 300 on the screen.
    n.rect().anchorMin = n.rect().anchorMax = {0, 1};
    n.rect().pivot = {0, 1};
    n.rect().anchoredPosition = {x, -y};
    n.rect().sizeDelta = {200, 100};
    return n;
  }
  // Reads one pixel of what was last drawn, so a frame must have been stepped first. RGBA32 fixes
  // the byte order as r, g, b, a on every platform; the pitch of 4 is one pixel, and alpha is
  // dropped.
  std::array<int, 3> Pixel(int x, int y) {
    SDL_Rect r{x, y, 1, 1};
    Uint8 p[4];
    SDL_RenderReadPixels(app.renderer().sdl(), &r, SDL_PIXELFORMAT_RGBA32, p, 4);
    return {p[0], p[1], p[2]};
  }

  engine::Node& canvas = engine::SceneManager::CreateRoot("Canvas");
};

// The slack of 3 a channel takes up rounding, such as 127.5 becoming 127 or 128.
void ExpectNear(std::array<int, 3> got, std::array<int, 3> want, const char* what) {
  for (int i = 0; i < 3; ++i)
    EXPECT_NEAR(got[i], want[i], 3) << what << " channel " << i;
}

TEST_F(EffectImages, MonoSepiaAndHsvDrawFilteredCopies) {
  auto sprite = engine::Sprite::Create(RedGreen());
  auto& mono = Box("mono", 0, 0).AddComponent<engine::FilteredImage>();
  mono.SetSprite(sprite);
  mono.SetFilter(PixelFilter::Mono(1));
  auto& sepia = Box("sepia", 0, 200).AddComponent<engine::FilteredImage>();
  sepia.SetSprite(sprite);
  sepia.SetFilter(PixelFilter::Sepia(0.5f));
  auto& hsv = Box("hsv", 0, 400).AddComponent<engine::FilteredImage>();
  hsv.SetSprite(sprite);
  hsv.SetFilter(PixelFilter::Hsv(1.0f / 3, 1, 1));
  auto& plain = Box("plain", 0, 600).AddComponent<engine::FilteredImage>();
  plain.SetSprite(sprite);
  frames.Step();
  ASSERT_TRUE(app.renderer().Screenshot(ShotPath("effect_images.png")));

  // Grey is the weighted sum of the channels: 0.299 * 255 is about 76 for red and 0.587 * 255
  // about 150 for green.
  ExpectNear(Pixel(50, 50), {76, 76, 76}, "mono red");
  ExpectNear(Pixel(150, 50), {150, 150, 150}, "mono green");
  // Sepia of red is (100, 89, 69): half way from (255, 0, 0).
  ExpectNear(Pixel(50, 250), {178, 45, 35}, "sepia half");
  // A third of a turn lies between steps of 1/64: within one step of green.
  ExpectNear(Pixel(50, 450), {8, 255, 0}, "hue turned a third: red to green");
  ExpectNear(Pixel(150, 450), {0, 8, 255}, "green to blue");
  ExpectNear(Pixel(50, 650), {255, 0, 0}, "no filter");
  ExpectNear(Pixel(150, 650), {0, 255, 0}, "no filter green");
  {
    // The surface handed back is the caller's to free. The bytes looked at are the red of the
    // first texel, the green of the last texel in the top row, and the alpha of the last texel in
    // the bottom row, which is reached through the pitch.
    SDL_Surface* back = engine::FilteredTextures::ReadPixels(*sprite->texture);
    ASSERT_TRUE(back);
    auto* bp = static_cast<Uint8*>(back->pixels);
    EXPECT_EQ(bp[0], 255);
    EXPECT_EQ(bp[15 * 4 + 1], 255) << "the right half reads back green";
    EXPECT_EQ(bp[7 * back->pitch + 15 * 4 + 3], 255);
    SDL_FreeSurface(back);
  }
  EXPECT_EQ(plain.mainTexture(), sprite->texture) << "no copy without a filter";
  // One copy each for mono, sepia and hsv; the plain image adds none.
  EXPECT_EQ(engine::FilteredTextures::size(), 3u);

  // Nearby values share the variant; a new value makes one more.
  mono.SetFilter(PixelFilter::Mono(0.995f));
  frames.Step();
  EXPECT_EQ(engine::FilteredTextures::size(), 3u);
  mono.SetFilter(PixelFilter::Mono(0.5f));
  frames.Step();
  // The full mono copy stays in the store although no image shows it now, so the count grows
  // instead of staying at three.
  EXPECT_EQ(engine::FilteredTextures::size(), 4u);
  ExpectNear(Pixel(50, 50), {166, 38, 38}, "mono half");

  // The filtered sprite keeps the source's part.
  auto part = engine::Sprite::Create(sprite->texture, engine::Rect{8, 0, 8, 8});
  // The copy is made of the texture and the part's rectangle carries over, so x is still 8. Asking
  // again with the same sprite and filter must give the very same sprite, not an equal one.
  auto filtered = engine::FilteredTextures::Get(part, PixelFilter::Mono(1));
  EXPECT_NE(filtered->texture, part->texture);
  EXPECT_EQ(filtered->rect.x, 8);
  EXPECT_EQ(engine::FilteredTextures::Get(part, PixelFilter::Mono(1)), filtered);
}

TEST_F(EffectImages, CrossFadeDrawsBothSprites) {
  auto red = engine::Sprite::Create(Plain(255, 0, 0));
  auto blue = engine::Sprite::Create(Plain(0, 0, 255));
  struct Case {
    float blend;
    std::array<int, 3> want;
  };
  // Half way, each sprite gives 0.5 * 255 = 127.5, so red and blue both come out near 128.
  const Case cases[] = {{0, {255, 0, 0}}, {0.5f, {128, 0, 128}}, {1, {0, 0, 255}}};
  auto& fade = Box("fade", 0, 0).AddComponent<engine::CrossFadeImage>();
  fade.SetSprite(red);
  fade.spriteB = blue;
  for (const Case& c : cases) {
    fade.blend = c.blend;
    frames.Step();
    ExpectNear(Pixel(100, 50), c.want, "cross-fade");
    // Even at blend 1, where only the second sprite shows, the image must still report the first
    // as its sprite.
    EXPECT_EQ(fade.sprite(), red) << "its own sprite stays";
  }
}

TEST_F(EffectImages, ParticlesAreDrawnByTheCameras) {
  engine::Node& cam = engine::SceneManager::CreateRoot("Camera");
  cam.transform().localPosition = {0, 0, -10};
  // An orthographic size of 1 is half the view's height, so one unit spans half the screen, which
  // gives the 568 used below.
  cam.AddComponent<engine::Camera>().orthographicSize = 1;
  engine::Node& trail = engine::SceneManager::CreateRoot("DragEffect");
  engine::ParticleSettings s;
  s.rate = 60;
  s.lifetime = 0.5f;
  s.velocitySpread = {0.05f, 0.05f, 0};
  s.startColor = Color(1, 0.8f, 0.2f, 1);
  s.endColor = Color(1, 0.2f, 0.6f, 0);
  s.startSize = 0.08f;
  s.endSize = 0.02f;
  auto& fx = trail.AddComponent<engine::ParticleEmitter>(s);
  fx.Play();
  // The finger sweeps an arc; the trail stays behind it.
  for (int i = 0; i < 40; ++i) {
    float t = static_cast<float>(i) / 40;
    // The last step has t = 39/40, which leaves the emitter at about x 0.43, y 0.02.
    trail.transform().localPosition = {-0.45f + 0.9f * t, 0.3f * std::sin(t * 3.14159f), 0};
    frames.Step();
  }
  ASSERT_TRUE(app.renderer().Screenshot(ShotPath("particle_trail.png")));
  // The newest particle sits under the finger: 568 px a unit.
  auto at = Pixel(static_cast<int>(320 + trail.transform().localPosition.x * 568),
                  static_cast<int>(568 - trail.transform().localPosition.y * 568));
  // Start and end colours both have full red and the background is black, so a high red value
  // means a particle was drawn here.
  EXPECT_GT(at[0], 200);
  // Forty frames at 60 a second emit about 40 particles, of which those of the last 0.5 s, about
  // 30, still live; 20 leaves room.
  EXPECT_GT(fx.particles().size(), 20u);
}

}  // namespace

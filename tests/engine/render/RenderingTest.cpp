/*
 * Draws small scenes through a headless app and checks single pixels read back from the renderer.
 * The fixture writes a test picture to a temporary folder and can describe it in a JSON sheet,
 * which a test loads into sprites; the sorting and camera tests cut their sprites straight from
 * the white texture. A test that draws builds its nodes, calls frames.Step() and then samples
 * colours, so a changed component needs another Step before a pixel shows it. The sample positions
 * assume a 640x1136 screen with its centre at (320, 568).
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/AssetPackageManifest.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/Image.h"
#include "engine/render/Camera.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "support/HeadlessApp.h"

namespace {

namespace fs = std::filesystem;
using Rgba = std::array<int, 4>;

class RenderingTest : public support::HeadlessApp {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at once out of each other's folder. Within one
    // process the name repeats, so TearDown has to remove the folder before the next test.
    dir = fs::temp_directory_path() / ("engine_render_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // A 30x30 picture: a 10-pixel red border around a green centre.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 30, 30, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 255, 0, 0, 255));
    SDL_Rect centre{10, 10, 10, 10};
    SDL_FillRect(s, &centre, SDL_MapRGBA(s->format, 0, 255, 0, 255));
    IMG_SavePNG(s, (dir / "frame.png").c_str());
    SDL_FreeSurface(s);
    // A pixel nothing draws on then reads (0, 0, 0, 255), which the culled layer check compares
    // against.
    app.SetClearColor(engine::Color::black());
  }
  void TearDown() override { fs::remove_all(dir); }

  // Describes two sprites cut from one picture: the whole 30x30 with a border of 10 on each side,
  // and the 10x10 middle with none. The picture name goes in unchecked, so a test can pass one
  // that Load must refuse.
  void WriteSheet(const std::string& file, const std::string& picture) {
    engine::AssetManifest m;
    m.formatVersion = engine::AssetManifest::kFormatVersion;
    m.name = "ui";
    engine::AssetEntry frame{"Frame",      engine::AssetKind::Sprite, picture, {0, 0, 30, 30},
                             {0.5f, 0.5f}, {10, 10, 10, 10}};
    engine::AssetEntry centre{
        "centre", engine::AssetKind::Sprite, picture, {10, 10, 10, 10}, {0.5f, 0.5f}, {0, 0, 0, 0}};
    m.assets = {frame, centre};
    // The temporary stream closes at the end of this statement, so the sheet is written out before
    // the caller loads it.
    std::ofstream(dir / file) << engine::WriteAssetManifest(m);
  }
  // RGBA32 lays the bytes out as red, green, blue, alpha on either byte order, so p[0] is red on
  // any machine.
  Rgba Pixel(int x, int y) {  // y from the top
    SDL_Rect r{x, y, 1, 1};
    Uint8 p[4];
    SDL_RenderReadPixels(app.renderer().sdl(), &r, SDL_PIXELFORMAT_RGBA32, p, 4);
    return {p[0], p[1], p[2], p[3]};
  }
  fs::path dir;
};

TEST_F(RenderingTest, SheetSpritesSliceByTheirBorder) {
  WriteSheet("ui.json", "frame.png");
  auto sheet = engine::SpriteSheet::Load((dir / "ui.json").string());
  ASSERT_TRUE(sheet.ok()) << sheet.error();
  ASSERT_NE(sheet.Get("frame"), nullptr);  // names ignore case
  EXPECT_EQ(sheet.Get("centre")->rect, (engine::Rect{10, 10, 10, 10}));
  EXPECT_EQ(sheet.Get("missing"), nullptr);

  engine::Node& canvas = engine::SceneManager::CreateRoot("Canvas");
  canvas.AddComponent<engine::Canvas>();
  engine::Node& n = canvas.AddChild("frame");
  // Anchor and pivot at the top left put the 200x200 frame on pixels 0 to 199 both ways, so the
  // sample positions below are offsets into it.
  n.rect().anchorMin = n.rect().anchorMax = {0, 1};
  n.rect().pivot = {0, 1};
  n.rect().sizeDelta = {200, 200};
  auto& img = n.AddComponent<engine::Image>();
  img.SetSprite(sheet.Get("Frame"));
  img.SetType(engine::Image::Type::Sliced);
  frames.Step();
  EXPECT_EQ(Pixel(5, 100), (Rgba{255, 0, 0, 255}));
  EXPECT_EQ(Pixel(15, 100), (Rgba{0, 255, 0, 255}));  // past the 10-unit border
  // Row 195 falls in the bottom border, rows 190 to 199.
  EXPECT_EQ(Pixel(100, 195), (Rgba{255, 0, 0, 255}));
  img.SetType(engine::Image::Type::Simple);
  frames.Step();
  // Stretching 30 texels to 200 pixels widens the border to 10 * 200 / 30, about 67 pixels, so
  // pixel 15 shows texel column 2.
  EXPECT_EQ(Pixel(15, 100), (Rgba{255, 0, 0, 255}));  // stretched: still border
  img.SetNativeSize();
  EXPECT_EQ(n.rect().sizeDelta, (engine::Vector2{30, 30}));
}

TEST_F(RenderingTest, SheetPicturesMustSitBesideTheSheet) {
  // The path climbs out of the sheet's folder; the load must fail as a whole and leave no sprites
  // behind.
  WriteSheet("bad.json", "../frame.png");
  auto sheet = engine::SpriteSheet::Load((dir / "bad.json").string());
  EXPECT_FALSE(sheet.ok());
  EXPECT_EQ(sheet.size(), 0u);
  EXPECT_FALSE(engine::SpriteSheet::Load((dir / "none.json").string()).ok());
}

TEST_F(RenderingTest, ASortingGroupSortsItsRenderersAsOne) {
  auto white = engine::Texture::White();
  // 4 texels at 4 per unit make the sprite one unit wide, which is 100 pixels under the camera
  // below.
  auto sprite = engine::Sprite::Create(white, {0, 0, 4, 4}, {0.5f, 0.5f}, {0, 0, 0, 0}, 4);
  engine::Node& camNode = engine::SceneManager::CreateRoot("Camera");
  camNode.AddComponent<engine::Camera>().orthographicSize = 5.68f;
  auto make = [&](engine::Node& n, engine::Color c, int order) {
    auto& r = n.AddComponent<engine::SpriteRenderer>();
    r.sprite = sprite;
    r.color = c;
    r.sortingOrder = order;
  };
  // A group at order 1 holding a card (order 100) and its frame (order 101,
  // half over it), against a loose sprite at order 50 over both.
  engine::Node& group = engine::SceneManager::CreateRoot("Group");
  auto& sorting = group.AddComponent<engine::SortingGroup>();
  sorting.sortingOrder = 1;
  make(group.AddChild("card"), {1, 0, 0}, 100);
  engine::Node& frame = group.AddChild("frame");
  frame.transform().localPosition = {0.3f, 0, 0};
  make(frame, {0, 1, 0}, 101);
  engine::Node& loose = engine::SceneManager::CreateRoot("Loose");
  loose.transform().localPosition = {-0.3f, 0, 0};
  make(loose, {0, 0, 1}, 50);
  frames.Step();
  // The card covers x 270 to 369, its frame 300 to 399 and the loose sprite 240 to 339, so pixel
  // 310 lies in all three. The group's 1 loses to 50 even though its members carry 100 and 101.
  EXPECT_EQ(Pixel(320 - 10, 568), (Rgba{0, 0, 255, 255}));  // loose over the group
  EXPECT_EQ(Pixel(320 + 50, 568), (Rgba{0, 255, 0, 255}));  // frame over card inside
  EXPECT_EQ(engine::SortingGroup::Of(frame), &sorting);

  sorting.sortingOrder = 60;  // the whole group over the loose sprite
  frames.Step();
  EXPECT_EQ(Pixel(320 - 10, 568), (Rgba{0, 255, 0, 255}));
  // Pixel 280 is left of the frame, so here the card itself shows over the loose sprite.
  EXPECT_EQ(Pixel(320 - 40, 568), (Rgba{255, 0, 0, 255}));

  sorting.SetEnabled(false);  // members sort on their own again
  frames.Step();
  // Without the group the card competes with its own order, 100 against 50.
  EXPECT_EQ(Pixel(320 - 40, 568), (Rgba{255, 0, 0, 255}));
  EXPECT_EQ(engine::SortingGroup::Of(frame), nullptr);
}

TEST_F(RenderingTest, CamerasSortWorldSpritesCullLayersAndBlendAdditively) {
  auto white = engine::Texture::White();
  auto sprite = engine::Sprite::Create(white, {0, 0, 4, 4}, {0.5f, 0.5f}, {0, 0, 0, 0}, 4);
  engine::Node& camNode = engine::SceneManager::CreateRoot("Camera");
  auto& cam = camNode.AddComponent<engine::Camera>();
  cam.orthographicSize = 5.68f;  // 100 pixels per unit on a 1136-pixel screen
  auto make = [&](const char* name, engine::Color c, int order,
                  float x) -> engine::SpriteRenderer& {
    engine::Node& n = engine::SceneManager::CreateRoot(name);
    n.transform().localPosition = {x, 0, 0};
    auto& r = n.AddComponent<engine::SpriteRenderer>();
    r.sprite = sprite;
    r.color = c;
    r.sortingOrder = order;
    return r;
  };
  make("front", {1, 0, 0}, 5, 0);
  make("back", {0, 0, 1}, 1, 0.5f);
  auto& add = make("glow", {0, 1, 0}, 9, 1.5f);
  make("under", {1, 0, 0}, 0, 1.5f);
  add.blend = engine::BlendMode::Additive;
  auto& hidden = make("hidden", {1, 1, 1}, 20, -1.5f);
  hidden.node().SetLayer(3);
  // Clears bit 3 alone, so the other layers stay visible.
  cam.cullingMask = ~(1u << 3);
  frames.Step();
  // Front spans x 270 to 369 and back 320 to 419: pixel 360 lies in both, pixel 400 in back alone.
  EXPECT_EQ(Pixel(320 + 40, 568), (Rgba{255, 0, 0, 255}));  // front over back
  EXPECT_EQ(Pixel(320 + 80, 568), (Rgba{0, 0, 255, 255}));
  EXPECT_EQ(Pixel(320 + 150, 568), (Rgba{255, 255, 0, 255}));  // red + green
  EXPECT_EQ(Pixel(320 - 150, 568), (Rgba{0, 0, 0, 255}));      // culled layer
  // Screen points count y upwards here: (420 - 320) / 100 = 1 and (618 - 568) / 100 = 0.5.
  engine::Vector3 w = cam.ScreenToWorldPoint({420, 568 + 50, 0});
  EXPECT_NEAR(w.x, 1, 1e-4);
  EXPECT_NEAR(w.y, 0.5, 1e-4);

  // A camera canvas draws over its camera's world.
  engine::Node& canvas = engine::SceneManager::CreateRoot("Canvas");
  auto& c = canvas.AddComponent<engine::Canvas>();
  c.renderMode = engine::RenderMode::ScreenSpaceCamera;
  c.worldCamera = &cam;
  canvas.AddChild("box").AddComponent<engine::Image>().SetColor({1, 1, 1});
  frames.Step();
  // The red front sprite also covers this pixel, so white proves the canvas came later.
  EXPECT_EQ(Pixel(320, 568), (Rgba{255, 255, 255, 255}));
}

}  // namespace

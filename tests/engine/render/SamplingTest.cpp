#include <gtest/gtest.h>

#include <SDL.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "engine/canvas/Canvas.h"
#include "engine/canvas/Image.h"
#include "engine/render/DrawList.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "support/HeadlessApp.h"

namespace {

// Pixel-exact checks of how textures land on the screen: which texel each
// pixel shows and which pixels a rectangle covers. A pixel belongs to a
// rectangle when its centre lies inside (left and bottom edges included).
class SamplingTest : public support::HeadlessApp {
 protected:
  void SetUp() override { app.SetClearColor(engine::Color::black()); }

  // A picture whose texel column x is coloured by `column(x)`.
  static engine::SpritePtr Columns(int w, int h, const std::function<SDL_Color(int)>& column,
                                   std::array<float, 4> border = {0, 0, 0, 0}) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    for (int x = 0; x < w; ++x) {
      SDL_Color c = column(x);
      SDL_Rect r{x, 0, 1, h};
      SDL_FillRect(s, &r, SDL_MapRGBA(s->format, c.r, c.g, c.b, c.a));
    }
    auto tex = engine::Texture::FromSurface(s, "columns");
    SDL_FreeSurface(s);
    return engine::Sprite::Create(tex, {0, 0, static_cast<float>(w), static_cast<float>(h)},
                                  {0.5f, 0.5f}, border);
  }
  // One row of the screen (y from the top), as packed 0xRRGGBB.
  std::vector<Uint32> Row(int y) {
    int w = app.renderer().width();
    std::vector<Uint8> p(static_cast<std::size_t>(w) * 4);
    SDL_Rect r{0, y, w, 1};
    SDL_RenderReadPixels(app.renderer().sdl(), &r, SDL_PIXELFORMAT_RGBA32, p.data(), w * 4);
    std::vector<Uint32> row(w);
    for (int x = 0; x < w; ++x)
      row[x] = (p[x * 4] << 16) | (p[x * 4 + 1] << 8) | p[x * 4 + 2];
    return row;
  }
  // Runs of one colour along a row: (first pixel, colour).
  static std::vector<std::pair<int, Uint32>> Runs(const std::vector<Uint32>& row) {
    std::vector<std::pair<int, Uint32>> runs;
    for (int x = 0; x < static_cast<int>(row.size()); ++x) {
      if (runs.empty() || runs.back().second != row[x]) runs.push_back({x, row[x]});
    }
    return runs;
  }
  std::string Describe(const std::vector<std::pair<int, Uint32>>& runs) {
    std::string s;
    char buf[32];
    for (auto& [x, c] : runs) {
      std::snprintf(buf, sizeof buf, " %d:%06X", x, c);
      s += buf;
    }
    return s;
  }
};

// A 16-texel texture, left half red and right half blue, stretched to 200
// pixels: the halves meet at pixel 100, wherever the quad starts.
TEST_F(SamplingTest, StretchedTextureSplitsAtItsMiddle) {
  auto sprite = Columns(16, 16, [](int x) {
    return x < 8 ? SDL_Color{255, 0, 0, 255} : SDL_Color{0, 0, 255, 255};
  });
  engine::Vector2 uvs[4] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
  for (float x0 : {0.0f, 10.0f, 10.25f, 10.5f, 10.75f}) {
    app.renderer().Clear(engine::Color::black());
    {
      engine::DrawList list(app.renderer().sdl(), app.renderer().width(), app.renderer().height());
      engine::Vector2 c[4] = {{x0, 100}, {x0, 120}, {x0 + 200, 120}, {x0 + 200, 100}};
      list.AddQuad(sprite->texture.get(), c, uvs, engine::Color::white());
      // The same as a quad of two other triangles.
      engine::DrawVertex v[4];
      for (int i = 0; i < 4; ++i)
        v[i] = {{c[i].x, c[i].y + 100}, engine::Color::white(), uvs[i]};
      static const int kOther[6] = {0, 1, 2, 0, 2, 3};
      list.AddTriangles(sprite->texture.get(), v, 4, kOther, 6);
    }
    int h = app.renderer().height();
    int first = static_cast<int>(std::ceil(x0 - 0.5f));
    std::vector<std::pair<int, Uint32>> want = {
        {0, 0}, {first, 0xFF0000}, {first + 100, 0x0000FF}, {first + 200, 0}};
    if (first == 0) want.erase(want.begin());
    for (int y : {h - 110, h - 210}) {
      auto runs = Runs(Row(y));
      EXPECT_EQ(runs, want) << "quad at x=" << x0 << " row " << y << ":" << Describe(runs);
    }
  }
}

// Mirrored, and cut by a clip rectangle: the texels stay where they were.
TEST_F(SamplingTest, MirroredAndClippedTexturesKeepTheirTexels) {
  auto sprite = Columns(16, 16, [](int x) {
    return x < 8 ? SDL_Color{255, 0, 0, 255} : SDL_Color{0, 0, 255, 255};
  });
  int h = app.renderer().height();
  app.renderer().Clear(engine::Color::black());
  {
    engine::DrawList list(app.renderer().sdl(), app.renderer().width(), app.renderer().height());
    engine::Vector2 c[4] = {{20, 100}, {20, 120}, {220, 120}, {220, 100}};
    engine::Vector2 mirrored[4] = {{1, 1}, {1, 0}, {0, 0}, {0, 1}};
    list.AddQuad(sprite->texture.get(), c, mirrored, engine::Color::white());
    engine::Vector2 d[4] = {{20, 200}, {20, 220}, {220, 220}, {220, 200}};
    engine::Vector2 uv[4] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
    list.PushClip({53, 150, 100, 100});
    list.AddQuad(sprite->texture.get(), d, uv, engine::Color::white());
    list.PopClip();
  }
  auto runs = Runs(Row(h - 110));
  EXPECT_EQ(runs, (std::vector<std::pair<int, Uint32>>{
                      {0, 0}, {20, 0x0000FF}, {120, 0xFF0000}, {220, 0}}))
      << "mirrored:" << Describe(runs);
  runs = Runs(Row(h - 210));
  EXPECT_EQ(runs, (std::vector<std::pair<int, Uint32>>{
                      {0, 0}, {53, 0xFF0000}, {120, 0x0000FF}, {153, 0}}))
      << "clipped:" << Describe(runs);
}

// The same texture on triangles that are no upright rectangle: a quad turned
// a quarter (u along the screen's y) and a lone triangle. Every texel shows,
// the halves meeting at the middle.
TEST_F(SamplingTest, TurnedTexturesSplitAtTheirMiddle) {
  auto sprite = Columns(16, 16, [](int x) {
    return x < 8 ? SDL_Color{255, 0, 0, 255} : SDL_Color{0, 0, 255, 255};
  });
  auto last = Columns(16, 16, [](int x) {
    return x == 15 ? SDL_Color{0, 255, 0, 255} : SDL_Color{255, 0, 0, 255};
  });
  int h = app.renderer().height();
  app.renderer().Clear(engine::Color::black());
  {
    engine::DrawList list(app.renderer().sdl(), app.renderer().width(), app.renderer().height());
    // Corners bottom left, top left, top right, bottom right: u grows downwards.
    engine::Vector2 c[4] = {{300, 400}, {300, 600}, {340, 600}, {340, 400}};
    engine::Vector2 uv[4] = {{1, 0}, {0, 0}, {0, 1}, {1, 1}};
    list.AddQuad(sprite->texture.get(), c, uv, engine::Color::white());
    engine::DrawVertex tri[3] = {{{20, 1000}, engine::Color::white(), {0, 0}},
                                 {{220, 1000}, engine::Color::white(), {1, 0}},
                                 {{20, 960}, engine::Color::white(), {0, 1}}};
    static const int kTri[3] = {0, 1, 2};
    list.AddTriangles(sprite->texture.get(), tri, 3, kTri, 3);
    engine::DrawVertex far[3] = {{{20, 900}, engine::Color::white(), {0, 0}},
                                 {{180, 900}, engine::Color::white(), {1, 0}},
                                 {{20, 860}, engine::Color::white(), {0, 1}}};
    list.AddTriangles(last->texture.get(), far, 3, kTri, 3);
  }
  // Down the turned quad: red from the top (y = h - 600) to its middle.
  std::vector<Uint32> column;
  for (int y = h - 600; y < h - 400; ++y)
    column.push_back(Row(y)[320]);
  auto runs = Runs(column);
  EXPECT_EQ(runs, (std::vector<std::pair<int, Uint32>>{{0, 0xFF0000}, {100, 0x0000FF}}))
      << "turned quad:" << Describe(runs);
  // Along the lone triangle's long side.
  runs = Runs(Row(h - 1000));
  ASSERT_GE(runs.size(), 3u) << Describe(runs);
  EXPECT_EQ(runs[1], (std::pair<int, Uint32>{20, 0xFF0000})) << Describe(runs);
  EXPECT_EQ(runs[2], (std::pair<int, Uint32>{120, 0x0000FF})) << Describe(runs);
  // The texture's last column shows on the last tenth of the triangle.
  runs = Runs(Row(h - 900));
  ASSERT_GE(runs.size(), 3u) << Describe(runs);
  EXPECT_EQ(runs[2].second, 0x00FF00u) << Describe(runs);
  EXPECT_NEAR(runs[2].first, 170, 1) << Describe(runs);
}

// A sliced frame (border columns green, the column next to them yellow, the
// rest of the centre grey) drawn at several sizes and offsets: the borders
// keep their width, the centre fills the rest, and no column shows another
// part of the picture or nothing at all.
TEST_F(SamplingTest, SlicedFramesShowEachColumnOnce) {
  const SDL_Color green{0, 200, 0, 255}, yellow{255, 255, 0, 255}, grey{90, 90, 90, 255};
  auto sprite = Columns(12, 12,
                        [&](int x) {
                          if (x < 3 || x >= 9) return green;
                          if (x == 3 || x == 8) return yellow;
                          return grey;
                        },
                        {3, 3, 3, 3});
  engine::Node& root = engine::SceneManager::CreateRoot("Canvas");
  root.AddComponent<engine::Canvas>();
  engine::Node& n = root.AddChild("frame");
  n.rect().anchorMin = n.rect().anchorMax = {0, 1};
  n.rect().pivot = {0, 1};
  auto& img = n.AddComponent<engine::Image>();
  img.SetSprite(sprite);
  img.SetType(engine::Image::Type::Sliced);
  auto pack = [](SDL_Color c) { return static_cast<Uint32>((c.r << 16) | (c.g << 8) | c.b); };
  struct Case {
    float x, width;
  };
  for (Case k :
       {Case{10, 60}, Case{10, 61}, Case{20.5f, 100}, Case{7.75f, 123.5f}, Case{33.25f, 250.75f}}) {
    n.rect().anchoredPosition = {k.x, -10};
    n.rect().sizeDelta = {k.width, 40};
    frames.Step();
    // The canvas is 640 units wide on a 640-pixel screen: one unit a pixel.
    auto edge = [](float x) { return static_cast<int>(std::ceil(x - 0.5f)); };
    int x0 = edge(k.x), x1 = edge(k.x + 3), x2 = edge(k.x + k.width - 3), x3 = edge(k.x + k.width);
    auto runs = Runs(Row(30));
    std::string seen = Describe(runs);
    // Border, then the centre (yellow, grey, yellow stretched over it), then
    // the border again.
    ASSERT_GE(runs.size(), 6u) << "frame at " << k.x << " width " << k.width << ":" << seen;
    EXPECT_EQ(runs[1], (std::pair<int, Uint32>{x0, pack(green)})) << seen;
    EXPECT_EQ(runs[2].first, x1) << seen;
    EXPECT_EQ(runs[2].second, pack(yellow)) << seen;
    EXPECT_EQ(runs[runs.size() - 3].second, pack(yellow)) << seen;
    EXPECT_EQ(runs[runs.size() - 2], (std::pair<int, Uint32>{x2, pack(green)})) << seen;
    EXPECT_EQ(runs.back(), (std::pair<int, Uint32>{x3, 0u})) << seen;
    std::size_t greys = 0;
    for (std::size_t i = 3; i + 3 < runs.size(); ++i) {
      EXPECT_EQ(runs[i].second, pack(grey)) << seen;
      ++greys;
    }
    EXPECT_EQ(greys, 1u) << seen;
  }
}

// A tall picture (360x1200, top half red, bottom half blue) stretched twice
// as tall as the screen's width allows, as the curtain's halves are, and
// moved partly or wholly off the screen, clipped or not. The triangle filler
// must read only the picture's texels, and the halves meet where they should.
TEST_F(SamplingTest, LargeStretchedPicturesOffTheScreenKeepTheirTexels) {
  const int tw = 360, th = 1200;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, tw, th, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Rect top{0, 0, tw, th / 2}, bottom{0, th / 2, tw, th / 2};
  SDL_FillRect(s, &top, SDL_MapRGBA(s->format, 255, 0, 0, 255));
  SDL_FillRect(s, &bottom, SDL_MapRGBA(s->format, 0, 0, 255, 255));
  auto tex = engine::Texture::FromSurface(s, "tall");
  SDL_FreeSurface(s);
  ASSERT_TRUE(tex);
  const int w = app.renderer().width(), h = app.renderer().height();
  struct Case {
    float x, y;    // bottom left of the quad (y up)
    float width;   // its height is twice the picture's
    bool clipped;  // drawn inside a clip rectangle
    bool turned;   // u along the screen's y (not an upright quad)
  };
  const Case cases[] = {
      {140, -800, 360, false, false},
      {-180, -600, 360, false, false},
      {460, -700, 360, true, false},
      {-500, -600, 360, false, false},
      {900, -600, 360, false, false},
      {-60, -1000, 720, true, false},
      {140, -800, 360, false, true},
      {-200, -600, 540, true, true},
      // Corners thousands of pixels away.
      {-9000, -600, 18000, false, false},
      {-9000, -600, 18000, true, true},
  };
  for (const Case& k : cases) {
    app.renderer().Clear(engine::Color::black());
    const float height = 2400;
    {
      engine::DrawList list(app.renderer().sdl(), w, h);
      if (k.clipped) list.PushClip({0, 100, static_cast<float>(w), static_cast<float>(h - 200)});
      engine::Vector2 c[4] = {
          {k.x, k.y}, {k.x, k.y + height}, {k.x + k.width, k.y + height}, {k.x + k.width, k.y}};
      engine::Vector2 upright[4] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
      // Turned: the picture's top along the quad's left side.
      engine::Vector2 turned[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
      list.AddQuad(tex.get(), c, k.turned ? turned : upright, engine::Color::white());
      if (k.clipped) list.PopClip();
    }
    // Pixels in screen rows (y down) covered by the quad: which colour each
    // shows follows from where its centre falls on the picture.
    const std::string where = "quad at " + std::to_string(k.x) + "," + std::to_string(k.y) +
                              " width " + std::to_string(k.width) + (k.clipped ? " clipped" : "") +
                              (k.turned ? " turned" : "");
    int checked = 0;
    for (int y = 0; y < h; y += 37) {
      auto row = Row(y);
      float cy = static_cast<float>(h - y) - 0.5f;  // centre, y up
      for (int x = 0; x < w; x += 13) {
        float cx = static_cast<float>(x) + 0.5f;
        bool inside =
            cx >= k.x + 1 && cx <= k.x + k.width - 1 && cy >= k.y + 1 && cy <= k.y + height - 1;
        if (k.clipped && (cy < 100 || cy > h - 100)) inside = false;
        // Distance from the picture's top edge, as a share of its height.
        float down = k.turned ? (cx - k.x) / k.width : (k.y + height - cy) / height;
        Uint32 want = !inside ? 0u : down < 0.5f ? 0xFF0000u : 0x0000FFu;
        if (std::fabs(down - 0.5f) * (k.turned ? k.width : height) < 2) continue;
        if (!inside && (std::fabs(cx - k.x) < 2 || std::fabs(cx - k.x - k.width) < 2)) continue;
        EXPECT_EQ(row[x], want) << where << ": pixel " << x << "," << y;
        if (row[x] != want) return;
        ++checked;
      }
    }
    EXPECT_GT(checked, 0) << where;
  }
}

}  // namespace

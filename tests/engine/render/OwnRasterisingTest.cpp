// The draw list's own drawing into the headless target must give exactly
// the pixels SDL's software renderer gives: the same shapes are drawn both
// ways over the same background and compared pixel for pixel.

#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "support/HeadlessApp.h"

namespace {

using engine::Color;
using engine::DrawList;
using engine::DrawVertex;
using engine::Texture;
using engine::Vector2;

// Holds the means to draw one scene twice: makers of random textures, a background written
// straight into the target's surface, and a copy of the resulting pixels. Randomness comes from
// seeded generators, so a failing seed can be run again.
class OwnRasterisingTest : public support::HeadlessApp {
 protected:
  // The switch is static and would carry over to later tests if a failure left it off.
  void TearDown() override { DrawList::SetOwnRasterising(true); }

  // Each seed's random scene (shapes from shapeSeedBase + seed) over its
  // background, drawn by SDL and by the draw list itself: the same pixels.
  void ExpectScenesDrawnAlike(const std::vector<std::shared_ptr<Texture>>& textures, unsigned seeds,
                              unsigned shapeSeedBase);

  // A picture of random texels; alpha is often 0 or 255, as in real art.
  std::shared_ptr<Texture> RandomTexture(int w, int h, Uint32 format, std::mt19937& rng) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format);
    for (int y = 0; y < h; ++y) {
      // Rows are found through the pitch, which may be larger than the width times four.
      auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
      for (int x = 0; x < w; ++x) {
        int pick = static_cast<int>(rng() % 4);
        Uint8 a = pick == 0 ? 0 : pick == 1 ? 255 : static_cast<Uint8>(rng());
        // The order in which a call's arguments are evaluated is not fixed, so compilers may hand
        // these values to different channels. The comparison does not mind, as both drawings use
        // the same texture.
        row[x] = SDL_MapRGBA(s->format, static_cast<Uint8>(rng()), static_cast<Uint8>(rng()),
                             static_cast<Uint8>(rng()), a);
      }
    }
    auto t = Texture::FromSurface(s, "random");
    SDL_FreeSurface(s);
    return t;
  }

  // A picture like most art: opaque inside, clear at the edges with
  // rounded corners, a soft rim and a few soft or clear texels within.
  std::shared_ptr<Texture> ArtTexture(int w, int h, Uint32 format, std::mt19937& rng) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format);
    int radius = 1 + static_cast<int>(rng() % 6);
    for (int y = 0; y < h; ++y) {
      auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
      for (int x = 0; x < w; ++x) {
        // How far the texel lies beyond the centre of the nearest corner's circle, or 0 along the
        // straight part. With w 9 and radius 3, x 0 gives 3, x 3 to 5 give 0 and x 8 gives 3.
        int dx = std::max({radius - x, x - (w - 1 - radius), 0});
        int dy = std::max({radius - y, y - (h - 1 - radius), 0});
        int d2 = dx * dx + dy * dy, r2 = radius * radius;
        // Beyond the circle is clear, a thin band inside it is soft. For radius 3 the limits are 9
        // and 3: texel (0, 0) has 18 and is clear, (1, 1) has 8 and is soft, (2, 2) has 2 and is
        // opaque.
        Uint8 a = d2 > r2 ? 0 : d2 > r2 - 2 * radius ? static_cast<Uint8>(rng()) : 255;
        if (x == 0 || y == 0) a = 0;
        // About one opaque texel in forty is made soft or clear, which breaks up the opaque runs
        // in the middle of a row.
        if (a == 255 && rng() % 40 == 0) a = static_cast<Uint8>(rng() % 2 ? rng() : 0);
        row[x] = SDL_MapRGBA(s->format, static_cast<Uint8>(rng()), static_cast<Uint8>(rng()),
                             static_cast<Uint8>(rng()), a);
      }
    }
    auto t = Texture::FromSurface(s, "art");
    SDL_FreeSurface(s);
    return t;
  }

  std::vector<Uint32> Pixels() {
    SDL_Surface* s = app.renderer().surface();
    // SDL queues its drawing, so it must be carried out before the surface's memory is read.
    SDL_RenderFlush(app.renderer().sdl());
    // The copy has no padding between rows, so pixel (x, y) is at y * w + x, which
    // ExpectSamePixels relies on. It has to be a copy because the next pass draws over the
    // surface.
    std::vector<Uint32> out(static_cast<std::size_t>(s->w) * s->h);
    for (int y = 0; y < s->h; ++y)
      std::memcpy(out.data() + static_cast<std::size_t>(y) * s->w,
                  static_cast<Uint8*>(s->pixels) + y * s->pitch,
                  static_cast<std::size_t>(s->w) * 4);
    return out;
  }

  void Background(unsigned seed) {
    SDL_Surface* s = app.renderer().surface();
    // Drawing still queued would otherwise land on top of the background written below.
    SDL_RenderFlush(app.renderer().sdl());
    std::mt19937 rng(seed);
    for (int y = 0; y < s->h; ++y) {
      auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
      // One pixel in three has its top byte full and the others have any value there, so the
      // target is not opaque throughout.
      for (int x = 0; x < s->w; ++x)
        row[x] = (rng() % 3 == 0) ? 0xff000000u | (rng() & 0xffffffu) : static_cast<Uint32>(rng());
    }
  }
};

// Takes exactly one number from the generator and moves in steps of a hundred-thousandth of the
// range, so from 0 to 1 the highest value is 0.99999.
float Uniform(std::mt19937& rng, float lo, float hi) {
  return lo + (hi - lo) * static_cast<float>(rng() % 100000) / 100000.0f;
}

Color RandomColor(std::mt19937& rng) {
  auto channel = [&] {
    int pick = static_cast<int>(rng() % 3);
    return pick == 0 ? 1.0f : static_cast<float>(rng() % 256) / 255.0f;
  };
  Color c{channel(), channel(), channel(), channel()};
  // White leaves a texture's colours as they are, and an alpha of 1 leaves its coverage. Both are
  // made common here because chance alone would seldom give them together.
  if (rng() % 4 == 0) c = Color{1, 1, 1, c.a};
  if (rng() % 5 == 0) c.a = 1;
  return c;
}

// One random scene: plain and textured rectangles (scaled, unscaled,
// flipped, clipped), turned quads, meshes with shared corners and with
// corners of several colours, both blend modes.
void DrawRandomShapes(DrawList& list, const std::vector<std::shared_ptr<Texture>>& textures,
                      unsigned seed) {
  // The scene depends only on the seed, the list's size and the textures. Both passes must take
  // the same numbers in the same order, so nothing here may depend on which way the shapes are
  // drawn.
  std::mt19937 rng(seed);
  float w = static_cast<float>(list.width());
  float h = static_cast<float>(list.height());
  // The number of clips now open, kept between 0 and 3 so that PopClip is called only after a
  // matching PushClip. Some may still be open at the end.
  int clips = 0;
  for (int op = 0; op < 60; ++op) {
    int kind = static_cast<int>(rng() % 10);
    // Texture and colour are picked for every operation, even those that use neither. The list of
    // textures must not be empty, as its size is the divisor.
    const Texture* tex = textures[rng() % textures.size()].get();
    if (rng() % 6 == 0) tex = nullptr;
    Color color = RandomColor(rng);
    switch (kind) {
      case 0:
        // The mode stays for the shapes that follow until this case comes up again.
        list.SetBlendMode(rng() % 3 == 0 ? engine::BlendMode::Additive : engine::BlendMode::Alpha);
        break;
      case 1:
        if (clips < 3 && rng() % 2 == 0) {
          // The rectangle may start off the screen, reach past it or be very thin, and it is
          // pushed on top of the clips already open.
          list.PushClip(
              {Uniform(rng, -20, w), Uniform(rng, -20, h), Uniform(rng, 0, w), Uniform(rng, 0, h)});
          ++clips;
        } else if (clips > 0) {
          list.PopClip();
          --clips;
        }
        break;
      case 2: {
        float x = Uniform(rng, -30, w), y = Uniform(rng, -30, h);
        list.AddRect({x, y, Uniform(rng, 0, 200), Uniform(rng, 0, 200)}, color);
        break;
      }
      case 3:
      case 4: {
        // Upright, one texel per pixel (the copy without scaling).
        if (!tex) break;
        // Picks a part that stays inside the texture: x0 is at most width - 1 and the part at most
        // width - x0 wide. For a width of 4 and x0 of 3, only 1 is left.
        int x0 = static_cast<int>(rng() % static_cast<unsigned>(tex->width()));
        int y0 = static_cast<int>(rng() % static_cast<unsigned>(tex->height()));
        int sw = 1 + static_cast<int>(rng() % static_cast<unsigned>(tex->width() - x0));
        int sh = 1 + static_cast<int>(rng() % static_cast<unsigned>(tex->height() - y0));
        // Either on whole pixels or half a pixel off. The half puts the edges exactly on pixel
        // centres, where it is hardest to agree on which pixels are covered.
        float px = std::floor(Uniform(rng, -20, w)) + (rng() % 2 ? 0.5f : 0.0f);
        float py = std::floor(Uniform(rng, -20, h)) + (rng() % 2 ? 0.5f : 0.0f);
        float u0 = static_cast<float>(x0) / tex->width(),
              u1 = static_cast<float>(x0 + sw) / tex->width();
        float v0 = static_cast<float>(y0) / tex->height(),
              v1 = static_cast<float>(y0 + sh) / tex->height();
        Vector2 c[4] = {{px, py}, {px, py + sh}, {px + sw, py + sh}, {px + sw, py}};
        // The v values run against y: corners at py take v1 and those at py + sh take v0. The size
        // in pixels equals the size in texels, so there is no scaling.
        Vector2 uv[4] = {{u0, v1}, {u0, v0}, {u1, v0}, {u1, v1}};
        list.AddQuad(tex, c, uv, color);
        break;
      }
      case 5: {
        // Upright and scaled, sometimes flipped.
        float x = Uniform(rng, -30, w), y = Uniform(rng, -30, h);
        float qw = Uniform(rng, 1, 250), qh = Uniform(rng, 1, 250);
        Vector2 c[4] = {{x, y}, {x, y + qh}, {x + qw, y + qh}, {x + qw, y}};
        // The two ends are picked apart from each other, so u0 is often greater than u1 and the
        // picture is mirrored; the same goes for v.
        float u0 = Uniform(rng, 0, 1), u1 = Uniform(rng, 0, 1);
        float v0 = Uniform(rng, 0, 1), v1 = Uniform(rng, 0, 1);
        Vector2 uv[4] = {{u0, v1}, {u0, v0}, {u1, v0}, {u1, v1}};
        list.AddQuad(tex, c, uv, color);
        break;
      }
      case 6:
      case 7: {
        // Turned about its centre.
        float cx = Uniform(rng, -30, w + 30), cy = Uniform(rng, -30, h + 30);
        float hw = Uniform(rng, 1, 150), hh = Uniform(rng, 1, 150);
        float a = Uniform(rng, 0, 6.2832f);
        float cs = std::cos(a), sn = std::sin(a);
        // Turns an offset from the centre by the angle a, which covers a full circle in radians,
        // and moves it to (cx, cy).
        auto at = [&](float dx, float dy) {
          return Vector2{cx + dx * cs - dy * sn, cy + dx * sn + dy * cs};
        };
        Vector2 c[4] = {at(-hw, -hh), at(-hw, hh), at(hw, hh), at(hw, -hh)};
        Vector2 uv[4] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
        list.AddQuad(tex, c, uv, color);
        break;
      }
      case 8: {
        // A strip sharing corners, some upright, one colour per corner at
        // times.
        DrawVertex v[6];
        bool upright = rng() % 2 == 0;
        float x = Uniform(rng, -30, w), y = Uniform(rng, -30, h);
        // The corners form three columns of two: k / 2 is the column and k % 2 the row, so 2 and 3
        // are the middle pair.
        for (int k = 0; k < 6; ++k) {
          float dx = static_cast<float>(k / 2) * Uniform(rng, 5, 60);
          float dy = (k % 2) * Uniform(rng, 5, 80);
          // Upright strips sit on an even grid of 40 by 50, so each half is a true rectangle; the
          // others are slanted and shaken so that their sides are not parallel.
          v[k].position = upright ? Vector2{x + static_cast<float>(k / 2) * 40, y + (k % 2) * 50}
                                  : Vector2{x + dx + Uniform(rng, -9, 9), y + dy + dx * 0.3f};
          // About one corner in four gets a colour of its own, so the colour has to be blended
          // across the triangles that touch it.
          v[k].color = rng() % 4 == 0 ? RandomColor(rng) : color;
          v[k].uv = {static_cast<float>(k / 2) / 2.0f, static_cast<float>(k % 2)};
        }
        // Four triangles make two quads: 0, 1, 3, 2 and 2, 3, 5, 4. The middle corners are shared,
        // so a gap or a double draw along the common edge would show.
        const int idx[12] = {0, 1, 3, 3, 2, 0, 2, 3, 5, 5, 4, 2};
        list.AddTriangles(tex, v, 6, idx, 12);
        break;
      }
      default: {
        // A loose triangle.
        DrawVertex v[3];
        // The corners are free, so the triangle may wind either way, be a mere sliver or reach off
        // the screen.
        for (auto& q : v) {
          q.position = {Uniform(rng, -50, w + 50), Uniform(rng, -50, h + 50)};
          q.color = color;
          q.uv = {Uniform(rng, 0, 1), Uniform(rng, 0, 1)};
        }
        const int idx[3] = {0, 1, 2};
        list.AddTriangles(tex, v, 3, idx, 3);
        break;
      }
    }
  }
  list.Flush();
}

// Counts the differing pixels but reports only the first, by place and by both values. The second
// picture must be at least as long as the first.
void ExpectSamePixels(const std::vector<Uint32>& sdl, const std::vector<Uint32>& ours, int width,
                      unsigned seed) {
  std::size_t differ = 0, first = 0;
  for (std::size_t i = 0; i < sdl.size(); ++i) {
    // The count goes up only when the pixels differ, and it is 0 before the first such pixel, so
    // first is set once. At width 640, index 1285 is reported as x 5, y 2.
    if (sdl[i] != ours[i] && differ++ == 0) first = i;
  }
  ASSERT_EQ(differ, 0u) << "seed " << seed << ": first at x " << first % width << " y "
                        << first / width << ": SDL " << std::hex << sdl[first] << " ours "
                        << ours[first];
}

void OwnRasterisingTest::ExpectScenesDrawnAlike(
    const std::vector<std::shared_ptr<Texture>>& textures, unsigned seeds, unsigned shapeSeedBase) {
  engine::Renderer& r = app.renderer();
  for (unsigned seed = 1; seed <= seeds; ++seed) {
    std::vector<Uint32> shot[2];
    // Pass 0 is SDL's drawing and pass 1 the list's own. The switch is set before the list is
    // made, and the background is laid anew because the last pass drew over it.
    for (int own = 0; own < 2; ++own) {
      DrawList::SetOwnRasterising(own == 1);
      Background(seed);
      {
        // The list gets the surface as well as the SDL renderer. It ends with this scope, before
        // the pixels are taken.
        DrawList list(r.sdl(), r.width(), r.height(), r.surface());
        DrawRandomShapes(list, textures, shapeSeedBase + seed);
      }
      shot[own] = Pixels();
    }
    ExpectSamePixels(shot[0], shot[1], r.width(), seed);
    // A failed ASSERT leaves only the function it stands in, so the loop has to ask for itself.
    // Stopping here keeps the report to the first bad seed.
    if (HasFatalFailure()) return;
  }
}

TEST_F(OwnRasterisingTest, RandomShapesGiveSdlsPixels) {
  engine::Renderer& r = app.renderer();
  // The background and the copies work on the target's own memory, so a renderer without a surface
  // cannot be tested this way.
  ASSERT_NE(r.surface(), nullptr);
  std::mt19937 rng(7);
  // Two pixel formats in sizes from 4 x 4, which is mostly drawn much enlarged, up to 130 x 90.
  // The fixed seed makes the same textures on each run.
  std::vector<std::shared_ptr<Texture>> textures = {
      RandomTexture(37, 23, SDL_PIXELFORMAT_ARGB8888, rng),
      RandomTexture(50, 61, SDL_PIXELFORMAT_RGBA32, rng),
      RandomTexture(4, 4, SDL_PIXELFORMAT_ARGB8888, rng),
      RandomTexture(130, 90, SDL_PIXELFORMAT_RGBA32, rng)};
  for (auto& t : textures)
    ASSERT_NE(t, nullptr);
  ExpectScenesDrawnAlike(textures, 120, 0);
}

// Mostly opaque art, whose opaque runs are copied as they are.
TEST_F(OwnRasterisingTest, RandomShapesOfOpaqueArtGiveSdlsPixels) {
  engine::Renderer& r = app.renderer();
  ASSERT_NE(r.surface(), nullptr);
  std::mt19937 rng(11);
  std::vector<std::shared_ptr<Texture>> textures = {
      ArtTexture(41, 63, SDL_PIXELFORMAT_ARGB8888, rng),
      ArtTexture(120, 70, SDL_PIXELFORMAT_RGBA32, rng),
      ArtTexture(9, 12, SDL_PIXELFORMAT_RGBA32, rng),
      ArtTexture(200, 150, SDL_PIXELFORMAT_ARGB8888, rng)};
  for (auto& t : textures)
    ASSERT_NE(t, nullptr);
  // Shape seeds run from 1001 to 1060, apart from the 1 to 120 of the test above, so the scenes
  // differ while the backgrounds, seeded from 1, are the same.
  ExpectScenesDrawnAlike(textures, 60, 1000);
}

}  // namespace

// Digit-picture numbers: which glyphs a value makes, where they sit, their
// texture coordinates and colours, the size they answer, the pop, and the
// pooled sprite renderers of the world variant.
#include "ui/number/ImageNumber.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/canvas/Canvas.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneManager.h"
#include "support/HeadlessApp.h"
#include "ui/Layout.h"
#include "ui/number/ImageNumber_fx.h"
#include "ui/number/SpriteNumber.h"

namespace {

// Glyph pictures 20x30 side by side in one 340x30 texture: the digits 0..9,
// then ",", ".", "+", "-", "x", unit and nil at 10..16.
constexpr int kGlyphs = 17;
// These indexes do two jobs: they pick a picture in spr_numbers and they give its column in the
// texture, which Quads() recovers. The order must stay in step with the sheet Glyphs() cuts.
constexpr int kComma = 10, kDot = 11, kPlus = 12, kMinus = 13, kTimes = 14, kUnit = 15, kNil = 16;

std::vector<engine::SpritePtr> Glyphs() {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 20 * kGlyphs, 30, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(s, nullptr, 0xFFFFFFFFu);
  auto tex = engine::Texture::FromSurface(s, "digits");
  SDL_FreeSurface(s);
  std::vector<engine::SpritePtr> out;
  // Neighbouring pictures share one texture and differ by 20 pixels in x, so digit 3 covers 60..80
  // of the 340 pixel width.
  for (int i = 0; i < kGlyphs; ++i)
    out.push_back(engine::Sprite::Create(tex, engine::Rect{20.0f * i, 0, 20, 30}));
  return out;
}

struct Quad {
  int glyph;  // from the texture coordinates
  engine::Rect rect;
};

std::vector<Quad> Quads(const engine::VertexHelper& vh) {
  std::vector<Quad> out;
  const auto& v = vh.vertices();
  // Four vertices make one glyph, the first being its bottom left and the third its top right,
  // which is enough to rebuild the rectangle. A group of fewer than four is ignored.
  for (std::size_t i = 0; i + 3 < v.size(); i += 4) {
    // The factor comes down to u times 17: the left edge of digit 3 is 60/340, which gives 3.
    // Rounding absorbs the float error that truncation would turn into the glyph before.
    int glyph = static_cast<int>(std::lround(v[i].uv.x * 20 * kGlyphs / 20.0f));
    out.push_back({glyph, engine::Rect::MinMax(v[i].position, v[i + 2].position)});
  }
  return out;
}

class NumberTest : public support::HeadlessApp {
 protected:
  void SetUp() override {
    canvas.AddComponent<engine::Canvas>();
    canvas.AddComponent<engine::CanvasScaler>();
  }
  // The defaults are set before the callback runs, so a case can override them, as the one with
  // nine pictures does. The returned component belongs to a new node under the canvas.
  ImageNumber& Make(const std::function<void(ImageNumber&)>& set = {}) {
    engine::Node& n = ui::Box(canvas, "n" + std::to_string(made++), {.size = {200, 40}});
    auto& num = n.AddComponent<ImageNumber>();
    num.spr_numbers = Glyphs();
    num.pitch = 20;
    num.alignment = ImageNumber::ALIGNMENT::RIGHT;
    if (set) set(num);
    return num;
  }
  // Calls PopulateMesh directly with a fixed rectangle, x from -100 to 100 and y from -20 to 20,
  // so the positions depend neither on layout nor on a rendered frame.
  std::vector<Quad> Draw(ImageNumber& num) {
    engine::VertexHelper vh;
    num.PopulateMesh(vh, {-100, -20, 200, 40});
    return Quads(vh);
  }
  static std::vector<int> Indexes(const std::vector<Quad>& qs) {
    std::vector<int> out;
    for (const Quad& q : qs)
      out.push_back(q.glyph);
    return out;
  }

  engine::Node& canvas = engine::SceneManager::CreateRoot("Canvas");
  int made = 0;
};

// Expected glyphs are listed in the order the mesh emits them, from the units digit leftwards,
// with a sign or "x" last. The width is the sum of the pitches, not of the picture sizes.
TEST_F(NumberTest, GlyphsAndWidthOfEachForm) {
  struct Case {
    const char* name;
    std::function<void(ImageNumber&)> set;
    std::int64_t value;
    std::vector<int> glyphs;  // right to left
    float width;
  };
  const std::vector<Case> cases = {
      {"separators",
       [](ImageNumber& n) {
         n.digitBreak = true;
         n.indexOfBreak = kComma;
         n.pitchOfBreak = 8;
       },
       1234567,
       {7, 6, 5, kComma, 4, 3, 2, kComma, 1},
       7 * 20 + 2 * 8},
      {"zeropad",
       [](ImageNumber& n) {
         n.zeropad = true;
         n.maxDigits = 3;
       },
       7,
       {7, 0, 0},
       60},
      {"zeropad with separators counts none",
       [](ImageNumber& n) {
         // Five digits and one separator are drawn, but the expected width is 5 * 20 = 100: here
         // the separator's 8 pixels are not counted.
         n.zeropad = true;
         n.maxDigits = 5;
         n.digitBreak = true;
         n.indexOfBreak = kComma;
         n.pitchOfBreak = 8;
       },
       7,
       {7, 0, 0, kComma, 0, 0},
       100},
      {"fixed point",
       [](ImageNumber& n) {
         // 1234 is stored as an integer and read as 12.34. Both decimals take half a pitch, so the
         // width is 10 + 10 + 6 + 20 + 20 = 66.
         n.isFloat = true;
         n.numberOfDecimalPlaces = 2;
         n.scaleOfDecimalPlaces = 0.5f;
         n.indexOfDot = kDot;
         n.pitchOfDot = 6;
       },
       1234,
       {4, 3, kDot, 2, 1},
       20 * 0.5f * 2 + 6 + 40},
      {"nil",
       [](ImageNumber& n) {
         n.zeroIsNil = true;
         n.indexOfNil = kNil;
       },
       0,
       {kNil},
       20},
      {"nil without a picture",
       [](ImageNumber& n) {
         n.zeroIsNil = true;
         n.indexOfNil = -1;
       },
       0,
       {},
       0},
      {"plus on zero",
       [](ImageNumber& n) {
         n.plus = true;
         n.indexOfPlus = kPlus;
         n.pitchOfPlus = 14;
       },
       0,
       {0, kPlus},
       34},
      {"minus",
       [](ImageNumber& n) {
         n.minus = true;
         n.indexOfMinus = kMinus;
         n.pitchOfMinus = 14;
       },
       -5,
       {5, kMinus},
       34},
      {"times and unit",
       [](ImageNumber& n) {
         n.unit = true;
         n.indexOfUnit = kUnit;
         n.pitchOfUnit = 10;
         n.multiple = true;
         n.indexOfMultiple = kTimes;
         n.pitchOfMultiple = 12;
       },
       3,
       {kUnit, 3, kTimes},
       42},
      {"lowest 64-bit value",
       [](ImageNumber& n) {
         // The magnitude 9223372036854775808 is one more than a signed 64-bit integer can hold, so
         // negating the value before splitting it into digits would overflow. Nineteen digits and
         // the sign give 394.
         n.minus = true;
         n.indexOfMinus = kMinus;
         n.pitchOfMinus = 14;
       },
       std::numeric_limits<std::int64_t>::min(),
       {8, 0, 8, 5, 7, 7, 4, 5, 8, 6, 3, 0, 2, 7, 3, 3, 2, 2, 9, kMinus},
       19 * 20 + 14},
      {"nine pictures draw nothing", [](ImageNumber& n) { n.spr_numbers.resize(9); }, 12, {}, 40},
  };
  for (const Case& c : cases) {
    ImageNumber& n = Make(c.set);
    n.SetValue(c.value);
    EXPECT_EQ(Indexes(Draw(n)), c.glyphs) << c.name;
    // With nine pictures the mesh is empty while the width stays 2 * 20 = 40, because the size
    // comes from the digits and pitches and not from what could be drawn.
    EXPECT_FLOAT_EQ(n.width, c.width) << c.name;
    EXPECT_FLOAT_EQ(n.preferredWidth(), c.width) << c.name;
  }
}

TEST_F(NumberTest, OutOfRangeSettingsAreHeldToWhatTheValueCanCarry) {
  ImageNumber& n = Make([](ImageNumber& x) {
    x.zeropad = true;
    x.maxDigits = 1000;  // at most 20 digits
  });
  n.SetValue(5);
  EXPECT_EQ(Draw(n).size(), 20u);
  ImageNumber& f = Make([](ImageNumber& x) {
    x.isFloat = true;
    x.numberOfDecimalPlaces = 40;  // at most 18 places
    x.indexOfDot = kDot;
  });
  // The largest value has 19 digits, so 18 decimals leave the single 9 before the dot.
  f.SetValue(std::numeric_limits<std::int64_t>::max());
  EXPECT_EQ(Draw(f).size(), 18u + 1 + 1);  // decimals, dot, the integer 9
}

TEST_F(NumberTest, QuadsSitOnTheAlignmentAndShareTheBottomLine) {
  ImageNumber& n = Make([](ImageNumber& x) {
    x.isFloat = true;
    x.numberOfDecimalPlaces = 1;
    x.scaleOfDecimalPlaces = 0.5f;
    x.indexOfDot = kDot;
    x.pitchOfDot = 6;
  });
  n.SetValue(25);  // 2.5
  // The number is 10 + 6 + 20 = 36 wide and ends at x = 100. The dot owns 84..90 but its picture
  // is 20 wide, so it overlaps both neighbours. A full glyph is 30 high in a 40 high rectangle,
  // which puts the common bottom at -15.
  std::vector<Quad> q = Draw(n);
  ASSERT_EQ(q.size(), 3u);
  // The small 5 ends at the rectangle's right edge, half size, bottom at -15.
  EXPECT_EQ(q[0].rect, (engine::Rect{90, -15, 10, 15}));
  EXPECT_EQ(q[1].rect, (engine::Rect{77, -15, 20, 30}));  // the dot, centred on 87
  EXPECT_EQ(q[2].rect, (engine::Rect{64, -15, 20, 30}));

  // The first quad is the rightmost glyph, so its right edge is that of the whole number: -100 +
  // 36 = -64 when left aligned, and half of 36 when centred on 0.
  for (auto [align, right] : {std::pair{ImageNumber::ALIGNMENT::LEFT, -100.0f + 36},
                              std::pair{ImageNumber::ALIGNMENT::CENTER, 18.0f}}) {
    n.alignment = align;
    EXPECT_FLOAT_EQ(Draw(n)[0].rect.xMax(), right);
  }
}

TEST_F(NumberTest, TextureCoordinatesAndColourOfAGlyph) {
  ImageNumber& n = Make();
  n.SetValue(3);
  n.SetColor({1, 0.5f, 0, 1});
  // This factor multiplies the colour's own alpha: 1 * 0.5 becomes 128 of 255, the same rounding
  // that turns the green 0.5 into 128.
  n.anime_alpha = 0.5f;
  engine::VertexHelper vh;
  n.PopulateMesh(vh, {-100, -20, 200, 40});
  ASSERT_EQ(vh.vertices().size(), 4u);
  const float u0 = 60.0f / 340, u1 = 80.0f / 340;
  // Bottom left, top left, top right, bottom right; v runs down the texture.
  const engine::Vector2 uv[4] = {{u0, 1}, {u0, 0}, {u1, 0}, {u1, 1}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(vh.vertices()[i].uv.x, uv[i].x, 1e-6) << i;
    EXPECT_NEAR(vh.vertices()[i].uv.y, uv[i].y, 1e-6) << i;
    EXPECT_EQ(vh.vertices()[i].color, engine::Color::FromRGBA8(255, 128, 0, 128)) << i;
  }
  EXPECT_EQ(n.mainTexture(), n.spr_numbers[0]->texture);
}

TEST_F(NumberTest, LayoutAnswersAndTheSizeFollowsValueChangesOnly) {
  ImageNumber& n = Make();
  n.SetValue(42);
  EXPECT_EQ(n.minWidth(), 0);
  EXPECT_EQ(n.flexibleWidth(), -1);
  EXPECT_FLOAT_EQ(n.preferredWidth(), 40);
  EXPECT_FLOAT_EQ(n.preferredHeight(), 30);
  n.pitch = 30;  // a pitch change alone keeps the size
  EXPECT_FLOAT_EQ(n.preferredWidth(), 40);
  // A new value makes the width be worked out again, now with the changed pitch: 2 * 30 = 60.
  // SetNativeSize then copies that size to the node.
  n.SetValue(43);
  EXPECT_FLOAT_EQ(n.preferredWidth(), 60);
  n.SetNativeSize();
  EXPECT_EQ(n.node().rect().sizeDelta, (engine::Vector2{60, 30}));
  n.SetVisible(false);
  EXPECT_TRUE(Draw(n).empty());
}

TEST_F(NumberTest, FixedPointReadsAndWritesTruncateAndSaturate) {
  ImageNumber& n = Make([](ImageNumber& x) {
    x.isFloat = true;
    x.numberOfDecimalPlaces = 2;
  });
  n.SetValue(1234);
  EXPECT_FLOAT_EQ(n.fvalue(), 12.34f);
  struct Case {
    float in;
    std::int64_t stored;
  };
  // -1.005 tells truncation towards zero, -100, from flooring, which would give -101. Products
  // beyond 64 bits stop at the nearest limit, and a NaN becomes 0.
  for (Case c : std::vector<Case>{{1.005f, 100},
                                  {-1.005f, -100},
                                  {3e9f, 300000000000},  // past 32 bits, no wrap
                                  {1e30f, std::numeric_limits<std::int64_t>::max()},
                                  {-1e30f, std::numeric_limits<std::int64_t>::min()},
                                  {std::nanf(""), 0}}) {
    n.SetFvalue(c.in);
    EXPECT_EQ(n.value(), c.stored) << c.in;
  }
}

TEST_F(NumberTest, PopGrowsFadesAndEndsInvisible) {
  engine::Node& node = ui::Box(canvas, "pop", {.size = {200, 40}});
  auto& fx = node.AddComponent<ImageNumber_fx>();
  fx.spr_numbers = Glyphs();
  fx.SetVisible(false);
  frames.Step();
  fx.Play();
  frames.Step(9);  // 0.15 s
  EXPECT_NEAR(fx.anime_scale, 1.45f, 1e-3);
  EXPECT_NEAR(fx.anime_alpha, 0.5f, 1e-3);
  // Nineteen frames of 1/60 s make about 0.317 s. The end hides the graphic through its visible
  // flag and leaves the node active; scale and time are checked at their rest values one frame
  // later.
  frames.Step(10);  // past 0.3 s
  EXPECT_FALSE(fx.visible());
  EXPECT_TRUE(node.activeSelf());
  frames.Step();
  EXPECT_EQ(fx.anime_scale, 1);
  EXPECT_EQ(fx.anime_time, 0);
}

class SpriteNumberTest : public support::HeadlessApp {
 protected:
  SpriteNumber& Make() {
    auto& n = engine::SceneManager::CreateRoot("num").AddComponent<SpriteNumber>();
    n.spr_numbers = Glyphs();
    n.pitch = 20;
    return n;
  }
  // Counts the renderers in use. The pool's size is objects().size(), which also includes those
  // switched off for a shorter number, and an empty entry counts as unused.
  static int Active(const SpriteNumber& n) {
    int k = 0;
    for (auto& r : n.objects())
      k += r && r->node().activeSelf();
    return k;
  }
};

TEST_F(SpriteNumberTest, RenderersAreReusedBetweenValues) {
  SpriteNumber& n = Make();
  n.SetValue(123);
  ASSERT_EQ(n.objects().size(), 3u);
  // Centred: the number spans -30..30 pixels, the 3 sits at 20, in units.
  EXPECT_FLOAT_EQ(n.objects()[0]->node().transform().localPosition.x, 0.2f);
  EXPECT_EQ(n.objects()[0]->sprite, n.spr_numbers[3]);
  // Two digits need two renderers, so the third is switched off but stays in the pool. The four
  // digits of the next value reuse all three and add one.
  n.SetValue(45);
  EXPECT_EQ(n.objects().size(), 3u);
  EXPECT_EQ(Active(n), 2);
  n.SetValue(6789);
  EXPECT_EQ(n.objects().size(), 4u);
  EXPECT_EQ(Active(n), 4);
  // The colour is a plain field, so the test lets a frame pass before it looks for the new colour
  // on the renderers.
  n.color = {1, 0, 0, 1};
  frames.Step();
  EXPECT_EQ(n.objects()[3]->color, (engine::Color{1, 0, 0, 1}));
}

TEST_F(SpriteNumberTest, ZeroPixelsPerUnitCountsAsOneAndShortArraysDrawWhatExists) {
  SpriteNumber& n = Make();
  n.pixelsPerUnit = 0;
  n.alignment = SpriteNumber::ALIGNMENT::RIGHT;
  n.SetValue(7);
  EXPECT_EQ(n.pixelsPerUnit, 1);
  // Right aligned, the 7 covers -20..0 and its centre is at -10. With one pixel per unit that is
  // also the position in units.
  EXPECT_FLOAT_EQ(n.objects()[0]->node().transform().localPosition.x, -10);
  n.spr_numbers.resize(9);  // no picture for 9
  // The 9 is skipped without leaving a gap in the pool, so the 1 takes the first renderer.
  n.SetValue(19);
  EXPECT_EQ(Active(n), 1);
  EXPECT_EQ(n.objects()[0]->sprite, n.spr_numbers[1]);
}

}  // namespace

/*
 * Checks the colour arithmetic of PixelFilter on plain values and on surfaces, with no renderer.
 * Single pixels go through the three-channel Apply with exact results, key() and identity() show
 * which parameters count as the same, and the surface Apply must return a new picture.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>

#include "engine/fx/PixelFilter.h"

namespace {

using engine::PixelFilter;

struct Rgb {
  std::uint8_t r, g, b;
  bool operator==(const Rgb&) const = default;
};

// The test library prints this in failures. The casts matter because a uint8_t streams as a
// character, and the operator must stay in Rgb's namespace to be found.
std::ostream& operator<<(std::ostream& os, const Rgb& c) {
  return os << int(c.r) << "," << int(c.g) << "," << int(c.b);
}

// The pixel is taken by value because Apply changes the channels in place; the table's input stays
// as it was.
Rgb Filter(const PixelFilter& f, Rgb c) {
  f.Apply(c.r, c.g, c.b);
  return c;
}

TEST(PixelFilter, PixelsFollowTheFilters) {
  struct Case {
    const char* what;
    PixelFilter filter;
    Rgb in;
    Rgb out;
  };
  // Sepia of white shows the cap: red and green would pass 255 and stop there, while blue is 0.937
  // * 255, about 239. Without saturation red turns white, not grey, because its value stays at
  // 255. Unlike the stored copies, a third of a turn gives pure green here, so Apply uses the
  // parameters unrounded.
  const Case cases[] = {
      {"mono full", PixelFilter::Mono(1), {255, 0, 0}, {76, 76, 76}},
      {"mono half", PixelFilter::Mono(0.5f), {255, 0, 0}, {166, 38, 38}},
      {"mono none", PixelFilter::Mono(0), {10, 20, 30}, {10, 20, 30}},
      {"sepia white", PixelFilter::Sepia(1), {255, 255, 255}, {255, 255, 239}},
      {"sepia grey", PixelFilter::Sepia(1), {100, 100, 100}, {135, 120, 94}},
      {"hue third", PixelFilter::Hsv(1.0f / 3, 1, 1), {255, 0, 0}, {0, 255, 0}},
      {"hue back", PixelFilter::Hsv(-1.0f / 3, 1, 1), {255, 0, 0}, {0, 0, 255}},
      {"no saturation", PixelFilter::Hsv(0, 0, 1), {255, 0, 0}, {255, 255, 255}},
      {"half value", PixelFilter::Hsv(0, 1, 0.5f), {255, 0, 0}, {128, 0, 0}},
      {"defaults", PixelFilter::Hsv(0, 1, 1), {12, 200, 99}, {12, 200, 99}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Filter(c.filter, c.in), c.out) << c.what;
}

TEST(PixelFilter, NearbyParametersShareAVariant) {
  // On steps of 1/64, 0.5 is 32 and 0.505 is 32.3, which round alike, while 0.55 is 35.2 and lands
  // on 35. The kind of filter is part of the key as well.
  EXPECT_EQ(PixelFilter::Mono(0.5f).key(), PixelFilter::Mono(0.505f).key());
  EXPECT_NE(PixelFilter::Mono(0.5f).key(), PixelFilter::Mono(0.55f).key());
  EXPECT_NE(PixelFilter::Mono(0.5f).key(), PixelFilter::Sepia(0.5f).key());
  EXPECT_EQ(PixelFilter::Hsv(1.0f, 1, 1).key(), PixelFilter{}.key()) << "a full turn is none";
  EXPECT_EQ(PixelFilter::Hsv(1.25f, 1, 1).key(), PixelFilter::Hsv(0.25f, 1, 1).key());
  // A strength that rounds to nothing counts as no filter, and so do factors that round to 1.
  EXPECT_TRUE(PixelFilter::Mono(0.001f).identity());
  EXPECT_TRUE(PixelFilter::Hsv(0, 1.001f, 0.999f).identity());
  EXPECT_FALSE(PixelFilter::Sepia(0.2f).identity());
}

TEST(PixelFilter, SurfacesAreCopiedWithTheirAlpha) {
  SDL_Surface* src = SDL_CreateRGBSurfaceWithFormat(0, 2, 1, 32, SDL_PIXELFORMAT_RGBA32);
  ASSERT_TRUE(src);
  auto* px = static_cast<std::uint8_t*>(src->pixels);
  // A half-clear red pixel and a fully clear blue one. Colour is filtered even where alpha is 0:
  // blue becomes 0.114 * 255, about 29. With a single row, the bytes can be copied without minding
  // the pitch.
  const std::uint8_t pixels[8] = {255, 0, 0, 128, 0, 0, 255, 0};
  std::copy(pixels, pixels + 8, px);
  SDL_Surface* out = PixelFilter::Mono(1).Apply(src);
  ASSERT_TRUE(out);
  auto* o = static_cast<std::uint8_t*>(out->pixels);
  EXPECT_EQ(o[0], 76);
  EXPECT_EQ(o[3], 128);
  EXPECT_EQ(o[4], 29);
  EXPECT_EQ(o[7], 0);
  EXPECT_EQ(px[0], 255) << "the source is left alone";
  // The result is a separate surface which the caller owns, so both are freed.
  SDL_FreeSurface(out);
  SDL_FreeSurface(src);
  EXPECT_EQ(PixelFilter::Mono(1).Apply(nullptr), nullptr);
}

}  // namespace

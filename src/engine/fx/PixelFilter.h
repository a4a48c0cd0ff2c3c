#pragma once

#include <cstdint>

struct SDL_Surface;

namespace engine {

// The colour filters of the effect images, worked on pixels by the CPU.
// Parameters are quantised (key()) so that nearby values share one result.
struct PixelFilter {
  enum class Kind : std::uint8_t {
    None,
    Mono,   // toward grey by `blend` (0..1)
    Sepia,  // toward sepia by `blend` (0..1)
    Hsv,    // hue turned by h (a fraction of a full turn), saturation
            // times s, value times v
  };
  // Steps per unit of every parameter.
  static constexpr int kSteps = 64;

  Kind kind = Kind::None;
  float blend = 0;
  float h = 0;
  float s = 1;
  float v = 1;

  static PixelFilter Mono(float blend) { return {Kind::Mono, blend, 0, 1, 1}; }
  static PixelFilter Sepia(float blend) { return {Kind::Sepia, blend, 0, 1, 1}; }
  static PixelFilter Hsv(float h, float s, float v) { return {Kind::Hsv, 0, h, s, v}; }

  // The same filter with its parameters on the quantisation grid; a filter
  // that changes nothing becomes Kind::None.
  PixelFilter Quantised() const;
  // One number per quantised filter (equal keys give equal pictures).
  std::uint64_t key() const;
  bool identity() const { return Quantised().kind == Kind::None; }

  // Filters one RGBA pixel (8 bits a channel); alpha is kept.
  void Apply(std::uint8_t& r, std::uint8_t& g, std::uint8_t& b) const;
  // A filtered copy of `source` in RGBA32, or nullptr when it cannot be
  // made. The caller frees it.
  SDL_Surface* Apply(SDL_Surface* source) const;
};

}  // namespace engine

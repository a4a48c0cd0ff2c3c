#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/Sprite.h"

// One glyph of a number: which picture, where its pivot goes (x right, y up
// from the number's line) and at what scale.
struct NumberGlyph {
  int index = 0;
  float x = 0;
  float y = 0;
  float scale = 1;
};

// The layout rule shared by the number widgets: which digit pictures make a
// value and how far each advances, right to left. The widgets derive from
// it, so a template sets `pitch`, `zeropad` and the rest on the widget.
//
// Glyph pictures: entries 0..9 of spr_numbers are the digits; the sign,
// separator, dot, unit and multiplication glyphs sit at the indexes given.
struct NumberGlyphs {
  static constexpr int kMaxPlaces = 18;  // 10^18 still fits the 64-bit value
  static constexpr int kMaxDigits = 20;  // digits of the largest magnitude

  float pitch = 0;
  std::vector<engine::SpritePtr> spr_numbers = std::vector<engine::SpritePtr>(10);
  bool zeropad = false;
  int maxDigits = 1;
  bool digitBreak = false;
  int indexOfBreak = 0;
  float pitchOfBreak = 0;
  bool zeroIsNil = false;
  int indexOfNil = 0;
  bool plus = false;
  int indexOfPlus = 0;
  float pitchOfPlus = 0;
  bool minus = false;
  int indexOfMinus = 0;
  float pitchOfMinus = 0;
  bool multiple = false;
  int indexOfMultiple = 0;
  float pitchOfMultiple = 0;
  bool unit = false;
  int indexOfUnit = 0;
  float pitchOfUnit = 0;
  bool isFloat = false;
  int numberOfDecimalPlaces = 1;
  float scaleOfDecimalPlaces = 1;
  int indexOfDot = 0;
  float pitchOfDot = 0;

  // 0 <= i < number of pictures.
  bool InRange(int i) const { return i >= 0 && i < static_cast<int>(spr_numbers.size()); }
  // In range and holding a picture.
  bool Valid(int i) const { return InRange(i) && spr_numbers[static_cast<std::size_t>(i)]; }
  // Decimal places drawn: numberOfDecimalPlaces (0..18) with isFloat, else 0.
  int places() const;
  // Integer digits drawn at least: maxDigits (1..20) with zeropad, else 1.
  int minDigits() const;
  // 10^places().
  std::uint64_t scale() const;

  // The width of `value` drawn (not the nil case): decimals and dot, the
  // integer digits with leading zeros, the separators (counted without the
  // leading zeros), unit, sign and multiplication glyph.
  float Width(std::int64_t value) const;
  // The glyphs of `value` (not the nil case) from `right` leftwards on the
  // line y, in drawing order.
  void Glyphs(std::int64_t value, float right, float y, std::vector<NumberGlyph>& out) const;

  // |value| without overflow (the minimum included).
  static std::uint64_t Magnitude(std::int64_t value);
  static int DigitCount(std::uint64_t a);
};

/*
 * Splits a value into picture indexes and positions. Width sums the advances, from which a widget
 * can work out the right edge, and Glyphs walks from that edge to the left, lowest digit first.
 * Both read the same fields and helpers, so a new kind of glyph has to be added to both.
 */
#include "ui/number/NumberGlyphs.h"

#include <algorithm>

std::uint64_t NumberGlyphs::Magnitude(std::int64_t value) {
  // Negating after the cast wraps modulo 2^64, so the minimum gives 2^63, where negating the
  // signed value would overflow.
  return value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
}

int NumberGlyphs::DigitCount(std::uint64_t a) {
  int n = 1;
  while (a >= 10) {
    a /= 10;
    ++n;
  }
  return n;
}

int NumberGlyphs::places() const {
  if (!isFloat || numberOfDecimalPlaces <= 0) return 0;
  return std::min(numberOfDecimalPlaces, kMaxPlaces);
}

int NumberGlyphs::minDigits() const {
  return zeropad ? std::clamp(maxDigits, 1, kMaxDigits) : 1;
}

std::uint64_t NumberGlyphs::scale() const {
  std::uint64_t p = 1;
  for (int i = 0; i < places(); ++i)
    p *= 10;
  return p;
}

float NumberGlyphs::Width(std::int64_t value) const {
  float width = 0;
  std::uint64_t a = Magnitude(value);
  if (int n = places(); n > 0) {
    width = pitch * scaleOfDecimalPlaces * static_cast<float>(n) + pitchOfDot;
    a /= scale();
  }
  int digits = DigitCount(a);
  // 1234567 has 7 digits, so 6 / 3 = 2 separators.
  int breaks = (digits - 1) / 3;  // leading zeros add no separator here
  digits = std::max(digits, minDigits());
  width += pitch * static_cast<float>(digits);
  if (digitBreak) width += pitchOfBreak * static_cast<float>(breaks);
  if (unit) width += pitchOfUnit;
  if (plus && value >= 0) {
    width += pitchOfPlus;
  } else if (minus && value < 0) {
    width += pitchOfMinus;
  }
  if (multiple) width += pitchOfMultiple;
  return width;
}

void NumberGlyphs::Glyphs(std::int64_t value, float right, float y,
                          std::vector<NumberGlyph>& out) const {
  float cursor = right;
  // Centres a glyph in its advance and moves the cursor to the left end of that advance.
  auto put = [&](int index, float advance, float scale = 1, float lower = 0) {
    out.push_back({index, cursor - advance / 2, y - lower, scale});
    cursor -= advance;
  };
  std::uint64_t a = Magnitude(value);
  std::uint64_t integer = a;
  std::uint64_t fraction = 0;
  if (places() > 0) {
    integer = a / scale();
    fraction = a % scale();
  }
  if (unit && InRange(indexOfUnit)) put(indexOfUnit, pitchOfUnit);
  if (int n = places(); n > 0) {
    float k = scaleOfDecimalPlaces;
    // Runs for every place, so 105 with two places draws 5, then 0, and keeps the zero of 1.05.
    for (int i = 0; i < n; ++i) {
      int d = static_cast<int>(fraction % 10);
      fraction /= 10;
      // Small decimals share the bottom line of the large digits.
      const engine::Sprite* s = Valid(d) ? spr_numbers[static_cast<std::size_t>(d)].get() : nullptr;
      float h = s ? s->rect.height : 0;
      // For digits 40 high at scale 0.5 the glyph sinks by 10, which aligns the bottoms when the
      // pivots are centred.
      put(d, pitch * k, k, (h - h * k) / 2);
    }
    if (InRange(indexOfDot)) put(indexOfDot, pitchOfDot);
  }
  int digits = std::max(DigitCount(integer), minDigits());
  for (int pos = 0; pos < digits; ++pos) {
    if (pos > 0 && pos % 3 == 0 && digitBreak && InRange(indexOfBreak))
      put(indexOfBreak, pitchOfBreak);
    // Past the leading digit the remainder is 0, which yields the padding zeros.
    put(static_cast<int>(integer % 10), pitch);
    integer /= 10;
  }
  if (plus && value >= 0) {
    put(indexOfPlus, pitchOfPlus);
  } else if (minus && value < 0) {
    put(indexOfMinus, pitchOfMinus);
  }
  if (multiple) out.push_back({indexOfMultiple, cursor - pitchOfMultiple / 2, y, 1});
}

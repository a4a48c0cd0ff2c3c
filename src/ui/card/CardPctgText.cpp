/*
 * Formats hundredths as a decimal text using integer division and remainder.
 */
#include "ui/card/CardPctgText.h"

#include <cstdint>
#include <cstdlib>

std::string CardPctgText(int hundredths) {
  // Widened first, so negating the lowest int cannot overflow.
  const std::int64_t v = hundredths;
  const std::int64_t a = v < 0 ? -v : v;
  std::string text = v < 0 ? "-" : "";
  text += std::to_string(a / 100);
  const std::int64_t frac = a % 100;
  if (frac == 0) return text;
  text += '.';
  // The tens digit is written even when zero: 5 gives "0.05", while 1250 stops at "12.5".
  text += static_cast<char>('0' + frac / 10);
  if (frac % 10 != 0) text += static_cast<char>('0' + frac % 10);
  return text;
}

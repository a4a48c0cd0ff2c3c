/*
 * Decides whether a purchase would take a minor past the spending cap. SpendingLimit first rules
 * out the stores, shop types and brackets without a cap, and only then has YenAmountOf turn the
 * price text into a number to add to the total.
 */
#include "shop/age/SpendingLimit.h"

#include "foundation/ConstDefine.h"

namespace {

bool TakePrefix(std::string_view& s, std::string_view prefix) {
  if (s.substr(0, prefix.size()) != prefix) return false;
  s.remove_prefix(prefix.size());
  return true;
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

}  // namespace

std::optional<std::int64_t> YenAmountOf(std::string_view s) {
  constexpr int kMaxDigits = 18;
  // TakePrefix leaves the text as it is on a mismatch, so the tries can be chained and at most one
  // currency sign is removed.
  if (!TakePrefix(s, "JP\u00A5") && !TakePrefix(s, "\u00A5")) TakePrefix(s, "\uFFE5");
  if (s.size() >= 3 && s.substr(s.size() - 3) == "\u5186") s.remove_suffix(3);
  if (s.empty()) return std::nullopt;
  // Groups: the first of 1 to 3 digits when grouped, every later one of 3.
  std::int64_t value = 0;
  int digits = 0, group = 0;
  bool grouped = false;
  for (char c : s) {
    if (c == ',') {
      // A comma ends a group: "1,234" passes, "1234,567" fails here on its four leading digits,
      // and "1,23" fails after the loop.
      if (group == 0 || (grouped && group != 3) || (!grouped && group > 3)) return std::nullopt;
      grouped = true;
      group = 0;
      continue;
    }
    if (!IsDigit(c)) return std::nullopt;
    // Eighteen digits stay below the 64-bit limit of about 9.2e18, so value cannot overflow.
    // Leading zeros count too.
    if (++digits > kMaxDigits) return std::nullopt;
    ++group;
    value = value * 10 + (c - '0');
  }
  if (group == 0 || (grouped && group != 3)) return std::nullopt;
  return value;
}

bool SpendingLimit(int countryType, int shopType, int ageType, std::string_view priceText,
                   std::int64_t total, std::int64_t max) {
  if (countryType != 1 || shopType == ConstDefine::SHOP_TYPE_SUBSCRIPTION) return false;
  if (ageType != 2 && ageType != 3) return false;
  const std::optional<std::int64_t> price = YenAmountOf(priceText);
  if (!price) return true;
  // Reaching the cap exactly is allowed: with max 5000, total 4000 and price 1000, 5000 < 5000 is
  // false.
  return max < total + *price;
}

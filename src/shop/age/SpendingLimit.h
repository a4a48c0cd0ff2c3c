#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// The spending limit of minors on the Japanese store.

// The yen amount of a store's price text: digits, optionally grouped by
// threes with ",", after an optional "¥", "￥" or "JP¥" and before an
// optional "円". None for anything else (no digits, more than 18 digits,
// another currency's text).
std::optional<std::int64_t> YenAmountOf(std::string_view priceText);

// Whether a purchase is refused: only on store 1, for goods other than the
// subscription (shop type 5), for the brackets 16 to 17 (2) and under 16
// (3), when max < total + price. Sums are 64-bit; a price text that is not a
// yen amount is refused there (every currency the pipeline does not list
// counts as store 1). Every other case is never refused.
bool SpendingLimit(int countryType, int shopType, int ageType, std::string_view priceText,
                   std::int64_t total, std::int64_t max);

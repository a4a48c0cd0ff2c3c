/*
 * Checks the filling of numbered places in texts and the clock text of countdowns. Each test
 * builds a table of results beside the wanted strings and hands it to ExpectAll. In a place, the
 * index picks the argument and the part after the colon picks the number format. A place that
 * cannot be filled stays in the result as written, so a fault shows up as text and not as an
 * exception.
 */
#include "foundation/TextFormat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "data/ConstLanguage.h"

namespace mallowfen {
namespace {

struct Case {
  std::string got;
  std::string want;
};

// A mismatch does not stop the loop, so one run reports all wrong cases. The number printed is the
// position in the table, counted from 0.
void ExpectAll(const std::vector<Case>& cases) {
  for (std::size_t i = 0; i < cases.size(); ++i)
    EXPECT_EQ(cases[i].got, cases[i].want) << "case " << i;
}

TEST(TextFormat, FillsPlacesByIndexWithEachKindOfValue) {
  std::string name = "ソレル";
  // -9007199254740993 is one step beyond -2^53 and has no exact double, so this case fails if
  // whole numbers pass through floating point. Negative zero loses its sign, and a null C string
  // fills its place with nothing.
  ExpectAll({
      {Format("{0}さんを\nフレンドから解除しますか？", name),
       "ソレルさんを\nフレンドから解除しますか？"},
      {Format("フレンド一覧 {0}/{1}", 12, 50), "フレンド一覧 12/50"},
      {Format("{1}{0}{1}", "a", std::string_view("b")), "bab"},
      {Format("{0}", std::int64_t{-9007199254740993}), "-9007199254740993"},
      {Format("{0}", std::numeric_limits<std::int64_t>::min()), "-9223372036854775808"},
      {Format("{0}", std::numeric_limits<std::uint64_t>::max()), "18446744073709551615"},
      {Format("{0} {1} {2}", 1.5, 3.0, 0.1f), "1.5 3 0.1"},
      {Format("{0}", -0.0), "0"},
      {Format("{0:F1}", 2.25L), "2.3"},
      {Format("{0}", static_cast<const char*>(nullptr)), ""},
      {Format("no places", 1), "no places"},
      {Format(""), ""},
  });
}

// Rounding follows the decimal digits a number prints with, not its binary value: 2.675 is stored
// slightly below 2.675, yet must give 2.68. A carry may add a digit, as 9.96 becomes 10.0, and a
// negative value that rounds to zero drops its sign, as -0.04 gives 0.0.
TEST(TextFormat, NumberFormatsOfTheTexts) {
  // D counts digits without the sign, so -7 with d3 is -007. F and N without a number use two
  // decimals. In a picture, 0 forces a digit and # shows one only if needed: with 0.0#, 1.5 stays
  // 1.5 and 1.256 becomes 1.26.
  ExpectAll({
      // Whole numbers with a minimum of digits.
      {Format("{0:D}", 7), "7"},
      {Format("{0:D2}", 7), "07"},
      {Format("{0:d3}", -7), "-007"},
      {Format("{0:D2}", 123), "123"},
      {Format(ConstLanguage::downloadProgress, 42), "ダウンロード中... 42%"},
      // Fixed point, rounded half away from zero as the number reads.
      {Format("{0:F1}", 2.25), "2.3"},
      {Format("{0:F1}", -2.25), "-2.3"},
      {Format("{0:F2}", 2.675), "2.68"},
      {Format("{0:F2}", 1.005), "1.01"},
      {Format("{0:F1}", 9.96), "10.0"},
      {Format("{0:F0}", 0.5), "1"},
      {Format("{0:F}", 3), "3.00"},
      {Format("{0:F1}", -0.04), "0.0"},
      {Format("{0:F3}", 1e-7), "0.000"},
      // Thousands separators.
      {Format("{0:N0}", 1234567), "1,234,567"},
      {Format("{0:N0}", 999), "999"},
      {Format("{0:N0}", -1000), "-1,000"},
      {Format("{0:N}", 1234.5), "1,234.50"},
      {Format("{0:N0}", 999999.5), "1,000,000"},
      {Format("{0:N0}", std::numeric_limits<std::uint64_t>::max()), "18,446,744,073,709,551,615"},
      // Pictures.
      {Format(ConstLanguage::exchangePossession, "コイン", 1234567), "所持コイン：1,234,567"},
      {Format("{0:#,0}", 0), "0"},
      {Format("{0:#,##0.00}", 1234.5), "1,234.50"},
      {Format("{0:0.0#}", 1.5), "1.5"},
      {Format("{0:0.0#}", 1.256), "1.26"},
      {Format("{0:000}", 5), "005"},
      {Format("{0:#}", 0), ""},
      // Values that are not numbers.
      {Format("{0:F1}", std::nan("")), "NaN"},
      {Format("{0:N0}", -HUGE_VAL), "-Infinity"},
      {Format("{0:D2}", "x"), "x"},
  });
}

// A fault in a text or its caller shows on the screen; it never ends the
// program or loses the rest of the text.
TEST(TextFormat, FaultyPlacesAreLeftAsTheyStand) {
  // Doubled braces stand for one brace, so "{{{0}}}" is an opening brace, the value 1 and a
  // closing brace. After a broken place the scan goes on: in "{0{1}" the "{0" stays as text and
  // {1} is still filled with 2, giving "{02".
  ExpectAll({
      {Format("{0}と{1}", "A"), "Aと{1}"},
      {Format("{0}"), "{0}"},
      {Format("{9999999999999999999999}", 1), "{9999999999999999999999}"},
      {Format("{-1}{x}{}{ 0}", 1), "{-1}{x}{}{ 0}"},
      {Format("{0:D2}", 1.5), "{0:D2}"},
      {Format("{0:Q}", 1), "{0:Q}"},
      {Format("{0:F100}", 1), "{0:F100}"},
      {Format("{0:0,}", 1000), "{0:0,}"},
      {Format("{0,5}", 1), "{0,5}"},
      {Format("{0", 1), "{0"},
      {Format("{{0}", 1), "{0}"},
      {Format("{{{0}}}", 1), "{1}"},
      {Format("a}b{", 1), "a}b{"},
      {Format("{0{1}", 1, 2), "{02"},
  });
}

// Every countdown on the screens: minutes uncapped for the waits, hours for
// the subscription timer; a time already run out shows as none left.
TEST(TextFormat, CountdownShowsTheTimeStillToRun) {
  using enum CountdownUnit;
  // By default minutes run past 59, so 4500 seconds is 75:00. With Hours, 4507 = 3600 + 15 * 60 +
  // 7 gives 1:15:07, where the hours are not padded. The smallest 64-bit value is included because
  // negating it would overflow.
  ExpectAll({
      {Countdown(0), "00:00"},
      {Countdown(7), "00:07"},
      {Countdown(59), "00:59"},
      {Countdown(60), "01:00"},
      {Countdown(307), "05:07"},
      {Countdown(3599), "59:59"},
      {Countdown(4500), "75:00"},
      {Countdown(6000 * 60), "6000:00"},
      {Countdown(-5), "00:00"},
      {Countdown(std::numeric_limits<std::int64_t>::min()), "00:00"},
      {Countdown(0, Hours), "0:00:00"},
      {Countdown(59, Hours), "0:00:59"},
      {Countdown(3600, Hours), "1:00:00"},
      {Countdown(4507, Hours), "1:15:07"},
      {Countdown(100 * 3600 + 61, Hours), "100:01:01"},
      {Countdown(-1, Hours), "0:00:00"},
  });
}

}  // namespace
}  // namespace mallowfen

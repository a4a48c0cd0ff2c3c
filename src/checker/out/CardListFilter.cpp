/*
 * Turns a typed date into the text the card lists filter by, or into a message naming the reason
 * for refusal. The checks go from empty to too short to not a real date, and `txt` is assigned
 * only after the last one.
 */
#include "checker/out/CardListFilter.h"

#include <cstddef>

#include "engine/canvas/InputField.h"

namespace OutGameChecker {

namespace {

// Characters, not bytes: a full-width digit is one character of three bytes.
std::size_t CharacterCount(std::string_view text) {
  std::size_t n = 0;
  // Bytes of the form 10xxxxxx continue a UTF-8 character, so only the other bytes are counted.
  for (unsigned char c : text)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

bool IsLeapYear(int y) {
  return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

// `m` must lie in 1 to 12, as it indexes the table.
int DaysInMonth(int y, int m) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeapYear(y) ? 29 : kDays[m - 1];
}

}  // namespace

std::string CardListFilter::ParseDate(std::string_view digits) {
  if (digits.size() != 8) return {};
  int value[8];
  for (std::size_t i = 0; i < 8; ++i) {
    if (digits[i] < '0' || digits[i] > '9') return {};
    value[i] = digits[i] - '0';
  }
  const int year = value[0] * 1000 + value[1] * 100 + value[2] * 10 + value[3];
  const int month = value[4] * 10 + value[5];
  const int day = value[6] * 10 + value[7];
  // The month is tested before DaysInMonth uses it as an index. "20230229" fails here because 29
  // exceeds 28.
  if (year < 1 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month)) return {};
  return std::string(digits.substr(0, 4)) + "/" + std::string(digits.substr(4, 2)) + "/" +
         std::string(digits.substr(6, 2));
}

std::pair<bool, std::string> CardListFilter::SetFilter() {
  return SetFilter(input ? std::string_view(input->text()) : std::string_view());
}

std::pair<bool, std::string> CardListFilter::SetFilter(std::string_view text) {
  if (text.empty()) return {true, kEmpty};
  // Eight full-width digits pass this test but are 24 bytes long, so ParseDate turns them down and
  // the answer is kInvalid.
  if (CharacterCount(text) < 8) return {true, kTooShort};
  std::string date = ParseDate(text);
  if (date.empty()) return {true, kInvalid};
  txt = std::move(date);
  return {false, ""};
}

void CardListFilter::ClearFilter() {
  txt.clear();
  if (input) input->SetText("");
}

}  // namespace OutGameChecker

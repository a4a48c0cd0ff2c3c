#pragma once

#include <string>
#include <string_view>

// The rules of a player name as it is typed: the first-run name entry and
// the profile's name change share them. Lengths count UTF-16 code units, as
// the server counts them.
class NameInputRules {
 public:
  NameInputRules() = delete;

  static constexpr int kMinLength = 2;
  static constexpr int kMaxLength = 10;

  // On every change: characters outside the Basic Multilingual Plane (those
  // that UTF-16 writes as surrogate pairs, most emoji among them) removed;
  // every other character stays.
  static std::string RemoveSurrogates(std::string_view text);
  // At the end of editing: the first kMaxLength code units.
  static std::string CutToLimit(std::string_view text);
  // The length once leading and trailing Unicode white space (the
  // ideographic space included) is removed.
  static int GetTrimLength(std::string_view text);
  // OK may be pressed: a trimmed length of kMinLength to kMaxLength (so a
  // text of white space only never is).
  static bool IsCorrect(std::string_view text);

  static bool IsWhiteSpace(char32_t c);
  static int Utf16Length(std::string_view text);
};

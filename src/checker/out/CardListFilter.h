#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "engine/scene/Ref.h"

namespace engine {
class InputField;
}

namespace OutGameChecker {

// The out-game checker's date filter: a date typed as eight digits
// (yyyyMMdd) becomes `txt` ("yyyy/MM/dd"), the date after which the card
// lists opened later show cards. A rejected input keeps the date in force.
class CardListFilter {
 public:
  static constexpr const char* kEmpty = "期間を入力してください。";
  static constexpr const char* kTooShort = "YYYYMMDDの8桁入力してください。\nex. 20200101";
  static constexpr const char* kInvalid = "期間を確認してください。\nex. 20200101";

  engine::Ref<engine::InputField> input;
  // The accepted date, empty when no filter is set.
  std::string txt;

  // Reads the input: (true, message) for a rejected text, (false, "") once
  // `txt` holds the new date.
  std::pair<bool, std::string> SetFilter();
  std::pair<bool, std::string> SetFilter(std::string_view text);
  // Empties `txt` and the input field.
  void ClearFilter();

  // "yyyy/MM/dd" of eight ASCII digits naming a real day (years 1 to 9999),
  // empty for anything else.
  static std::string ParseDate(std::string_view digits);
};

}  // namespace OutGameChecker

/*
 * Fills a group dropdown and moves it by one option without wrapping at the ends.
 */
#include "checker/out/CheckerGroups.h"

#include "engine/canvas/Dropdown.h"

namespace OutGameChecker {

void FillGroupChoice(engine::Dropdown& dropdown, const std::vector<std::string>& labels) {
  dropdown.ClearOptions();
  std::vector<std::string> texts{"全て"};
  texts.insert(texts.end(), labels.begin(), labels.end());
  dropdown.AddOptions(texts);
  // Set without notice, so refilling does not run the change handler; the caption is then
  // refreshed by hand.
  dropdown.SetValueWithoutNotify(0);
  dropdown.RefreshShownValue();
}

bool StepGroupChoice(engine::Dropdown& dropdown, bool isNext) {
  const int target = dropdown.value() + (isNext ? 1 : -1);
  if (target < 0 || target >= static_cast<int>(dropdown.options.size())) return false;
  dropdown.SetValue(target);
  return true;
}

}  // namespace OutGameChecker

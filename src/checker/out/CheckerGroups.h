#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class Dropdown;
}

namespace OutGameChecker {

// Entries grouped under their group number's decimal label, the groups in
// order of first appearance, each group's entries in master order.
template <typename T, typename GroupOf>
std::vector<std::pair<std::string, std::vector<std::shared_ptr<T>>>> GroupInOrder(
    const std::vector<std::shared_ptr<T>>& list, GroupOf groupOf) {
  std::vector<std::pair<std::string, std::vector<std::shared_ptr<T>>>> groups;
  for (const auto& entry : list) {
    if (!entry) continue;
    const std::string label = std::to_string(groupOf(*entry));
    auto it = groups.begin();
    while (it != groups.end() && it->first != label)
      ++it;
    if (it == groups.end()) it = groups.insert(groups.end(), {label, {}});
    it->second.push_back(entry);
  }
  return groups;
}

// The entries dropdown option `value` chooses: 0 ("全て") all groups one
// after another, any other the group of that option; none for a value
// outside the options.
template <typename T>
std::vector<std::shared_ptr<T>> ChosenEntries(
    const std::vector<std::pair<std::string, std::vector<std::shared_ptr<T>>>>& groups, int value) {
  std::vector<std::shared_ptr<T>> chosen;
  if (value == 0) {
    for (const auto& g : groups)
      chosen.insert(chosen.end(), g.second.begin(), g.second.end());
  } else if (value > 0 && static_cast<size_t>(value) <= groups.size()) {
    chosen = groups[value - 1].second;
  }
  return chosen;
}

// Refills the dropdown with "全て" and the group labels, shown on "全て".
void FillGroupChoice(engine::Dropdown& dropdown, const std::vector<std::string>& labels);
// Moves the dropdown one option back or forward when that option exists
// (which raises its change); false when it does not.
bool StepGroupChoice(engine::Dropdown& dropdown, bool isNext);

}  // namespace OutGameChecker

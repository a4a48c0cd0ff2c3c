#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"

namespace engine {
class Node;
}

namespace loginbonusui {

// Day slots of the come-back and special layouts bonus1 … bonus4.
inline constexpr int kLayoutSlots[4] = {2, 3, 5, 14};
// Day slots of the daily and subscription sheets.
inline constexpr int kFixedSlots = 7;

// One of the four come-back/special layouts: its day slots and its frame
// objects.
template <class T>
struct BonusLayoutOf {
  std::vector<engine::Ref<T>> items;
  std::vector<engine::Ref<engine::Node>> layouts;
};

// Builds bonus1 … bonus4 under `unit` ("bonus{k}/item{i}", "bonus{k}/frame").
template <class T>
void BuildLayouts(engine::Node& unit, const engine::Template<T>& tmpl, BonusLayoutOf<T>* out[4]);

// Shows the layout for `records` and fills its first n slots; the middle
// panel shows from 6 days.
template <class T, class List>
void ShowLayout(BonusLayoutOf<T>* layouts[4], engine::Node* panelMid, engine::Node* unit,
                engine::Node* message, const List& records);

// The layout for n days: n < 3 bonus1, 3 bonus2, 4 or 5 bonus3, bonus4 from 6.
int LayoutIndex(std::size_t n);

// The sheet's panel, its title "txtTitle" and the close button "btnClose".
void Frame(engine::Node& root, std::string_view title, std::function<void()> onClose);

// The frame of the come-back and special sheets: panel, title, the middle
// panel (hidden), the layout unit and the message (hidden until shown).
struct SheetParts {
  engine::Node* panelMid = nullptr;
  engine::Node* unit = nullptr;
  engine::Node* message = nullptr;
};
SheetParts LayoutSheet(engine::Node& root, std::string_view title, std::string_view message,
                       std::function<void()> onClose);

// `count` slots from `tmpl` under `parent` ("item{i}"), rows of `perRow`
// centred on `top`.
template <class T>
std::vector<engine::Ref<T>> Slots(engine::Node& parent, const engine::Template<T>& tmpl, int count,
                                  int perRow, float top);

// Slot i gets record i (received when loginType ≠ 0, today when 2); with
// `hideRest` the slots beyond the records are hidden.
template <class T, class List>
void Fill(const std::vector<engine::Ref<T>>& items, const List& records, bool hideRest);

}  // namespace loginbonusui

/*
 * Lays out and fills the day slots shared by the login-bonus sheets. A sheet with a fixed number
 * of days calls Slots once and then Fill. A sheet whose number of days varies prepares four hidden
 * layouts with BuildLayouts, and ShowLayout later reveals the one LayoutIndex picks and passes its
 * slots to the same Fill. Slots and records are paired by index throughout, so the order of the
 * records is the order of the days.
 */
#include "home/loginbonus/LoginBonusLayout.h"

#include <algorithm>
#include <string>
#include <type_traits>
#include <utility>

#include "data/model/userLoginBonus.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Text.h"
#include "engine/scene/Node.h"
#include "home/loginbonus/SpecialLoginBonusItem.h"
#include "ui/Layout.h"
#include "ui/PopupWidgets.h"
#include "ui/header/HeaderArt.h"

namespace loginbonusui {

// The result indexes the four-element layout arrays. Up to 14 days the chosen layout has enough
// slots: 4 days give index 2, which has 5. An empty list gives index 0.
int LayoutIndex(std::size_t n) {
  if (n < 3) return 0;
  if (n == 3) return 1;
  if (n <= 5) return 2;
  return 3;
}

void Frame(engine::Node& root, std::string_view title, std::function<void()> onClose) {
  popupui::Panel(root, {600, 960});
  popupui::Text(root, "txtTitle", {.pos = {0, 430}, .size = {560, 60}}, 34, std::string(title));
  popupui::CaptionButton(root, "btnClose", {.pos = {0, -420}, .size = {220, 72}}, "閉じる")
      .onClick.AddListener(std::move(onClose));
}

SheetParts LayoutSheet(engine::Node& root, std::string_view title, std::string_view message,
                       std::function<void()> onClose) {
  Frame(root, title, std::move(onClose));
  SheetParts parts;
  engine::Image& mid = ui::Image(root, "goPanelMid", {.pos = {0, 40}, .size = {590, 560}},
                                 headerart::Load("loginbonus/panel_mid"));
  mid.raycastTarget = false;
  // The panel, unit and message start hidden and are switched on by ShowLayout, so a sheet without
  // records shows only its frame.
  mid.node().SetActive(false);
  parts.panelMid = &mid.node();
  engine::Node& unit = ui::Box(root, "goLayoutUnit", {.pos = {0, 40}, .size = {600, 600}});
  unit.SetActive(false);
  parts.unit = &unit;
  engine::Text& text = popupui::Text(root, "goMessage", {.pos = {0, -310}, .size = {560, 80}}, 26,
                                     std::string(message));
  text.node().SetActive(false);
  parts.message = &text.node();
  return parts;
}

// `perRow` must be above zero, as it divides the index. `top` is the height of the first row, and
// later rows go down from there.
template <class T>
std::vector<engine::Ref<T>> Slots(engine::Node& parent, const engine::Template<T>& tmpl, int count,
                                  int perRow, float top) {
  std::vector<engine::Ref<T>> items;
  constexpr float kStepX = 116;
  constexpr float kStepY = 160;
  for (int i = 0; i < count; ++i) {
    const int row = i / perRow;
    // The last row may be shorter: with 7 slots at 4 per row, row 1 holds min(4, 7 - 4) = 3.
    const int inRow = std::min(perRow, count - row * perRow);
    const int col = i % perRow;
    T& slot = engine::Instantiate(tmpl, parent);
    slot.node().SetName(ui::ItemName(i));
    // Centres each row on x = 0 by its own length. Four slots land at -174, -58, 58 and 174, three
    // at -116, 0 and 116.
    const float x = (static_cast<float>(col) - static_cast<float>(inRow - 1) / 2) * kStepX;
    slot.node().rect().anchoredPosition = {x, top - static_cast<float>(row) * kStepY};
    items.emplace_back(slot);
  }
  return items;
}

template <class T, class List>
void Fill(const std::vector<engine::Ref<T>>& items, const List& records, bool hideRest) {
  for (std::size_t i = 0; i < items.size(); ++i) {
    T* slot = items[i].get();
    // An empty reference is skipped without shifting the rest: record i still belongs to slot i.
    if (!slot) continue;
    if (i >= records.size()) {
      if (hideRest) slot->node().SetActive(false);
      continue;
    }
    const auto& record = records[i];
    // A null record leaves its slot exactly as it was, visible or not.
    if (!record) continue;
    // Layout slots are built inactive, so filling one also has to show it.
    slot->node().SetActive(true);
    const bool get = record->loginType != 0;
    // Type 2 also passes the test above, so today's day always counts as received.
    const bool today = record->loginType == 2;
    // The special day takes the whole record, the others its separate fields. The choice is made
    // at compile time because each SetData has different parameters.
    if constexpr (std::is_same_v<T, SpecialLoginBonusItem>) {
      slot->SetData(record, get, today);
    } else {
      slot->SetData(record->rewardType, record->rewardCnt, record->rewardId, record->description,
                    get, today);
    }
  }
}

template <class T>
void BuildLayouts(engine::Node& unit, const engine::Template<T>& tmpl, BonusLayoutOf<T>* out[4]) {
  // These tables and kLayoutSlots share the index k and must change together. For k = 3, 14 slots
  // at 5 per row make rows of 5, 5 and 4.
  static constexpr int kPerRow[4] = {2, 3, 5, 5};
  static constexpr float kTop[4] = {110, 110, 110, 190};
  static constexpr float kFrameHeight[4] = {200, 200, 200, 500};
  for (int k = 0; k < 4; ++k) {
    engine::Node& layout = ui::Box(unit, "bonus" + std::to_string(k + 1), ui::Fill());
    // Taking `pos` as the centre, this keeps the frame's top edge 85 above the first row: 110 - 15
    // + 100 = 195 for the small layouts, 190 - 165 + 250 = 275 for the grid.
    engine::Image& frame = ui::Image(
        layout, "frame",
        {.pos = {0, kTop[k] - (kFrameHeight[k] - 170) / 2}, .size = {580, kFrameHeight[k]}},
        headerart::Load(k == 3 ? "loginbonus/frame_grid" : "loginbonus/frame_row"));
    frame.raycastTarget = false;
    frame.node().SetActive(false);
    out[k]->layouts.emplace_back(frame.node());
    out[k]->items = Slots(layout, tmpl, kLayoutSlots[k], kPerRow[k], kTop[k]);
    // All four layouts occupy the same unit, so slots stay hidden until ShowLayout fills those of
    // the chosen one.
    for (const auto& slot : out[k]->items)
      if (slot) slot->node().SetActive(false);
  }
}

template <class T, class List>
void ShowLayout(BonusLayoutOf<T>* layouts[4], engine::Node* panelMid, engine::Node* unit,
                engine::Node* message, const List& records) {
  const std::size_t n = records.size();
  BonusLayoutOf<T>& chosen = *layouts[LayoutIndex(n)];
  if (unit) unit->SetActive(true);
  if (message) message->SetActive(true);
  // The same limit at which LayoutIndex moves to bonus4; keep the two in step.
  if (panelMid) panelMid->SetActive(n > 5);
  for (const auto& frame : chosen.layouts)
    if (frame) frame->SetActive(true);
  // Records beyond the layout's slots are not shown; its slots beyond n keep
  // their state.
  const std::size_t shown = std::min(n, chosen.items.size());
  // With 4 records, the 5-slot layout passes on 4 slots; with 20 records, the grid passes on all
  // 14. Fill then never meets a slot without a record, so its `hideRest` flag makes no difference
  // here.
  std::vector<engine::Ref<T>> filled(chosen.items.begin(), chosen.items.begin() + shown);
  Fill(filled, records, false);
}

// The template bodies are in this source file, so every combination of day type and record list
// used by a sheet has to be listed below.
template void BuildLayouts(engine::Node&, const engine::Template<ComeBackLoginBonusItem>&,
                           BonusLayoutOf<ComeBackLoginBonusItem>* [4]);
template void BuildLayouts(engine::Node&, const engine::Template<SpecialLoginBonusItem>&,
                           BonusLayoutOf<SpecialLoginBonusItem>* [4]);
template void ShowLayout(BonusLayoutOf<ComeBackLoginBonusItem>* [4], engine::Node*, engine::Node*,
                         engine::Node*, const userComeBackLoginBonusList&);
template void ShowLayout(BonusLayoutOf<SpecialLoginBonusItem>* [4], engine::Node*, engine::Node*,
                         engine::Node*,
                         const std::vector<std::shared_ptr<userSpecialLoginBonus::Bonus>>&);
template std::vector<engine::Ref<LoginBonusItem>> Slots(engine::Node&,
                                                        const engine::Template<LoginBonusItem>&,
                                                        int, int, float);
template std::vector<engine::Ref<SubscriptionLoginBonusItem>> Slots(
    engine::Node&, const engine::Template<SubscriptionLoginBonusItem>&, int, int, float);
template std::vector<engine::Ref<ComeBackLoginBonusItem>> Slots(
    engine::Node&, const engine::Template<ComeBackLoginBonusItem>&, int, int, float);
template std::vector<engine::Ref<SpecialLoginBonusItem>> Slots(
    engine::Node&, const engine::Template<SpecialLoginBonusItem>&, int, int, float);
template void Fill(const std::vector<engine::Ref<LoginBonusItem>>&, const userLoginBonusList&,
                   bool);
template void Fill(const std::vector<engine::Ref<SubscriptionLoginBonusItem>>&,
                   const userSsLoginBonusList&, bool);
template void Fill(const std::vector<engine::Ref<ComeBackLoginBonusItem>>&,
                   const userComeBackLoginBonusList&, bool);
template void Fill(const std::vector<engine::Ref<SpecialLoginBonusItem>>&,
                   const std::vector<std::shared_ptr<userSpecialLoginBonus::Bonus>>&, bool);

}  // namespace loginbonusui

/*
 * Builds the parts the friend screens have in common and empties their lists. Frame draws the
 * panel and binds both buttons, List nests a growing content node inside a masked scroll box, and
 * Note makes a text that starts hidden. Callers put rows under the node List returns and remove
 * them with ClearRows.
 */
#include "social/friend/FriendScreenLayout.h"

#include <utility>
#include <vector>

#include "engine/canvas/Canvas.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/LayoutGroup.h"
#include "engine/canvas/ScrollView.h"
#include "engine/canvas/Selectable.h"
#include "engine/canvas/Text.h"
#include "ui/Layout.h"
#include "ui/PopupWidgets.h"

// Kept out of line so that the Named template in the header does not need ui/Layout.h.
std::string FriendItemName(int index) {
  return ui::ItemName(index);
}

namespace friendui {

engine::Text& Frame(engine::Node& root, std::string_view heading, std::function<void()> onClose,
                    std::function<void()> onReturn) {
  popupui::Panel(root, {620, 1000});
  engine::Text& title =
      popupui::Text(root, "txtTitle", {.pos = {0, 450}, .size = {480, 56}}, 30, heading);
  popupui::CaptionButton(root, "btnClose", {.pos = {266, 456}, .size = {64, 64}}, "×",
                         popupui::kButtonQuiet)
      .onClick.AddListener(std::move(onClose));
  popupui::CaptionButton(root, "btnReturn", {.pos = {0, -450}, .size = {220, 72}}, "戻る",
                         popupui::kButtonQuiet)
      .onClick.AddListener(std::move(onReturn));
  return title;
}

engine::Node& List(engine::Node& root, std::string name, const ui::Rect& rect) {
  engine::Image& frame =
      ui::Image(root, std::move(name), rect, nullptr, engine::Color::FromRGBA8(0xF1, 0xE6, 0xD6));
  engine::Node& box = frame.node();
  // Cuts off rows that reach beyond the frame.
  box.AddComponent<engine::Mask>();
  auto& scroll = box.AddComponent<engine::ScrollView>();
  scroll.horizontal = false;
  // Anchored along the whole top edge with no size of its own: it takes the box's width and grows
  // downwards from its top pivot.
  engine::Node& content = ui::Box(
      box, "content",
      {.size = {0, 0}, .anchor = ui::kTopLeft, .pivot = ui::kTop, .anchorMax = ui::kTopRight});
  auto& column = content.AddComponent<engine::VerticalLayoutGroup>();
  // Rows keep their own height instead of sharing out spare space.
  column.childForceExpandHeight = false;
  column.spacing = 10;
  column.padding.top = 10;
  column.padding.bottom = 10;
  column.padding.left = 10;
  column.padding.right = 10;
  // Makes the content as tall as its rows, which gives the scroll its range: three rows of 100
  // need 10 + 100 + 10 + 100 + 10 + 100 + 10 = 340.
  content.AddComponent<engine::ContentSizeFitter>().verticalFit =
      engine::ContentSizeFitter::FitMode::PreferredSize;
  scroll.content = &content;
  return content;
}

engine::Node& Note(engine::Node& root, std::string name, const ui::Rect& rect,
                   std::string_view text) {
  engine::Text& note = popupui::Text(root, std::move(name), rect, 24, text);
  note.node().SetActive(false);
  return note.node();
}

void ClearRows(engine::Node& parent) {
  // The children are collected first, because destroying one while walking by index would shift
  // the rest and skip rows.
  std::vector<engine::Node*> rows;
  for (std::size_t i = 0; i < parent.childCount(); ++i)
    rows.push_back(parent.GetChild(i));
  for (engine::Node* row : rows)
    if (row) row->DestroyImmediate();
}

}  // namespace friendui

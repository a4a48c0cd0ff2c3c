/*
 * Lays out the frame the two lottery popups share and returns pointers to the parts they fill
 * themselves. The nodes belong to the tree under `root`, so the pointers last only as long as it
 * does. The tickets go into a grid that grows downwards inside a masked scroll area.
 */
#include "home/lottery/LotteryLayout.h"

#include <utility>

#include "engine/canvas/Canvas.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/LayoutGroup.h"
#include "engine/canvas/ScrollView.h"
#include "engine/canvas/Text.h"
#include "engine/scene/Node.h"
#include "ui/Layout.h"
#include "ui/PopupWidgets.h"

namespace lotteryui {

Frame BuildFrame(engine::Node& root, const char* heading, std::function<void()> onInfo,
                 std::function<void()> onClose) {
  Frame f;
  popupui::Panel(root, {600, 1000});
  popupui::Text(root, "txtTitle", {.pos = {0, 450}, .size = {560, 56}}, 32, heading);
  // The period's colour is a pale yellow: its texts stand on a dark band.
  ui::Image(root, "detailsBack", {.pos = {0, 330}, .size = {560, 170}}, nullptr,
            engine::Color::FromRGBA8(0x4A, 0x2E, 0x5A));
  f.txtDetails = &popupui::Text(root, "txtDetails", {.pos = {0, 360}, .size = {540, 90}}, 24);
  f.txtDetails->SetColor(engine::Color::white());
  f.txtLotteryCount =
      &popupui::Text(root, "txtLotteryCount", {.pos = {0, 285}, .size = {540, 44}}, 26);
  f.txtLotteryCount->SetColor(engine::Color::white());
  engine::Image& frame = ui::Image(root, "scroll", {.pos = {0, -80}, .size = {560, 680}}, nullptr,
                                   engine::Color::FromRGBA8(0xF4, 0xE2, 0xCC));
  // Clips the rows that are scrolled beyond the frame.
  frame.node().AddComponent<engine::Mask>();
  auto& scroll = frame.node().AddComponent<engine::ScrollView>();
  scroll.horizontal = false;
  // Anchored along the whole top edge with a width of 0, so it is as wide as the frame; its height
  // comes from the fitter below.
  engine::Node& content = ui::Box(
      frame.node(), "content",
      {.size = {0, 0}, .anchor = ui::kTopLeft, .pivot = ui::kTop, .anchorMax = ui::kTopRight});
  auto& grid = content.AddComponent<engine::GridLayoutGroup>();
  // The cell matches the ticket's own 250 by 70. Two columns and the gap take 2 * 250 + 16 = 516,
  // which fits the frame's 560.
  grid.cellSize = {250, 70};
  grid.spacing = {16, 12};
  grid.constraint = engine::GridLayoutGroup::Constraint::FixedColumnCount;
  grid.constraintCount = 2;
  grid.childAlignment = engine::TextAnchor::UpperCenter;
  grid.padding = {0, 0, 16, 16};
  // Makes the height follow the rows: five tickets fill three, so 3 * 70 + 2 * 12 = 234 plus the
  // padding.
  content.AddComponent<engine::ContentSizeFitter>().verticalFit =
      engine::ContentSizeFitter::FitMode::PreferredSize;
  scroll.content = &content;
  f.goParent = &content;
  popupui::CaptionButton(root, "btnInfo", {.pos = {-140, -450}, .size = {220, 72}}, "イベント詳細",
                         popupui::kButtonQuiet)
      .onClick.AddListener(std::move(onInfo));
  popupui::CaptionButton(root, "btnClose", {.pos = {140, -450}, .size = {220, 72}}, "閉じる")
      .onClick.AddListener(std::move(onClose));
  return f;
}

}  // namespace lotteryui

/*
 * Lists the bonus rewards of a draw and tells the caller when the popup is closed. ShowOmake
 * stores the callback and builds the rows from omakeItem; the close button leads to OnClose, which
 * closes the popup and then runs the callback.
 */
#include "shop/gacha/GachaOmake.h"

#include "data/master/GachaRecords.h"
#include "engine/canvas/LayoutGroup.h"
#include "shop/gacha/GachaOmakeItem.h"
#include "ui/Layout.h"
#include "ui/PopupSounds.h"
#include "ui/PopupWidgets.h"

void GachaOmake::ShowOmake(std::shared_ptr<std::vector<std::shared_ptr<GachaReward>>> list,
                           OnFinish finish) {
  // Stored before the early return, so that closing a popup without a list still reports back.
  onFinish = std::move(finish);
  if (!list || !goParent || !omakeItem.build) return;
  int n = 0;
  for (const auto& reward : *list) {
    // A null entry uses up no row number: {A, null, B} gives rows 0 and 1.
    if (!reward) continue;
    engine::Instantiate(omakeItem, ui::ListItem(*goParent, n++)).SetData(*reward);
  }
}

void GachaOmake::OnClose() {
  // Further presses are ignored, so the callback cannot run twice.
  if (answered_) return;
  answered_ = true;
  popupsound::Button();
  // Moved into a local so that the call below does not depend on the popup outliving Close.
  OnFinish finish = std::move(onFinish);
  Close();
  if (finish) finish();
}

engine::Template<GachaOmake> GachaOmakeTemplate() {
  return {"GachaOmake", [](engine::Node& root) -> GachaOmake& {
            popupui::Panel(root, {580, 640});
            auto& self = root.AddComponent<GachaOmake>();
            self.omakeItem = GachaOmakeItemTemplate();
            popupui::Text(root, "txtTitle", {.pos = {0, 260}, .size = {540, 56}}, 32, "おまけ");
            engine::Node& parent = ui::Box(root, "goParent", {.pos = {0, 20}, .size = {540, 400}});
            auto& column = parent.AddComponent<engine::VerticalLayoutGroup>();
            column.childForceExpandHeight = false;
            column.childControlHeight = false;
            column.spacing = 8;
            column.childAlignment = engine::TextAnchor::UpperCenter;
            self.goParent = &parent;
            popupui::CaptionButton(root, "btnClose", {.pos = {0, -250}, .size = {240, 72}},
                                   "閉じる")
                .onClick.AddListener([&self] { self.OnClose(); });
            return self;
          }};
}

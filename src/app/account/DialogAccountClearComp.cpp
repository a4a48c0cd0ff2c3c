/*
 * Reports that the account was deleted and runs the caller's callback when the player closes it.
 * Show stores the callback and OnClose uses it up.
 */
#include "app/account/DialogAccountClearComp.h"

#include <utility>

#include "ui/Layout.h"
#include "ui/PopupSounds.h"
#include "ui/PopupWidgets.h"

void DialogAccountClearComp::Show(PopupOkDelegate cb) {
  onOk = std::move(cb);
}

void DialogAccountClearComp::OnClose() {
  // The callback runs once at most, even if the button is tapped twice.
  if (answered_) return;
  answered_ = true;
  popupsound::Button();
  PopupOkDelegate cb = std::move(onOk);
  Close();
  // Runs after Close, from a local, so a popup it opens comes after this one was closed.
  if (cb) cb();
}

engine::Template<DialogAccountClearComp> DialogAccountClearCompTemplate() {
  return {"DialogAccountClearComp", [](engine::Node& root) -> DialogAccountClearComp& {
            popupui::Panel(root, {560, 420});
            auto& self = root.AddComponent<DialogAccountClearComp>();
            popupui::Text(root, "txtBody", {.pos = {0, 50}, .size = {500, 200}}, 24,
                          "アカウントを削除しました。");
            popupui::CaptionButton(root, "btnClose", {.pos = {0, -140}, .size = {220, 72}},
                                   "閉じる")
                .onClick.AddListener([&self] { self.OnClose(); });
            return self;
          }};
}

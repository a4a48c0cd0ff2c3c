/*
 * Builds a notice popup with a title, a body text and one OK button, and hands control on when OK
 * is pressed. The press is taken once, then the popup closes and the stored callback runs.
 */
#include "app/account/AccountRegistrationAttention.h"

#include "ui/Layout.h"
#include "ui/PopupSounds.h"
#include "ui/PopupWidgets.h"

void AccountRegistrationAttention::OnOK() {
  if (answered_) return;
  answered_ = true;
  popupsound::Button();
  // Copied to a local first, so the call after Close reads nothing from the popup.
  PopupOkDelegate cb = onOk;
  Close();
  if (cb) cb();
}

engine::Template<AccountRegistrationAttention> AccountRegistrationAttentionTemplate() {
  return {"AccountRegistrationAttention", [](engine::Node& root) -> AccountRegistrationAttention& {
            popupui::Panel(root, {560, 480});
            auto& self = root.AddComponent<AccountRegistrationAttention>();
            popupui::Text(root, "txtTitle", {.pos = {0, 180}, .size = {500, 50}}, 28, "注意事項");
            popupui::Text(root, "txtBody", {.pos = {0, 30}, .size = {500, 220}}, 22,
                          "登録したメールアドレスと発行されるパスワードは\n"
                          "データ引き継ぎに必要です。\n大切に保管してください。");
            popupui::CaptionButton(root, "btnOK", {.pos = {0, -180}, .size = {220, 72}}, "OK")
                .onClick.AddListener([&self] { self.OnOK(); });
            return self;
          }};
}

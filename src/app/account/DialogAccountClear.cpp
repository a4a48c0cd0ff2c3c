/*
 * Builds the two warning dialogs that precede an account deletion. Both share one layout, made by
 * Build: a title, a text, a check box, OK and cancel. The dialogs differ in type and wording,
 * while their behaviour comes from DialogAccountClearCheck, which enables OK according to the
 * check box.
 */
#include "app/account/DialogAccountClear.h"

#include <string>

#include "app/AppWidgets.h"
#include "engine/canvas/Toggle.h"
#include "ui/Layout.h"
#include "ui/PopupWidgets.h"

namespace {

// T is the concrete dialog, so the node carries that very component type and not the shared base.
// It must offer toggleCheck, btnOK and the handlers used below, as classes derived from
// DialogAccountClearCheck do.
template <class T>
T& Build(engine::Node& root, const char* title, const char* body, const char* check) {
  popupui::Panel(root, {580, 560});
  auto& self = root.AddComponent<T>();
  popupui::Text(root, "txtTitle", {.pos = {0, 220}, .size = {520, 50}}, 28, title);
  popupui::Text(root, "txtBody", {.pos = {0, 80}, .size = {520, 200}}, 22, body);
  engine::Toggle& toggle =
      appui::Check(root, "toggleCheck", {.pos = {0, -60}, .size = {460, 56}}, check);
  toggle.onValueChanged.AddListener([&self](bool on) { self.OnToggle(on); });
  // Show, Update and OnOK read this reference; left null, it would keep OK disabled for good.
  self.toggleCheck = &toggle;
  engine::Button& ok =
      popupui::CaptionButton(root, "btnOK", {.pos = {130, -200}, .size = {220, 72}}, "OK");
  ok.onClick.AddListener([&self] { self.OnOK(); });
  self.btnOK = &ok;
  popupui::CaptionButton(root, "btnCancel", {.pos = {-130, -200}, .size = {220, 72}}, "キャンセル",
                         popupui::kButtonQuiet)
      .onClick.AddListener([&self] { self.OnCancel(); });
  return self;
}

}  // namespace

engine::Template<DialogAccountClear> DialogAccountClearTemplate() {
  return {"DialogAccountClear", [](engine::Node& root) -> DialogAccountClear& {
            return Build<DialogAccountClear>(
                root, "アカウント削除",
                "この端末のアカウントを削除します。\n削除したアカウントは元に戻せません。",
                "内容を確認しました");
          }};
}

engine::Template<DialogAccountClearConfirm> DialogAccountClearConfirmTemplate() {
  return {"DialogAccountClearConfirm", [](engine::Node& root) -> DialogAccountClearConfirm& {
            return Build<DialogAccountClearConfirm>(root, "最終確認",
                                                    "本当にアカウントを削除してよろしいですか？\n"
                                                    "連携していないデータは引き継げなくなります。",
                                                    "削除に同意します");
          }};
}

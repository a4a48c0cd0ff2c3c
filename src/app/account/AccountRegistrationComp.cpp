/*
 * Shows one message out of several that are all built up front and hidden, and reports a yes or no
 * through a callback. ShowComp has to run after the template has built the popup, since it turns
 * on the one box that fits the type. Both buttons end in Answer, which lets only the first press
 * through.
 */
#include "app/account/AccountRegistrationComp.h"

#include <utility>

#include "ui/Layout.h"
#include "ui/PopupSounds.h"
#include "ui/PopupWidgets.h"

void AccountRegistrationComp::ShowComp(registrationType type, bool unResgist,
                                       PopupOkCancelDelegate cb) {
  onOkCancel = std::move(cb);
  // The frame holds just the completion title, so it stays off when the popup asks about an
  // unlink.
  if (registration) registration->SetActive(!unResgist);
  engine::Ref<engine::Node> shown;
  switch (type) {
    case registrationType::apple:
      shown = registrationApple;
      break;
    case registrationType::line:
      // Only the LINE type has a box for the unlink question. With line and true the frame is off
      // and unRegistrationLine is on; with line and false the frame and registrationLine are on.
      shown = unResgist ? unRegistrationLine : registrationLine;
      break;
    case registrationType::mail:
      shown = registrationMail;
      break;
  }
  if (shown) shown->SetActive(true);
}

void AccountRegistrationComp::Answer(bool yes) {
  // Blocks a second press of either button, so the callback gets one answer at most.
  if (answered_) return;
  answered_ = true;
  popupsound::Button();
  // The callback may be null, as it is after a finished mail registration. It runs while the popup
  // is still open, and Close follows.
  if (onOkCancel) onOkCancel(yes);
  Close();
}

void AccountRegistrationComp::OnOK() {
  Answer(false);
}

void AccountRegistrationComp::OnUnRegist() {
  Answer(true);
}

engine::Template<AccountRegistrationComp> AccountRegistrationCompTemplate() {
  return {"AccountRegistrationComp", [](engine::Node& root) -> AccountRegistrationComp& {
            popupui::Panel(root, {560, 460});
            engine::Node& frame = ui::Box(root, "registration", {.size = {560, 460}});
            popupui::Text(frame, "txtTitle", {.pos = {0, 170}, .size = {500, 50}}, 28,
                          "アカウント連携完了");
            auto line = [&root](const char* name, const char* text) -> engine::Node& {
              engine::Node& n = ui::Box(root, name, {.pos = {0, 40}, .size = {500, 160}});
              popupui::Text(n, "Text", ui::Fill(), 24, text);
              return n;
            };
            engine::Node& mail = line("registrationMail", "メールアドレスの登録が完了しました。");
            engine::Node& lineDone = line("registrationLine", "LINE連携が完了しました。");
            engine::Node& apple = line("registrationApple", "Apple IDの連携が完了しました。");
            engine::Node& unLine = line("unRegistrationLine", "LINE連携を解除しますか？");
            auto& self = root.AddComponent<AccountRegistrationComp>();
            self.registration = &frame;
            self.registrationMail = &mail;
            self.registrationLine = &lineDone;
            self.registrationApple = &apple;
            self.unRegistrationLine = &unLine;
            // A child of the unlink box, so it appears only with that question. Its y of -210
            // counts from the box at 40, which puts it at -170, level with btnOK.
            popupui::CaptionButton(unLine, "btnUnRegist", {.pos = {-130, -210}, .size = {220, 72}},
                                   "解除する")
                .onClick.AddListener([&self] { self.OnUnRegist(); });
            // Placed on the root and not in a box, so it shows for every type and is the way to
            // decline an unlink.
            popupui::CaptionButton(root, "btnOK", {.pos = {130, -170}, .size = {220, 72}}, "OK",
                                   popupui::kButtonQuiet)
                .onClick.AddListener([&self] { self.OnOK(); });
            // Hidden until ShowComp says which.
            for (engine::Node* n : {&frame, &mail, &lineDone, &apple, &unLine})
              n->SetActive(false);
            return self;
          }};
}

/*
 * Opens home popups through one shared routine that is given a pointer to the wanted slot in the
 * manager's templates. The routine adds the popup, runs the slot's setup on it and then settles
 * the start-up dialog flag. The birthday opener does only that last step.
 */
#include "home/HomeOpeners.h"

#include "ui/MenuPopup.h"

namespace {

void Open(PopupSlot<AbstractPopup> PopupTemplates::*slot) {
  MenuPopup* manager = MenuPopup::Instance();
  if (!manager) return;
  PopupSlot<AbstractPopup>& s = manager->templates.*slot;
  // Copied before the popup is added, so a change to the slot meanwhile cannot affect this call.
  auto setup = s.setup;
  AbstractPopup* popup = manager->AddPlaced(s.tmpl, false);
  if (popup && setup) setup(*popup);
  if (!manager->isShowDispDialog) return;
  if (popup) {
    // The flag is cleared only if no other queued dialog still holds it.
    manager->MarkDispDialog(popup);
  } else if (!manager->HasDispDialog()) {
    manager->ClearDispDialog();
  }
}

}  // namespace

namespace HomeOpeners {

void ShowNotice() {
  Open(&PopupTemplates::Notice);
}

void ShowLoginBonus() {
  Open(&PopupTemplates::LoginBonus);
}

void ShowComeBackLoginBonus() {
  Open(&PopupTemplates::ComeBackLoginBonus);
}

void ShowSubscriptionLoginBonus() {
  Open(&PopupTemplates::SubscriptionLoginBonus);
}

void ShowBirthDayLoginBonus(int /*index*/) {
  // The birthday bonus has no popup of its own yet: the walk is empty.
  MenuPopup* manager = MenuPopup::Instance();
  if (manager && manager->isShowDispDialog && !manager->HasDispDialog()) manager->ClearDispDialog();
}

void ShowSpecialLoginBonus(int /*index*/) {
  Open(&PopupTemplates::SpecialLoginBonus);
}

}  // namespace HomeOpeners

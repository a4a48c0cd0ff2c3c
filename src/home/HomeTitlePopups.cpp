/*
 * Fills the title's prologue slot with the Prologue template and a setup that shows the popup.
 */
#include "home/HomeTitlePopups.h"

#include <utility>

#include "app/title/TitlePopups.h"
#include "home/introduction/Prologue.h"

void RegisterHomeTitlePopups() {
  TitlePopups::Shared().prologue.Fill(
      PrologueTemplate(), [](Prologue& popup, bool active, TitlePopups::PrologueClick onClick) {
        popup.Show(active, std::move(onClick));
      });
}

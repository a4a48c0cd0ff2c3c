/*
 * Builds the templates of the two waiting views and fills the shared popup slots of the same names
 * with them.
 */
#include "ingame/IngamePopups.h"

#include "ingame/MatchingView.h"
#include "ingame/OchimodoriView.h"
#include "ui/PopupTemplates.h"

namespace mallowfen::daifugo {

void RegisterIngamePopups() {
  PopupTemplates& shared = PopupTemplates::Shared();
  shared.MatchingView.Fill(MatchingViewTemplate());
  shared.OchimodoriView.Fill(OchimodoriViewTemplate());
}

}  // namespace mallowfen::daifugo

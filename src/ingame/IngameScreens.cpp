/*
 * Hands the shared registry one template for each of two popup kinds, the kind being given as
 * Register's template argument.
 */
#include "ingame/IngameScreens.h"

#include "ingame/MatchingView.h"
#include "ingame/OchimodoriView.h"
#include "ui/PopupKinds.h"
#include "ui/PopupRegistry.h"

namespace mallowfen::daifugo {

void RegisterIngameScreens() {
  PopupRegistry& popups = PopupRegistry::Shared();
  popups.Register<popup::MatchingView>(MatchingViewTemplate());
  popups.Register<popup::OchimodoriView>(OchimodoriViewTemplate());
}

}  // namespace mallowfen::daifugo

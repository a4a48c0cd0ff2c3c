/*
 * Registers the present box popup by pairing its template with a function that passes the opening
 * arguments on to ShowPresentBox. The start-up entry only picks the shared registry and delegates
 * the rest.
 */
#include "home/presentbox/PresentBoxScreens.h"

#include <memory>
#include <utility>

#include "home/presentbox/PresentBox.h"
#include "ui/PopupKinds.h"
#include "ui/PopupRegistry.h"

void RegisterPresentBoxScreens() {
  RegisterPresentBoxPopups(PopupRegistry::Shared());
}

void RegisterPresentBoxPopups(PopupRegistry& registry) {
  registry.Register<popup::PresentBox>(
      PresentBoxTemplate(), [](PresentBox& popup, std::shared_ptr<userPresentBoxList> list,
                               std::shared_ptr<userFriendPresentBoxList> friends, bool isChecke) {
        popup.ShowPresentBox(std::move(list), std::move(friends), isChecke);
      });
}

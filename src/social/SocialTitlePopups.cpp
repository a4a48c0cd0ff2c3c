/*
 * Fills two slots of TitlePopups::Shared() with a template and a function that calls Show on the
 * built popup, the same pairs that RegisterSocialScreens gives the registry.
 */
#include "social/SocialTitlePopups.h"

#include <string>
#include <utility>

#include "app/title/TitlePopups.h"
#include "social/oshimen/OshimenSelect.h"
#include "social/playername/PlayerNameInput.h"

void RegisterSocialTitlePopups() {
  TitlePopups& slots = TitlePopups::Shared();
  slots.playerNameInput.Fill(PlayerNameInputTemplate(),
                             [](PlayerNameInput& popup, std::string name,
                                TitlePopups::NameFinish f) { popup.Show(name, std::move(f)); });
  slots.oshimenSelect.Fill(
      OshimenSelectTemplate(),
      [](OshimenSelect& popup, TitlePopups::OshimenFinish f) { popup.Show(std::move(f)); });
}

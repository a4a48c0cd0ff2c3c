#include "social/SocialScreens.h"

#include <memory>
#include <string>
#include <utility>

#include "app/title/TitlePopups.h"
#include "social/friend/DialogFriendInvitation.h"
#include "social/friend/FriendMenu.h"
#include "social/friend/FriendRelease.h"
#include "social/oshimen/OshimenSelect.h"
#include "social/playername/PlayerNameInput.h"
#include "ui/PopupKinds.h"
#include "ui/PopupRegistry.h"

void RegisterSocialScreens() {
  PopupRegistry& popups = PopupRegistry::Shared();
  popups.Register<TitlePopups::PlayerNameInput>(
      PlayerNameInputTemplate(), [](PlayerNameInput& popup, std::string name,
                                    TitlePopups::NameFinish f) { popup.Show(name, std::move(f)); });
  popups.Register<TitlePopups::OshimenSelect>(
      OshimenSelectTemplate(),
      [](OshimenSelect& popup, TitlePopups::OshimenFinish f) { popup.Show(std::move(f)); });
  popups.Register<popup::FriendRelease>(
      FriendReleaseTemplate(), [](FriendRelease& popup, std::string name, PopupOkCancelDelegate f) {
        popup.Show(name, std::move(f));
      });
  popups.Register<popup::FriendMenu>(FriendMenuTemplate(),
                                     [](FriendMenu& popup) { popup.Initialize(); });
  popups.Register<popup::DialogFriendInvitation>(
      DialogFriendInvitationTemplate(),
      [](DialogFriendInvitation& popup, std::shared_ptr<InviteFriend> f, PopupDoneDelegate done) {
        popup.Show(std::move(f), std::move(done));
      });
}

/*
 * Connects the social popups to the shared popup registry. Each entry pairs a template, which
 * builds the popup, with a function that receives the built popup and the opener's arguments and
 * calls its entry method. The key types come from shared headers such as TitlePopups.h and
 * PopupKinds.h, so an opener can name a popup without including its component. The header's
 * message box goes to MessageInfoService instead, as a builder.
 */
#include "social/SocialScreens.h"

#include <memory>
#include <string>
#include <utility>

#include "app/title/TitlePopups.h"
#include "social/friend/DialogFriendInvitation.h"
#include "social/friend/FriendMenu.h"
#include "social/friend/FriendRelease.h"
#include "social/icon/IconSelect.h"
#include "social/intimacy/IntimacyIncentive.h"
#include "social/message/Message.h"
#include "social/message/MessageAll.h"
#include "social/message/MessageConfirm.h"
#include "social/message/MessageExample.h"
#include "social/message/MessageInfo.h"
#include "social/message/MessagePopups.h"
#include "social/oshimen/OshimenSelect.h"
#include "social/playername/PlayerNameInput.h"
#include "social/profile/Profile.h"
#include "social/ranking/Ranking.h"
#include "social/record/Record.h"
#include "social/record/RecordHistory.h"
#include "social/syougou/GetSyougou.h"
#include "social/syougou/SyougouSelect.h"
#include "ui/PopupKinds.h"
#include "ui/PopupRegistry.h"
#include "ui/header/MessageInfoService.h"

void RegisterSocialScreens() {
  PopupRegistry& popups = PopupRegistry::Shared();
  // The template argument is the key and the function's first parameter is the component that gets
  // built; here two different types share the name PlayerNameInput. The callback is moved on, as
  // this function has no further use for it.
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
  // This popup takes no arguments, so its function only starts it through Initialize.
  popups.Register<popup::FriendMenu>(FriendMenuTemplate(),
                                     [](FriendMenu& popup) { popup.Initialize(); });
  // The invitation is held by shared_ptr and moved into the popup, which then shares ownership of
  // it for as long as it needs the inviter's data.
  popups.Register<popup::DialogFriendInvitation>(
      DialogFriendInvitationTemplate(),
      [](DialogFriendInvitation& popup, std::shared_ptr<InviteFriend> f, PopupDoneDelegate done) {
        popup.Show(std::move(f), std::move(done));
      });
  popups.Register<popup::Ranking>(RankingTemplate(), [](Ranking& popup) { popup.Show(); });
  popups.Register<popup::Message>(MessageTemplate(), [](Message& popup) { popup.Show(); });
  popups.Register<MessagePopups::MessageConfirm>(
      MessageConfirmTemplate(),
      [](MessageConfirm& popup, std::string text, PopupOkCancelDelegate answer) {
        popup.Show(text, std::move(answer));
      });
  // The entry method differs between popups: this one starts with LoadScriptable, so a change to
  // such a method's name or parameters has to be followed here.
  popups.Register<MessagePopups::MessageExample>(
      MessageExampleTemplate(), [](MessageExample& popup) { popup.LoadScriptable(); });
  popups.Register<MessagePopups::MessageAll>(
      MessageAllTemplate(), [](MessageAll& popup, std::string text, PopupOkDelegate ok) {
        popup.ShowAllMessage(text, std::move(ok));
      });
  // Play records, match history and intimacy rewards.
  popups.Register<popup::Record>(RecordTemplate(), [](Record& popup) { popup.Show(); });
  popups.Register<popup::RecordHistory>(
      RecordHistoryTemplate(),
      [](RecordHistory& popup, PopupDoneDelegate onFinish) { popup.Show(std::move(onFinish)); });
  // The shared data is moved in, while the member id is a plain number and is copied.
  popups.Register<popup::IntimacyIncentive>(
      IntimacyIncentiveTemplate(),
      [](IntimacyIncentive& popup, std::shared_ptr<Intimacy> intimacy, int memberId) {
        popup.ShowIntimacyIncentive(std::move(intimacy), memberId);
      });
  // The profile and the screens it opens.
  popups.Register<popup::Profile>(ProfileTemplate(), [](Profile& popup) { popup.SetData(); });
  popups.Register<popup::IconSelect>(IconSelectTemplate(),
                                     [](IconSelect& popup) { popup.Initialize(); });
  popups.Register<popup::SyougouSelect>(SyougouSelectTemplate(),
                                        [](SyougouSelect& popup) { popup.Initialize(); });
  popups.Register<popup::GetSyougou>(
      GetSyougouTemplate(),
      [](GetSyougou& popup, PopupOkDelegate ok) { popup.Show(std::move(ok)); });
  // The header's idol-message box.
  MessageInfoService::RegisterBuilder([](engine::Node& slot) -> MessageInfoService* {
    // Instantiate builds the box under the given slot and returns a reference to its component.
    // Its address is returned as a MessageInfoService pointer, so that component has to derive
    // from MessageInfoService.
    return &engine::Instantiate(MessageInfoTemplate(), slot);
  });
}

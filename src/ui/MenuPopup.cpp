#include "ui/MenuPopup.h"

#include <algorithm>
#include <utility>

#include "api/Client.h"
#include "api/Protocol.h"
#include "api/protocol/registerReview.h"
#include "data/ConstLanguage.h"
#include "data/GameData.h"
#include "data/master/MasterData.h"
#include "data/master/MstUrl.h"
#include "data/model/userData.h"
#include "foundation/Utility.h"
#include "services/review/ReviewManager.h"
#include "ui/DialogBan.h"
#include "ui/DialogDownLoadComf.h"
#include "ui/DialogMaintenance.h"
#include "ui/DialogNetError.h"
#include "ui/DialogOK.h"
#include "ui/DialogOKCancel.h"
#include "ui/DialogReview.h"
#include "ui/Indicator.h"
#include "ui/IndicatorReply.h"
#include "ui/MatchPopups.h"

MenuPopup::MenuPopup() : templates(PopupTemplates::Shared()) {}

void MenuPopup::Update() {
  if (dark) dark->SetActive(!goStack.empty());
}

void MenuPopup::ActivateTop(bool b) {
  if (goStack.empty()) return;
  if (AbstractPopup* top = goStack.back().get()) top->OnActivate(b);
}

void MenuPopup::Close(AbstractPopup* child) {
  if (!child) return;
  child->node().Destroy();
  auto it = std::find_if(goStack.begin(), goStack.end(),
                         [child](const engine::Ref<AbstractPopup>& p) { return p.get() == child; });
  if (it == goStack.end()) return;
  goStack.erase(it);
  ActivateTop(true);
}

void MenuPopup::CloseAll() {
  std::vector<engine::Ref<AbstractPopup>> stack = std::move(goStack);
  goStack.clear();
  for (const engine::Ref<AbstractPopup>& p : stack) {
    AbstractPopup* popup = p.get();
    if (!popup) continue;
    // No callback will run for it, so the start-up dialog queue would wait
    // for ever.
    if (dispDialog_ && dispDialog_.get() == popup) ClearDispDialog();
    popup->node().Destroy();
  }
}

void MenuPopup::Show() {
  node().SetActive(true);
}

void MenuPopup::Hide() {
  node().SetActive(false);
}

// --- Openers

namespace {

// Opens the popup of `slot` on the loaded manager (stacked, or under the top
// layer when `topmost`) and hands the arguments to its setup. nullptr, with
// nothing called, when there is no manager or nothing could be made.
template <class T, class... Args, class... CallArgs>
T* Open(PopupSlot<T, Args...> PopupTemplates::*slot, bool topmost, CallArgs&&... args) {
  MenuPopup* manager = MenuPopup::Instance();
  if (!manager) return nullptr;
  PopupSlot<T, Args...>& s = manager->templates.*slot;
  auto setup = s.setup;
  T* popup = manager->AddPlaced(s.tmpl, topmost);
  if (popup && setup) setup(*popup, std::forward<CallArgs>(args)...);
  return popup;
}

// Under the start-up dialog flag: a popup opened while the flag is set is
// marked; one that could not be made clears the flag, as its callback never
// will (unless another marked dialog is still open).
void AfterDispDialogOpen(MenuPopup* manager, AbstractPopup* popup) {
  if (!manager || !manager->isShowDispDialog) return;
  if (popup) {
    manager->MarkDispDialog(popup);
  } else if (!manager->HasDispDialog()) {
    manager->ClearDispDialog();
  }
}

// A callback that clears the flag of the manager that opened the popup.
PopupOkDelegate ClearFlagOf(MenuPopup* manager) {
  engine::Ref<MenuPopup> ref(manager);
  return [ref] {
    if (MenuPopup* m = ref.get()) m->ClearDispDialog();
  };
}

// The master entry, else (also before any master data) the built-in
// setting of the kind.
std::string UrlOf(int type) {
  MasterData* master = MasterData::Instance();
  if (!master || !master->mstUrlList) return MstUrlList().GetUrl(type);
  return master->mstUrlList->GetUrl(type);
}

}  // namespace

void MenuPopup::ShowDialogOK(const std::string& title, const std::string& text, OnOkDelegate onOK,
                             bool topmost) {
  if (::DialogOK* d = Open(&PopupTemplates::DialogOK, topmost))
    d->Show(title, text, std::move(onOK));
}

void MenuPopup::ShowDialogOKCancel(const std::string& title, const std::string& text,
                                   OnOkCancelDelegate onOkCancel, bool topmost) {
  if (::DialogOKCancel* d = Open(&PopupTemplates::DialogOKCancel, topmost))
    d->Show(title, text, std::move(onOkCancel));
}

void MenuPopup::ShowAPIErrorDialog(ClientBase::RESULTTYPE result, ClientBase::ProtocolPtr protocol,
                                   OnFinishDelegate onFinish, bool topmost) {
  // Maintenance has its own dialog, always on the stack; it never reports
  // back to the caller.
  if (protocol && protocol->resultCode == 5) {
    ShowMaintenanceDialog();
    return;
  }
  if (::DialogNetError* d = ShowAPIErrorDialog(topmost))
    d->ShowgNetError(result, std::move(protocol), std::move(onFinish));
}

DialogNetError* MenuPopup::ShowAPIErrorDialog(bool topmost) {
  return Open(&PopupTemplates::DialogNetError, topmost);
}

void MenuPopup::ShowMaintenanceDialog() {
  if (::DialogMaintenance* d = AddMaintenanceDialog()) d->Show(nullptr);
}

DialogMaintenance* MenuPopup::AddMaintenanceDialog() {
  return Open(&PopupTemplates::DialogMaintenance, false);
}

void MenuPopup::ShowBanErrorDialog(const std::string& msg) {
  if (::DialogBan* d = Open(&PopupTemplates::DialogBan, false)) d->Show(msg);
}

void MenuPopup::ShowDialogDownLoadComf(long long size, OnOkCancelDelegate onOkCancel) {
  if (::DialogDownLoadComf* d = Open(&PopupTemplates::DialogDownLoadComf, false))
    d->Show(size, std::move(onOkCancel));
}

void MenuPopup::ShowReflectDialog() {
  MenuPopup* manager = Instance();
  if (!manager) return;
  ::DialogOK* d = Open(&PopupTemplates::DialogOK, false);
  AfterDispDialogOpen(manager, d);
  if (d) d->Show("", ConstLanguage::menuPopupReflect, ClearFlagOf(manager));
}

void MenuPopup::ShowReviwe() {
  MenuPopup* manager = Instance();
  if (!manager) return;
  ::DialogReview* d = Open(&PopupTemplates::DialogReview, false);
  AfterDispDialogOpen(manager, d);
  if (d) d->Show([](bool ok) { SendRegisterReview(ok); });
}

void MenuPopup::SendRegisterReview(bool b) {
  PopupOkDelegate clearFlag = ClearFlagOf(Instance());
  Client* client = Client::Instance();
  // Without a request there is no reply to clear the flag: clear it now, or
  // the start-up dialog queue shows nothing more in this scene.
  if (!client) {
    clearFlag();
    return;
  }
  bool queued =
      client->RegisterReview(b, IndicatorReply(Instance(), &MenuPopup::OnRegisterReview, b));
  if (queued) {
    Indicator::Show(1.0f);
  } else {
    clearFlag();
  }
}

void MenuPopup::OnRegisterReview(ClientBase::RESULTTYPE result,
                                 std::shared_ptr<mallowfen::protocol::registerReview> message,
                                 bool b) {
  ClearDispDialog();
  if (result != ClientBase::SUCCESS) {
    ShowAPIErrorDialog(result, std::move(message), nullptr, false);
    return;
  }
  if (b) {
    if (ReviewManager* review = ReviewManager::Instance()) review->RequestReview();
  }
}

void MenuPopup::ShowMenu() {
  Open(&PopupTemplates::MenuMenu, false);
}

void MenuPopup::ShowOption() {
  Open(&PopupTemplates::MenuOption, false);
}

void MenuPopup::ShowHelp() {
  std::string url = UrlOf(MstUrl::HELP);
  if (!url.empty()) mallowfen::Utility::OpenWeb(url);
}

void MenuPopup::ShowSupport() {
  Open(&PopupTemplates::Support, false);
}

void MenuPopup::ShowRiyoukiyaku(bool consent, OnYesNoDelegate onYesNoDelegate) {
  Open(&PopupTemplates::Riyoukiyaku, false, UrlOf(MstUrl::TERMS_RIYOUKIYAKU), consent,
       std::move(onYesNoDelegate));
}

void MenuPopup::ShowPrivacyPolicy(bool consent, OnYesNoDelegate onYesNoDelegate) {
  Open(&PopupTemplates::PrivacyPolicy, false, UrlOf(MstUrl::TERMS_PRIVACYPOLICY), consent,
       std::move(onYesNoDelegate));
}

void MenuPopup::ShowAccountTransferEntrance(AccountTransferFinish onFinish) {
  Open(&PopupTemplates::AccountTransferEntrance, false, std::move(onFinish));
}

void MenuPopup::ShowAccountTransfer(AccountTransferFinish onFinish) {
  Open(&PopupTemplates::AccountTransfer, false, std::move(onFinish));
}

void MenuPopup::ShowAccountTransferComp(AccountTransferType type) {
  Open(&PopupTemplates::AccountTransferComp, false, type);
}

void MenuPopup::ShowAccountRegistration() {
  Open(&PopupTemplates::AccountRegistration, false);
}

void MenuPopup::ShowAccountRegistrationEntrance() {
  Open(&PopupTemplates::AccountRegistrationEntrance, false);
}

void MenuPopup::ShowAccountRegistrationComp(AccountRegistrationType type, bool unResgist,
                                            OnOkCancelDelegate onOkCancel) {
  Open(&PopupTemplates::AccountRegistrationComp, false, type, unResgist, std::move(onOkCancel));
}

void MenuPopup::ShowAccountChangeName() {
  Open(&PopupTemplates::AccountChangeName, false);
}

void MenuPopup::ShowDialogAccountClear(OnOkCancelDelegate onOkCancel) {
  Open(&PopupTemplates::DialogAccountClear, false, std::move(onOkCancel));
}

void MenuPopup::ShowDialogAccountClearConfirm(OnOkCancelDelegate onOkCancel) {
  Open(&PopupTemplates::DialogAccountClearConfirm, false, std::move(onOkCancel));
}

void MenuPopup::ShowDialogAccountClearComp(OnOkDelegate onOk) {
  Open(&PopupTemplates::DialogAccountClearComp, false, std::move(onOk));
}

AbstractPopup* MenuPopup::ShowCardEvolution(int befCardId, int aftCradId,
                                            PopupDoneDelegate onFinish) {
  MenuPopup* manager = MenuPopup::Instance();
  if (!manager) return nullptr;
  PopupSlot<AbstractPopup, int, int, PopupDoneDelegate>& slot = manager->templates.CardEvolution;
  // Without its setup the popup could never be shown nor report back.
  if (!slot.filled() || !slot.setup) return nullptr;
  auto setup = slot.setup;
  AbstractPopup* popup = manager->AddUnstacked(slot.tmpl);
  if (!popup) return nullptr;
  engine::Ref<engine::Node> root(popup->node());
  setup(*popup, befCardId, aftCradId, [root, onFinish = std::move(onFinish)] {
    if (onFinish) onFinish();
    if (engine::Node* n = root.get()) n->Destroy();
  });
  return popup;
}

MatchingViewBase* MenuPopup::ShowMatching() {
  MenuPopup* manager = MenuPopup::Instance();
  if (!manager) return nullptr;
  return manager->AddUnstacked(manager->templates.MatchingView.tmpl);
}

OchimodoriViewBase* MenuPopup::ShowOchimodori() {
  return Open(&PopupTemplates::OchimodoriView, false);
}

void MenuPopup::ShowSyutampSelect() {
  Open(&PopupTemplates::SyutampSelect, false);
}

void MenuPopup::ShowCyalumeSelect() {
  Open(&PopupTemplates::CyalumeSelect, false);
}

void MenuPopup::ShowGachaDiaInfo() {
  Open(&PopupTemplates::GachaDiaInfo, false);
}

void MenuPopup::ShowProfile() {
  Open(&PopupTemplates::Profile, false);
}

void MenuPopup::ShowRanking() {
  Open(&PopupTemplates::Ranking, false);
}

void MenuPopup::ShowSyougouSelect() {
  Open(&PopupTemplates::SyougouSelect, false);
}

void MenuPopup::ShowIconSelect() {
  Open(&PopupTemplates::IconSelect, false);
}

void MenuPopup::ShowRecord() {
  Open(&PopupTemplates::Record, false);
}

void MenuPopup::ShowRecordHistory(PopupDoneDelegate onFinish) {
  Open(&PopupTemplates::RecordHistory, false, std::move(onFinish));
}

void MenuPopup::ShowGetSyougou() {
  MenuPopup* manager = Instance();
  if (!manager) return;
  AbstractPopup* p = Open(&PopupTemplates::GetSyougou, false, ClearFlagOf(manager));
  AfterDispDialogOpen(manager, p);
}

void MenuPopup::ShowMessage() {
  Open(&PopupTemplates::Message, false);
}

void MenuPopup::ShowFriendMenu() {
  Open(&PopupTemplates::FriendMenu, false);
}

void MenuPopup::ShowDialogFriendInvitation(std::shared_ptr<InviteFriend> friendInfo) {
  MenuPopup* manager = Instance();
  if (!manager) return;
  PopupOkDelegate clearFlag = ClearFlagOf(manager);
  AbstractPopup* p =
      Open(&PopupTemplates::DialogFriendInvitation, false, std::move(friendInfo), [clearFlag] {
        if (auto& user = GameData::Instance()._userData) user->inviteFriend = nullptr;
        clearFlag();
      });
  AfterDispDialogOpen(manager, p);
}

void MenuPopup::ShowIntimacyIncentive(std::shared_ptr<Intimacy> intimacy, int memberId) {
  Open(&PopupTemplates::IntimacyIncentive, false, std::move(intimacy), memberId);
}

void MenuPopup::ShowFriendRelease(const std::string& playerName, OnOkCancelDelegate onOkCancel) {
  Open(&PopupTemplates::FriendRelease, false, playerName, std::move(onOkCancel));
}

AbstractPopup* MenuPopup::ShowDebugSelectorPopup() {
  return nullptr;
}

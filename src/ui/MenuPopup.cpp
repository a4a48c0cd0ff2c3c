/*
 * Keeps the stack of open popups for the loaded scene and opens popups by kind. A typical opener
 * hands a kind, a place and its arguments to Open, which finds the kind's template on the manager,
 * makes the popup and runs its setup; common dialogs get their content from a Show call
 * afterwards. Popups on the stack leave through Close, which brings the next one back, or through
 * CloseAll, which runs no callback. A second thread of state is the start-up dialog flag: an
 * opener called under it marks its popup, and the popup's callback, a failed opening or CloseAll
 * lowers the flag so that the queue can go on.
 */
#include "ui/MenuPopup.h"

#include <algorithm>
#include <utility>

#include "api/Client.h"
#include "api/protocol/Protocol.h"
#include "api/protocol/registerReview.h"
#include "data/ConstLanguage.h"
#include "data/GameData.h"
#include "data/master/MasterData.h"
#include "data/master/MstUrl.h"
#include "data/model/userData.h"
#include "data/model/userInfo.h"
#include "data/model/userLoginBonus.h"
#include "engine/scene/Routine.h"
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

// The registry is copied here, so a kind registered in the shared registry after this point is
// unknown to this manager and Open logs it as not registered.
MenuPopup::MenuPopup() : templates(PopupRegistry::Shared()) {}

void MenuPopup::Update() {
  // The overlay follows the size of the stack alone. Top-layer and unstacked popups do not raise
  // it, and the code that stacks or closes a popup need not touch it.
  if (dark) dark->SetActive(!goStack.empty());
}

void MenuPopup::ActivateTop(bool b) {
  if (goStack.empty()) return;
  // A ref can outlive its popup, so the top entry may resolve to null; nothing is activated then,
  // and the search does not go on to the entry below.
  if (AbstractPopup* top = goStack.back().get()) top->OnActivate(b);
}

void MenuPopup::Close(AbstractPopup* child) {
  if (!child) return;
  child->node().Destroy();
  // A popup that was never stacked (top layer or unstacked) is not found here: it is destroyed,
  // but the stack and the visibility of its top stay as they are. Child is not null at this point,
  // so an entry whose popup is gone cannot match by accident.
  auto it = std::find_if(goStack.begin(), goStack.end(),
                         [child](const engine::Ref<AbstractPopup>& p) { return p.get() == child; });
  if (it == goStack.end()) return;
  goStack.erase(it);
  // With A below B, closing B leaves A as the last entry and A gets OnActivate(true). When the
  // closed popup was the only one, the stack is empty and ActivateTop returns at once.
  ActivateTop(true);
}

void MenuPopup::CloseAll() {
  // The entries move to a local vector first, so the member is already empty while the popups are
  // destroyed and the loop does not depend on goStack staying unchanged.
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
  // A chain between two sheets ends here too.
  if (chainHeld_) ClearDispDialog();
}

void MenuPopup::Show() {
  node().SetActive(true);
}

// Only the manager's node is switched: the stack, the marks and the start-up flag keep their
// values, so Show continues from the same state. CloseAll is the call that discards popups.
void MenuPopup::Hide() {
  node().SetActive(false);
}

// --- Openers

namespace {

// Under the start-up dialog flag: a popup opened while the flag is set is
// marked; one that could not be made clears the flag, as its callback never
// will (unless another marked dialog is still open).
void AfterDispDialogOpen(MenuPopup* manager, AbstractPopup* popup) {
  // Outside the start-up queue nothing is marked, so an ordinary opening leaves the dialog state
  // alone.
  if (!manager || !manager->isShowDispDialog) return;
  if (popup) {
    manager->MarkDispDialog(popup);
  } else if (!manager->HasDispDialog()) {
    manager->ClearDispDialog();
  }
}

// Opens a start-up dialog of kind K, stacked, and marks it under the flag.
template <class K, class... A>
AbstractPopup* OpenDispDialog(A&&... args) {
  MenuPopup* manager = MenuPopup::Instance();
  if (!manager) return nullptr;
  AbstractPopup* popup = MenuPopup::Open<K>(PopupPlace::stacked, std::forward<A>(args)...);
  // The mark comes after Open, hence after the kind's setup has run. If the setup has already
  // called a callback that cleared the flag, the helper finds it down and marks nothing.
  AfterDispDialogOpen(manager, popup);
  return popup;
}

// A callback that clears the flag of the manager that opened the popup.
PopupOkDelegate ClearFlagOf(MenuPopup* manager) {
  // The callback holds a ref, not a pointer, because the popup may report back after the manager
  // is gone; it then does nothing. The same holds for a callback made from a null manager.
  engine::Ref<MenuPopup> ref(manager);
  return [ref] {
    if (MenuPopup* m = ref.get()) m->ClearDispDialog();
  };
}

// A dialog opener's `topmost`: under the top layer, else on the stack.
PopupPlace Place(bool topmost) {
  return topmost ? PopupPlace::topLayer : PopupPlace::stacked;
}

// The master entry, else (also before any master data) the built-in
// setting of the kind.
std::string UrlOf(int type) {
  MasterData* master = MasterData::Instance();
  if (!master || !master->mstUrlList) return MstUrlList().GetUrl(type);
  return master->mstUrlList->GetUrl(type);
}

}  // namespace

// If no dialog can be made, onOK is dropped without being called, so a caller must not rely on it
// to continue. The other openers that take a callback and return nothing behave alike.
void MenuPopup::ShowDialogOK(const std::string& title, const std::string& text, OnOkDelegate onOK,
                             bool topmost, bool plainText) {
  if (::DialogOK* d = Open<popup::DialogOK>(Place(topmost)))
    d->Show(title, text, std::move(onOK), plainText);
}

void MenuPopup::ShowDialogOKCancel(const std::string& title, const std::string& text,
                                   OnOkCancelDelegate onOkCancel, bool topmost) {
  if (::DialogOKCancel* d = Open<popup::DialogOKCancel>(Place(topmost)))
    d->Show(title, text, std::move(onOkCancel));
}

// A null protocol skips the maintenance test and goes to the network error dialog with its result.
// For result code 5 both onFinish and topmost are ignored.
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

// Returns the dialog before it has any content; the caller has to call ShowgNetError on it, as the
// overload above does. Null means that nothing opened.
DialogNetError* MenuPopup::ShowAPIErrorDialog(bool topmost) {
  return Open<popup::DialogNetError>(Place(topmost));
}

void MenuPopup::ShowMaintenanceDialog() {
  if (::DialogMaintenance* d = AddMaintenanceDialog()) d->Show(nullptr);
}

// The dialog comes back without Show having been called, which leaves the callback to the caller;
// ShowMaintenanceDialog passes none.
DialogMaintenance* MenuPopup::AddMaintenanceDialog() {
  return Open<popup::DialogMaintenance>(PopupPlace::stacked);
}

void MenuPopup::ShowBanErrorDialog(const std::string& msg) {
  if (::DialogBan* d = Open<popup::DialogBan>(PopupPlace::stacked)) d->Show(msg);
}

void MenuPopup::ShowDialogDownLoadComf(long long size, OnOkCancelDelegate onOkCancel) {
  if (::DialogDownLoadComf* d = Open<popup::DialogDownLoadComf>(PopupPlace::stacked))
    d->Show(size, std::move(onOkCancel));
}

void MenuPopup::ShowReflectDialog() {
  MenuPopup* manager = Instance();
  if (!manager) return;
  ::DialogOK* d = Open<popup::DialogOK>(PopupPlace::stacked);
  // This runs for a null dialog too: that is the path on which the flag is lowered when the dialog
  // could not be made.
  AfterDispDialogOpen(manager, d);
  if (d) d->Show("", ConstLanguage::menuPopupReflect, ClearFlagOf(manager));
}

void MenuPopup::ShowReviwe() {
  MenuPopup* manager = Instance();
  if (!manager) return;
  ::DialogReview* d = Open<popup::DialogReview>(PopupPlace::stacked);
  AfterDispDialogOpen(manager, d);
  // The dialog gets no flag-clearing callback. Its answer goes to SendRegisterReview, which lowers
  // the flag at once when no request is queued and otherwise leaves that to the reply.
  if (d) d->Show([](bool ok) { SendRegisterReview(ok); });
}

void MenuPopup::SendRegisterReview(bool b) {
  // Taken before the client is looked up, so that both failure paths below can lower the flag of
  // the manager loaded now.
  PopupOkDelegate clearFlag = ClearFlagOf(Instance());
  Client* client = Client::Instance();
  // Without a request there is no reply to clear the flag: clear it now, or
  // the start-up dialog queue shows nothing more in this scene.
  if (!client) {
    clearFlag();
    return;
  }
  // The reply is bound to this manager and carries the player's answer b along, since
  // OnRegisterReview needs it to decide whether to ask for the platform review.
  bool queued =
      client->RegisterReview(b, IndicatorReply(Instance(), &MenuPopup::OnRegisterReview, b));
  if (queued) {
    // The indicator is raised only for a queued request; without one no reply is coming and the
    // flag is lowered instead.
    Indicator::Show(1.0f);
  } else {
    clearFlag();
  }
}

void MenuPopup::OnRegisterReview(ClientBase::RESULTTYPE result,
                                 std::shared_ptr<mallowfen::protocol::registerReview> message,
                                 bool b) {
  // The flag goes first, before the result is looked at, so success, failure and a "no" all
  // release the queue.
  ClearDispDialog();
  if (result != ClientBase::SUCCESS) {
    ShowAPIErrorDialog(result, std::move(message), nullptr, false);
    return;
  }
  // A "no" is sent to the server as well, but ends here: only a "yes" that the server accepted
  // leads to the review request.
  if (b) {
    if (ReviewManager* review = ReviewManager::Instance()) review->RequestReview();
  }
}

void MenuPopup::ShowMenu() {
  Open<popup::MenuMenu>(PopupPlace::stacked);
}

void MenuPopup::ShowOption() {
  Open<popup::MenuOption>(PopupPlace::stacked);
}

// Opens the web page directly and makes no popup, so it works without a loaded manager. An empty
// address opens nothing.
void MenuPopup::ShowHelp() {
  std::string url = UrlOf(MstUrl::HELP);
  if (!url.empty()) mallowfen::Utility::OpenWeb(url);
}

void MenuPopup::ShowSupport() {
  Open<popup::Support>(PopupPlace::stacked);
}

// The address is looked up at the moment of opening, so master data loaded since the last opening
// is taken into account. The setup receives it ahead of consent and the callback, and the argument
// order has to match the kind.
void MenuPopup::ShowRiyoukiyaku(bool consent, OnYesNoDelegate onYesNoDelegate) {
  Open<popup::Riyoukiyaku>(PopupPlace::stacked, UrlOf(MstUrl::TERMS_RIYOUKIYAKU), consent,
                           std::move(onYesNoDelegate));
}

void MenuPopup::ShowPrivacyPolicy(bool consent, OnYesNoDelegate onYesNoDelegate) {
  Open<popup::PrivacyPolicy>(PopupPlace::stacked, UrlOf(MstUrl::TERMS_PRIVACYPOLICY), consent,
                             std::move(onYesNoDelegate));
}

void MenuPopup::ShowAccountTransferEntrance(AccountTransferFinish onFinish) {
  Open<popup::AccountTransferEntrance>(PopupPlace::stacked, std::move(onFinish));
}

void MenuPopup::ShowAccountTransfer(AccountTransferFinish onFinish) {
  Open<popup::AccountTransfer>(PopupPlace::stacked, std::move(onFinish));
}

void MenuPopup::ShowAccountTransferComp(AccountTransferType type) {
  Open<popup::AccountTransferComp>(PopupPlace::stacked, type);
}

void MenuPopup::ShowAccountRegistration() {
  Open<popup::AccountRegistration>(PopupPlace::stacked);
}

void MenuPopup::ShowAccountRegistrationEntrance() {
  Open<popup::AccountRegistrationEntrance>(PopupPlace::stacked);
}

void MenuPopup::ShowAccountRegistrationComp(AccountRegistrationType type, bool unResgist,
                                            OnOkCancelDelegate onOkCancel) {
  Open<popup::AccountRegistrationComp>(PopupPlace::stacked, type, unResgist, std::move(onOkCancel));
}

void MenuPopup::ShowAccountChangeName() {
  Open<popup::AccountChangeName>(PopupPlace::stacked);
}

void MenuPopup::ShowDialogAccountClear(OnOkCancelDelegate onOkCancel) {
  Open<popup::DialogAccountClear>(PopupPlace::stacked, std::move(onOkCancel));
}

void MenuPopup::ShowDialogAccountClearConfirm(OnOkCancelDelegate onOkCancel) {
  Open<popup::DialogAccountClearConfirm>(PopupPlace::stacked, std::move(onOkCancel));
}

void MenuPopup::ShowDialogAccountClearComp(OnOkDelegate onOk) {
  Open<popup::DialogAccountClearComp>(PopupPlace::stacked, std::move(onOk));
}

// Does not use Open, for two reasons: the setup must be known to exist before anything is made,
// and the finish callback needs the popup's node, which Open would hand back only after the setup
// had run.
AbstractPopup* MenuPopup::ShowCardEvolution(int befCardId, int aftCradId,
                                            PopupDoneDelegate onFinish) {
  MenuPopup* manager = MenuPopup::Instance();
  if (!manager) return nullptr;
  const PopupEntry<popup::CardEvolution>* entry = manager->EntryOf<popup::CardEvolution>();
  if (!entry) return nullptr;
  // Without its setup the popup could never be shown nor report back.
  if (!entry->setup) {
    Debug::LogError(
        "MenuPopup: popup CardEvolution is registered without its setup: nothing opened");
    return nullptr;
  }
  // Copied before the popup is made, as in OpenEntry, so the setup stays whole if the registry
  // entry changes meanwhile.
  auto setup = entry->setup;
  // Unstacked: the current top stays visible, the overlay does not react and CloseAll does not
  // reach this popup. Its end is the finish callback below.
  AbstractPopup* popup = manager->AddPlaced(entry->tmpl, PopupPlace::unstacked, "CardEvolution");
  if (!popup) return nullptr;
  // A ref, because the popup may be destroyed by other means before it finishes, or by onFinish
  // itself; the callback then finds null and skips the second Destroy.
  engine::Ref<engine::Node> root(popup->node());
  setup(*popup, befCardId, aftCradId, [root, onFinish = std::move(onFinish)] {
    // The caller's callback runs while the popup still stands, and the popup is destroyed
    // afterwards.
    if (onFinish) onFinish();
    if (engine::Node* n = root.get()) n->Destroy();
  });
  return popup;
}

MatchingViewBase* MenuPopup::ShowMatching() {
  return Open<popup::MatchingView>(PopupPlace::unstacked);
}

OchimodoriViewBase* MenuPopup::ShowOchimodori() {
  return Open<popup::OchimodoriView>(PopupPlace::stacked);
}

void MenuPopup::ShowSyutampSelect() {
  Open<popup::SyutampSelect>(PopupPlace::stacked);
}

void MenuPopup::ShowCyalumeSelect() {
  Open<popup::CyalumeSelect>(PopupPlace::stacked);
}

void MenuPopup::ShowGachaDiaInfo() {
  Open<popup::GachaDiaInfo>(PopupPlace::stacked);
}

void MenuPopup::ShowProfile() {
  Open<popup::Profile>(PopupPlace::stacked);
}

void MenuPopup::ShowRanking() {
  Open<popup::Ranking>(PopupPlace::stacked);
}

void MenuPopup::ShowSyougouSelect() {
  Open<popup::SyougouSelect>(PopupPlace::stacked);
}

void MenuPopup::ShowIconSelect() {
  Open<popup::IconSelect>(PopupPlace::stacked);
}

void MenuPopup::ShowRecord() {
  Open<popup::Record>(PopupPlace::stacked);
}

void MenuPopup::ShowRecordHistory(PopupDoneDelegate onFinish) {
  Open<popup::RecordHistory>(PopupPlace::stacked, std::move(onFinish));
}

void MenuPopup::ShowGetSyougou() {
  // The callback is attached whether or not the flag is up; with the flag down it merely clears
  // state that is already clear. The notice and login-bonus openers pass an empty callback in that
  // case.
  OpenDispDialog<popup::GetSyougou>(ClearFlagOf(Instance()));
}

void MenuPopup::ShowMessage() {
  Open<popup::Message>(PopupPlace::stacked);
}

void MenuPopup::ShowFriendMenu() {
  Open<popup::FriendMenu>(PopupPlace::stacked);
}

void MenuPopup::ShowDialogFriendInvitation(std::shared_ptr<InviteFriend> friendInfo) {
  MenuPopup* manager = Instance();
  if (!manager) return;
  PopupOkDelegate clearFlag = ClearFlagOf(manager);
  OpenDispDialog<popup::DialogFriendInvitation>(std::move(friendInfo), [clearFlag] {
    // The invitation leaves the user data before the flag is lowered, so code that waits for the
    // flag no longer finds it pending. It stays pending when the popup could not be made or when
    // CloseAll removed it, as this callback does not run then.
    if (auto& user = GameData::Instance()._userData) user->inviteFriend = nullptr;
    clearFlag();
  });
}

void MenuPopup::ShowIntimacyIncentive(std::shared_ptr<Intimacy> intimacy, int memberId) {
  Open<popup::IntimacyIncentive>(PopupPlace::stacked, std::move(intimacy), memberId);
}

void MenuPopup::ShowFriendRelease(const std::string& playerName, OnOkCancelDelegate onOkCancel) {
  Open<popup::FriendRelease>(PopupPlace::stacked, playerName, std::move(onOkCancel));
}

AbstractPopup* MenuPopup::ShowDebugSelectorPopup() {
  return Open<popup::DebugSelectorPopup>(PopupPlace::stacked);
}

// The list's close releases the start-up dialog queue when the queue opened
// it; opened from a button it releases nothing.
void MenuPopup::ShowNotice() {
  MenuPopup* manager = Instance();
  if (!manager) return;
  // The flag is read now, not at the close: a list opened from a button keeps an empty callback
  // even if the queue raises the flag while the list is open.
  PopupOkDelegate onOK = manager->isShowDispDialog ? ClearFlagOf(manager) : nullptr;
  OpenDispDialog<popup::Notice>(std::move(onOK));
}

// The sheets' close releases the start-up dialog queue when the queue opened
// them.
void MenuPopup::ShowLoginBonus() {
  MenuPopup* manager = Instance();
  if (!manager) return;
  OpenDispDialog<popup::LoginBonus>(manager->isShowDispDialog ? ClearFlagOf(manager) : nullptr);
}

void MenuPopup::ShowComeBackLoginBonus() {
  MenuPopup* manager = Instance();
  if (!manager) return;
  OpenDispDialog<popup::ComeBackLoginBonus>(manager->isShowDispDialog ? ClearFlagOf(manager)
                                                                      : nullptr);
}

void MenuPopup::ShowSubscriptionLoginBonus() {
  MenuPopup* manager = Instance();
  if (!manager) return;
  OpenDispDialog<popup::SubscriptionLoginBonus>(manager->isShowDispDialog ? ClearFlagOf(manager)
                                                                          : nullptr);
}

namespace {

// The sheets of a chain, entry by entry: the list as it stands when each
// sheet opens.
template <class List>
std::shared_ptr<List> ChainList(std::shared_ptr<List> userInfo::*list) {
  const auto& info = GameData::Instance()._userInfo;
  // Returns shared ownership, so the caller's list stays alive even if the user info is replaced
  // while the caller works on it. Without user info the result is null, which callers treat like
  // an empty list.
  return info ? (*info).*list : nullptr;
}

// The parameters are taken by value because the coroutine outlives the call that starts it. The
// manager is held by ref for the same reason: it may be gone when the next frame comes.
engine::Routine OpenChainEntry(engine::Ref<MenuPopup> ref, int cnt, bool queued,
                               void (*open)(int)) {
  co_await engine::NextFrame{};
  MenuPopup* manager = ref.get();
  if (!manager) co_return;
  // Only while the chain still holds the start-up flag (CloseAll ends it).
  if (queued && !manager->HoldsDispDialog()) co_return;
  // This re-enters the public opener, which checks the index against the list again; if the list
  // shrank during the wait, the flag is released there.
  open(cnt);
}

// Opens entry `cnt` of the list as kind K; its close opens the next entry a
// frame later, and after the last releases the queue. Nothing to show (an
// empty list, `cnt` past its end) releases it at once.
template <class K, class List>
void ShowChainEntry(int cnt, std::shared_ptr<List> userInfo::*member, void (*open)(int)) {
  MenuPopup* manager = MenuPopup::Instance();
  if (!manager) return;
  const std::shared_ptr<List> list = ChainList(member);
  // The negative test must come before the cast: -1 as std::size_t would be a huge number, so the
  // range test alone would catch it only by wrapping.
  if (!list || cnt < 0 || static_cast<std::size_t>(cnt) >= list->size()) {
    // Only a flag with no open dialog behind it is cleared. If another marked dialog is still up,
    // its own callback will release the queue.
    if (manager->isShowDispDialog && !manager->HasDispDialog()) manager->ClearDispDialog();
    return;
  }
  // Fixed for this sheet at opening, so its close releases or holds the flag only if the queue was
  // running when the sheet opened.
  const bool queued = manager->isShowDispDialog;
  engine::Ref<MenuPopup> ref(manager);
  // Captures the member pointer, not the list, so the close sees the list as it is then. With
  // three entries from index 0, closing sheet 0 gives next = 1 and opens another; closing sheet 2
  // gives next = 3, which is past the end, and lowers the flag.
  PopupOkDelegate onOK = [ref, cnt, queued, member, open] {
    MenuPopup* m = ref.get();
    if (!m) return;
    const int next = cnt + 1;
    const std::shared_ptr<List> current = ChainList(member);
    if (!current || static_cast<std::size_t>(next) >= current->size()) {
      if (queued) m->ClearDispDialog();
      return;
    }
    // Must precede the routine: it keeps the flag up while no dialog is open, and OpenChainEntry
    // stops a queued chain that is not held. Marking the next sheet ends the hold.
    if (queued) m->HoldDispDialog();
    m->StartRoutine(OpenChainEntry(ref, next, queued, open));
  };
  // If this sheet cannot be made, the chain stops here, because no close will arrive to open the
  // next one; the helper lowers the flag unless another marked dialog is open.
  OpenDispDialog<K>((*list)[static_cast<std::size_t>(cnt)], std::move(onOK));
}

}  // namespace

// Passes itself as the function that opens the next entry, so later sheets go through the same
// checks and the same list member as the first.
void MenuPopup::ShowBirthDayLoginBonus(int cnt) {
  ShowChainEntry<popup::BirthDayLoginBonus>(cnt, &userInfo::userBirthdayLoginBonusList,
                                            &MenuPopup::ShowBirthDayLoginBonus);
}

void MenuPopup::ShowSpecialLoginBonus(int cnt) {
  ShowChainEntry<popup::SpecialLoginBonus>(cnt, &userInfo::userSpecialLoginBonusList,
                                           &MenuPopup::ShowSpecialLoginBonus);
}

void MenuPopup::ShowEvent() {
  MenuPopup* manager = Instance();
  if (!manager) return;
  PopupOkDelegate onOK = manager->isShowDispDialog ? ClearFlagOf(manager) : nullptr;
  Open<popup::EventNotice>(PopupPlace::stacked, std::move(onOK));
}

// Takes no part in the start-up queue: the popup is not marked and gets no callback, so closing it
// leaves the flag as it was.
void MenuPopup::ShowNoticeDetail(const std::string& title, const std::string& body,
                                 const std::string& imgUrl, const std::string& dispDt) {
  Open<popup::NoticeDetail>(PopupPlace::stacked, title, body, imgUrl, dispDt);
}

void MenuPopup::ShowEventDetail(const std::string& title, const std::string& body,
                                const std::string& imgUrl, const std::string& dispDt) {
  Open<popup::EventNoticeDetail>(PopupPlace::stacked, title, body, imgUrl, dispDt);
}

void MenuPopup::ShowPresentBox(std::shared_ptr<userPresentBoxList> userPresentBoxList,
                               std::shared_ptr<userFriendPresentBoxList> userFriendPresentBoxList,
                               bool isChecke) {
  Open<popup::PresentBox>(PopupPlace::stacked, std::move(userPresentBoxList),
                          std::move(userFriendPresentBoxList), isChecke);
}

void MenuPopup::ShowMission() {
  Open<popup::Mission>(PopupPlace::stacked);
}

// Like the event and minigame openers below, this passes the shared state on without testing it,
// so a null pointer reaches the setup. If nothing opens, the caller is not told.
void MenuPopup::ShowSpecialEvent(std::shared_ptr<idol13thGen> event) {
  Open<popup::SpecialEvent>(PopupPlace::stacked, std::move(event));
}

void MenuPopup::ShowLottery(std::shared_ptr<lotteryInfo> info) {
  Open<popup::Lottery>(PopupPlace::stacked, std::move(info));
}

void MenuPopup::ShowLotteryResult(std::shared_ptr<lotteryInfo> info) {
  Open<popup::LotteryResult>(PopupPlace::stacked, std::move(info));
}

void MenuPopup::ShowGrandPrix(std::shared_ptr<gpInfo> info) {
  Open<popup::GrandPrix>(PopupPlace::stacked, std::move(info));
}

void MenuPopup::ShowChallenge(std::shared_ptr<minChalleInfo> info) {
  Open<popup::Challenge>(PopupPlace::stacked, std::move(info));
}

void MenuPopup::ShowHighAndLow(std::shared_ptr<highLowInfo> info) {
  Open<popup::HighAndLow>(PopupPlace::stacked, std::move(info));
}

void MenuPopup::ShowLockBox(std::shared_ptr<lockBoxInfo> info) {
  Open<popup::LockBox>(PopupPlace::stacked, std::move(info));
}

// The three counts and ids are all int, so swapping two of them still compiles; keep the order
// remainDayCnt, noticeId, remainOpenCnt in step with the setup, here and in the large variant.
void MenuPopup::ShowPelmanismSmall(int remainDayCnt, int noticeId, int remainOpenCnt,
                                   std::shared_ptr<pictureCardList> list) {
  Open<popup::PelmanismSmall>(PopupPlace::stacked, remainDayCnt, noticeId, remainOpenCnt,
                              std::move(list));
}

void MenuPopup::ShowPelmanismLarge(int remainDayCnt, int noticeId, int remainOpenCnt,
                                   std::shared_ptr<pictureCardList> list) {
  Open<popup::PelmanismLarge>(PopupPlace::stacked, remainDayCnt, noticeId, remainOpenCnt,
                              std::move(list));
}

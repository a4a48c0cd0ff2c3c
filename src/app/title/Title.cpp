/*
 * Runs the title screen and the login chain from the tap to the home screen or the first gacha.
 * Login picks the next missing step (device key, legal texts, new user) and is run again later,
 * until the server login succeeds; then master data, event reward and asset update follow in that
 * order, and WaitDownLoad chooses the way out. The hidden button group and isDuringLoggoin hold
 * off taps meanwhile, and ShowErrorMsg leads back through RefreshLogin. Popup callbacks hold a
 * Ref, as the title may be gone when they run.
 */
#include "app/title/Title.h"

#include <algorithm>
#include <utility>

#include "api/Client.h"
#include "api/Reply.h"
#include "api/protocol/Protocol.h"
#include "api/protocol/PurchaseService.h"
#include "api/protocol/clearAccount.h"
#include "api/protocol/createDeviceKey.h"
#include "api/protocol/createUser.h"
#include "api/protocol/distEventReward.h"
#include "api/protocol/gacha.h"
#include "api/protocol/getMasterData.h"
#include "api/protocol/login.h"
#include "api/protocol/selectOshiMember.h"
#include "app/DownLoadBundleManager.h"
#include "app/Main.h"
#include "app/TitleScene.h"
#include "app/account/AccountClear.h"
#include "data/ConstLanguage.h"
#include "data/GameData.h"
#include "data/master/MasterData.h"
#include "data/model/userData.h"
#include "data/model/userIdolCard.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Text.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Time.h"
#include "engine/video/VideoPlayer.h"
#include "foundation/TextFormat.h"
#include "match/MatchRandom.h"
#include "platform/Paths.h"
#include "services/audio/AudioManager.h"
#include "services/audio/TitleCall.h"
#include "services/image/ImageLoder.h"
#include "ui/DialogMaintenance.h"
#include "ui/DialogNetError.h"
#include "ui/Indicator.h"
#include "ui/IndicatorReply.h"
#include "ui/Layout.h"
#include "ui/MenuPopup.h"
#include "ui/PopupWidgets.h"

namespace {

constexpr const char* kClearCacheTitle = "キャッシュクリア";
constexpr const char* kClearCacheText = "端末に保存されているキャッシュを\n全て削除しますか？";

void ButtonSound() {
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayButtonSE();
}

// Resets the asset cache, deletes the master data and the downloaded
// packages' folder.
void WipeCaches() {
  DownLoadBundleManager::ClearCache();
  if (MasterData* master = MasterData::Instance()) master->Delete();
  platform::DeleteTree(platform::Paths::Current().DataDir() / "AssetBundle");
}

// The registered entry of kind K, copied; empty when K is not registered.
template <class K>
PopupEntry<K> RegisteredEntry() {
  // A missing entry is no error yet: CreateUser, SelectOshimen and ShowPrologue report one when no
  // popup opens.
  const PopupEntry<K>* entry = PopupRegistry::Shared().Find<K>();
  return entry ? *entry : PopupEntry<K>{};
}

}  // namespace

// The entries are copied when the component is made, so the three popup kinds must be registered
// before that; they are not looked up again.
Title::Title()
    : prefabPlayerNameInput(RegisteredEntry<TitlePopups::PlayerNameInput>()),
      prefabOshimenSelect(RegisteredEntry<TitlePopups::OshimenSelect>()),
      prefabPrologue(RegisteredEntry<TitlePopups::Prologue>()) {}

Title::~Title() = default;

// --- the panel

void Title::Show(bool active, bool autoLogin) {
  if (!active) {
    if (videoPlayer) videoPlayer->Stop();
    node().SetActive(false);
    return;
  }
  GameData& data = GameData::Instance();
  // 1. Right after a transfer from another device nothing of the old
  // account's downloads may stay.
  if (data.accountTransfer) {
    // Cleared at once, so one transfer wipes the caches one time and later showings keep their
    // downloads.
    data.accountTransfer = false;
    WipeCaches();
  }
  // 2.
  if (imgBg) {
    imgBg->node().SetActive(true);
    // Keeps the image's colour so that SetValue has to change only the alpha. Alpha is forced to 1
    // because an earlier fade may have been cut short halfway.
    bgColor = imgBg->color();
    bgColor.a = 1;
  }
  // An earlier fade that never reached its end would leave this set, and StartedVideo would then
  // refuse to fade for the new showing.
  fading_ = false;
  if (videoPlayer) {
    // Stopped and prepared anew, so the movie's events come again and uncover it by the same path
    // on each showing.
    videoPlayer->Stop();
    PrepareMovie();
  }
  // 3. The client counts as logged out while the title is up.
  data.token.clear();
  isDuringLoggoin = false;
  if (panel_loadtime) panel_loadtime->SetActive(false);
  // 4.
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayBGM(bgm, data.enableBgmIntro);
  // Used up by this start: later BGM calls that read the flag pass false until something sets it
  // again.
  data.enableBgmIntro = false;
  // 5.
  int member = 0;
  // The member of the home card goes first, then the user's own. A card with memberId 0 and a user
  // with memberId 7 give 7; without user data the member stays 0.
  if (const auto& user = data._userData) {
    member = user->oshiIdolCardHome && user->oshiIdolCardHome->memberId > 0
                 ? user->oshiIdolCardHome->memberId
                 : user->memberId;
  }
  mallowfen::daifugo::MatchRandom& source = mallowfen::daifugo::MatchRandom::Shared();
  // Choose may return nothing, in which case no call is played.
  if (std::optional<int> call = TitleCall::Choose(member, defaultTitleCall, source))
    TitleCall::Play(*call);
  // 6.
  if (autoLogin) {
    // Hidden during an automatic login, so that no tap can start a second chain beside it.
    if (title_btn_group) title_btn_group->SetActive(false);
  } else if (title_btn_group) {
    title_btn_group->SetActive(true);
  }
  // 7, 8.
  UpdateUserIdRow();
  if (text_app_ver) text_app_ver->text = mallowfen::Format(appFormat, data.appVer());
  if (text_userid) text_userid->text = "UserId : " + data.encryptUserId;
  // 9.
  node().SetActive(true);
  // Has to come last: Login sets isDuringLoggoin and hides the buttons, and the resets above would
  // undo that.
  if (autoLogin) Login();
}

// Both "-" and an empty string count as having no id. The row and the account deletion button are
// then hidden together, as there is no account to show or delete.
void Title::UpdateUserIdRow() {
  const GameData& data = GameData::Instance();
  hasUserId = data.encryptUserId != "-" && !data.encryptUserId.empty();
  if (goUserId) goUserId->SetActive(hasUserId);
  if (btnAccountClear) btnAccountClear->SetActive(hasUserId);
  if (text_userid) text_userid->text = "UserId : " + data.encryptUserId;
}

void Title::Update() {
  const GameData& data = GameData::Instance();
  const bool now = data.encryptUserId != "-" && !data.encryptUserId.empty();
  // The row is rebuilt only when an id appears or goes, for example when "-" becomes a real id,
  // and not on every frame.
  if (now != hasUserId) UpdateUserIdRow();
  if (videoPlayer) {
    // PrepareMovie sets this count back to zero, so retries of a failed movie are at least
    // kMoviePrepareInterval apart.
    sincePrepare_ += engine::Time::deltaTime();
    const auto state = videoPlayer->state();
    // A movie that fails is tried again now and then, not every frame; the
    // still background stays meanwhile.
    if (!videoPlayer->isPrepared() && state != engine::VideoPlayer::State::Preparing &&
        sincePrepare_ >= kMoviePrepareInterval)
      PrepareMovie();
  }
}

void Title::OnDestroy() {
  Unsubscribe();
}

// --- the movie

void Title::SetVideoPlayer(engine::VideoPlayer* player) {
  // The old listeners must go while videoPlayer still points at the old player, since the ids are
  // valid only for the player that gave them.
  Unsubscribe();
  videoPlayer = player;
  if (!videoPlayer) return;
  engine::Ref<Title> self(this);
  preparedId_ = videoPlayer->prepared.Add([self](engine::VideoPlayer& p) {
    if (Title* t = self.get()) t->PrepareCompleted(p);
  });
  startedId_ = videoPlayer->started.Add([self](engine::VideoPlayer& p) {
    if (Title* t = self.get()) t->StartedVideo(p);
  });
}

// Does nothing without a player, so it can run before the first one is set. The ids are zeroed
// because they mean nothing after the removal.
void Title::Unsubscribe() {
  if (!videoPlayer) return;
  videoPlayer->prepared.Remove(preparedId_);
  videoPlayer->started.Remove(startedId_);
  preparedId_ = startedId_ = 0;
}

void Title::PrepareMovie() {
  // Counted from each attempt and not from its failure, which sets the pace of the retries in
  // Update.
  sincePrepare_ = 0;
  if (videoPlayer) videoPlayer->Prepare();
}

void Title::PrepareCompleted(engine::VideoPlayer& player) {
  // Playing waits for this event; it then leads to StartedVideo, which uncovers the movie.
  player.Play();
}

void Title::StartedVideo(engine::VideoPlayer& player) {
  // The still image goes only when the movie is really playing. A second start event during the
  // fade must not begin another fade on the same image.
  if (!player.isPlaying() || fading_) return;
  fading_ = true;
  StartRoutine(FadeOutBackground());
}

// Fades the still image out over half a second of frame time: after 0.25 s the alpha is 0.5. A
// long last frame can push t to 0.6, which would give -0.2, so the value is held at 0.
engine::Routine Title::FadeOutBackground() {
  constexpr float kFade = 0.5f;
  float t = 0;
  SetValue(1);
  while (t < kFade) {
    co_await engine::NextFrame{};
    t += engine::Time::deltaTime();
    SetValue(std::max(0.0f, 1 - t / kFade));
  }
  OnCompletedDisabeBg();
}

// Starts from the colour kept by Show, so repeated calls do not build on each other.
void Title::SetValue(float alpha) {
  if (!imgBg) return;
  engine::Color c = bgColor;
  c.a = alpha;
  imgBg->SetColor(c);
}

void Title::OnCompletedDisabeBg() {
  fading_ = false;
  if (!imgBg) return;
  imgBg->node().SetActive(false);
  // The hidden image gets its full alpha back, so it is opaque when its node is next activated.
  SetValue(1);
}

void Title::RestoreBackground() {
  SetValue(1);
  if (imgBg) imgBg->node().SetActive(true);
}

// --- buttons

void Title::OnTouchTitle() {
  // Main can hold logins back as a whole, while isDuringLoggoin holds off taps during a chain that
  // is already running.
  if (!Main::canLogin || isDuringLoggoin) return;
  ButtonSound();
  Login();
}

void Title::OnAccountTrans() {
  if (isDuringLoggoin) return;
  ButtonSound();
  if (title_btn_group) title_btn_group->SetActive(false);
  engine::Ref<Title> self(this);
  MenuPopup::ShowAccountTransferEntrance([self](bool done) {
    Title* t = self.get();
    // The buttons come back only when the transfer was not done; after a finished one they stay
    // hidden.
    if (t && !done && t->title_btn_group) t->title_btn_group->SetActive(true);
  });
}

void Title::OnAccountClear() {
  ButtonSound();
  engine::Ref<Title> self(this);
  // The first of two questions. The request is sent only after a yes to the second one, in
  // AccountClearConfirm.
  MenuPopup::ShowDialogAccountClear([self](bool yes) {
    if (Title* t = self.get(); t && yes) t->AccountClearConfirm();
  });
}

void Title::AccountClearConfirm() {
  engine::Ref<Title> self(this);
  MenuPopup::ShowDialogAccountClearConfirm([self](bool yes) {
    Title* t = self.get();
    if (!t || !yes) return;
    Client* client = Client::Instance();
    // A missing client and a refused request are handled alike: nothing was sent, so no reply will
    // come and the error is shown here.
    const bool sent = client && client->ClearAccount(IndicatorReply(t, &Title::OnClearAccount));
    if (sent) {
      Indicator::Show(1.0f);
    } else {
      t->ShowErrorMsg(err_accountClear, ClientBase::API_FIALED, nullptr);
    }
  });
}

void Title::OnClearAccount(ClientBase::RESULTTYPE result,
                           std::shared_ptr<mallowfen::protocol::clearAccount> message) {
  // Nothing local goes unless the server has cleared the account.
  if (result != ClientBase::SUCCESS) return ShowErrorMsg("", result, std::move(message));
  // The local wipe waits until the player has closed this dialog. The handler captures nothing, so
  // it does not depend on the title still being there.
  MenuPopup::ShowDialogAccountClearComp([] { AccountClear::Wipe(); });
}

void Title::OnClearCache() {
  ButtonSound();
  engine::Ref<Title> self(this);
  MenuPopup::ShowDialogOKCancel(
      kClearCacheTitle, kClearCacheText,
      [self](bool ok) {
        Title* t = self.get();
        if (!t || !ok) return;
        // Up before the wipe and through the wait that follows; MoveSplashScene takes it down.
        Indicator::Show(0);
        WipeCaches();
        t->StartRoutine(t->MoveSplashScene());
      },
      false);
}

engine::Routine Title::MoveSplashScene() {
  co_await engine::Wait{1.0f};
  Indicator::Hide();
  // The login data stay; everything downloaded is fetched again.
  engine::SceneManager::LoadScene("splash");
}

// Undoes both blocks set by Login. OnTouchTitle needs the flag cleared and the player needs the
// buttons visible, so doing only one of the two would leave the title stuck.
void Title::RefreshLogin() {
  isDuringLoggoin = false;
  if (title_btn_group) title_btn_group->SetActive(true);
}

// --- errors

void Title::ShowErrorMsg(title_errorcode errorcode, ClientBase::RESULTTYPE /*result*/,
                         ClientBase::ProtocolPtr /*protocol*/) {
  // A local failure has no server reply to show, so its number is put into the text. The null
  // reply then leads the other overload to the plain OK dialog.
  ShowErrorMsg(mallowfen::Format(ConstLanguage::titleError, static_cast<int>(errorcode)),
               ClientBase::API_FIALED, nullptr);
}

// Chooses the dialog by the reply: none gives an OK dialog with msg, code 5 the maintenance
// dialog, 503 and 504 the ban dialog, and other codes the network error dialog. With a reply, msg
// is not used, which is why the reply handlers pass an empty one.
void Title::ShowErrorMsg(const std::string& msg, ClientBase::RESULTTYPE result,
                         ClientBase::ProtocolPtr protocol) {
  // Taken down before the choice of dialog, so that no path below leaves it standing.
  Indicator::Hide();
  engine::Ref<Title> self(this);
  auto refresh = [self] {
    if (Title* t = self.get()) t->RefreshLogin();
  };
  if (!protocol) {
    MenuPopup::ShowDialogOK("", msg, refresh, false);
    return;
  }
  if (protocol->resultCode == 5) {
    if (DialogMaintenance* dialog = MenuPopup::AddMaintenanceDialog()) {
      dialog->Show([self] {
        if (Title* t = self.get()) {
          t->RestoreBackground();
          t->RefreshLogin();
        }
      });
      return;
    }
  } else if (protocol->resultCode == 503 || protocol->resultCode == 504) {
    MenuPopup::ShowBanErrorDialog(protocol->dialogMsg);
    // Done at once here and not when the dialog closes, as this dialog is given no callback.
    RefreshLogin();
    return;
  }
  // Code 5 gets this far only when the maintenance dialog could not be made; it then goes straight
  // to the plain dialog below.
  if (protocol->resultCode != 5) {
    if (DialogNetError* dialog = MenuPopup::ShowAPIErrorDialog(false)) {
      // The handler reads forceLoadTitle from the dialog, which may be gone by then, so it is held
      // by a Ref as well.
      engine::Ref<DialogNetError> ref(dialog);
      dialog->ShowgNetError(result, protocol, [self, ref](int) {
        Title* t = self.get();
        if (!t) return;
        if (DialogNetError* d = ref.get(); d && d->forceLoadTitle) t->RestoreBackground();
        t->RefreshLogin();
      });
      return;
    }
  }
  // The dialog could not be made: the same words in a plain OK dialog, so
  // the title never stays blocked.
  MenuPopup::ShowDialogOK("", DialogNetError::MessageOf(result, protocol.get()), refresh, false);
}

// --- the chain

void Title::Login() {
  if (title_btn_group) title_btn_group->SetActive(false);
  isDuringLoggoin = true;
  const GameData& data = GameData::Instance();
  // The order of these tests is the order of the chain. Without a device key nothing else is
  // tried; with a key but userId 0 the player goes through both legal texts and the name input. An
  // existing user sees only the texts that are asked for.
  if (data.deviceKey.empty()) return CreateDeviceKey();
  if (data.userId == 0) return ShowRiyoukiyaku(true);
  // Consent clears the flag and runs Login again. With both flags set, the first pass shows the
  // terms, the second the privacy policy, and the third sends the login.
  if (data.needDispKiyaku) return ShowRiyoukiyaku(false);
  if (data.needDispPrivacyPolicy) return ShowPrivacyPolicy(false);

  Client* client = Client::Instance();
  int error = 0;
  if (!client) return ShowErrorMsg(err_Login_Unknown, ClientBase::API_FIALED, nullptr);
  // The out value tells why nothing was sent; it picks the error number that the player sees.
  if (!client->Login(error, Reply(this, &Title::OnLoginResult))) {
    const title_errorcode code = error == -2   ? err_Login
                                 : error == -1 ? err_Login_Base
                                               : err_Login_Unknown;
    return ShowErrorMsg(mallowfen::Format(ConstLanguage::titleError, static_cast<int>(code)),
                        ClientBase::API_FIALED, nullptr);
  }
  Indicator::Show(0);
}

void Title::OnLoginResult(ClientBase::RESULTTYPE result,
                          std::shared_ptr<mallowfen::protocol::login> message) {
  // Cleared once the server has answered although the chain goes on; from here the hidden button
  // group alone keeps taps away.
  isDuringLoggoin = false;
  // Starts over from the tests in Login, not just from the request.
  if (result == ClientBase::REDIRECT) return Login();
  if (result != ClientBase::SUCCESS) return ShowErrorMsg("", result, std::move(message));
  // Stays up through master data, reward and asset update. WaitDownLoad, a failed update or
  // ShowErrorMsg takes it down.
  Indicator::Show(0);
  std::vector<int> groups;
  // A missing list counts as an empty one, and the chain then skips the master data.
  if (message && message->masterGroupIdList) groups = *message->masterGroupIdList;
  // Master data goes first when there is some; OnMasterData then makes the same choice between the
  // reward and the asset update, so no step is lost.
  if (!groups.empty()) {
    StartRoutine(GetMasterData(std::move(groups)));
  } else if (GameData::Instance().needDistEventReward) {
    DistEventReward();
  } else {
    BundleDownLoad();
  }
}

void Title::CreateDeviceKey() {
  Client* client = Client::Instance();
  const bool sent = client && client->CreateDeviceKey(IndicatorReply(this, &Title::OnDeviceKey));
  if (!sent) return ShowErrorMsg(err_CreateDeviceKey, ClientBase::API_FIALED, nullptr);
  Indicator::Show(1.0f);
}

void Title::OnDeviceKey(ClientBase::RESULTTYPE result,
                        std::shared_ptr<mallowfen::protocol::createDeviceKey> message) {
  // A redirect repeats this same request, while other failures end the chain with a dialog.
  if (result == ClientBase::REDIRECT) return CreateDeviceKey();
  if (result != ClientBase::SUCCESS) return ShowErrorMsg("", result, std::move(message));
  ShowRiyoukiyaku(true);
}

// With createUser set, a yes leads on to the privacy policy and the name input. Without it, the
// player already has an account, and a yes returns to Login for the next test. A no gives the
// title back without any message.
void Title::ShowRiyoukiyaku(bool createUser) {
  engine::Ref<Title> self(this);
  MenuPopup::ShowRiyoukiyaku(true, [self, createUser](bool yes) {
    Title* t = self.get();
    if (!t) return;
    if (!yes) return t->RefreshLogin();
    if (createUser) return t->ShowPrivacyPolicy(true);
    t->Login();
  });
}

void Title::ShowPrivacyPolicy(bool createUser) {
  engine::Ref<Title> self(this);
  MenuPopup::ShowPrivacyPolicy(true, [self, createUser](bool yes) {
    Title* t = self.get();
    if (!t) return;
    if (!yes) return t->RefreshLogin();
    // Both texts have been agreed to by now, so the new user's name can be asked for.
    if (createUser) return t->CreateUser();
    t->Login();
  });
}

void Title::CreateUser() {
  MenuPopup* manager = MenuPopup::Instance();
  engine::Ref<Title> self(this);
  AbstractPopup* popup =
      manager ? manager->OpenEntry(prefabPlayerNameInput, PopupPlace::stacked, std::string(),
                                   [self](const std::string& name) {
                                     // The request goes out only when the popup hands over a name;
                                     // until then the chain rests here.
                                     if (Title* t = self.get()) t->SendCreateUser(name);
                                   })
              : nullptr;
  if (!popup) return ShowErrorMsg(err_NameInput_Instance, ClientBase::API_FIALED, nullptr);
}

void Title::SendCreateUser(const std::string& name) {
  Client* client = Client::Instance();
  const bool sent =
      client && client->CreateUser(name, 0, IndicatorReply(this, &Title::OnCreateUser));
  if (!sent) return ShowErrorMsg(err_CreateUser, ClientBase::API_FIALED, nullptr);
  Indicator::Show(1.0f);
}

void Title::OnCreateUser(ClientBase::RESULTTYPE result,
                         std::shared_ptr<mallowfen::protocol::createUser> message) {
  // Goes back to the terms and not to the request, so the player passes both texts and the name
  // input again.
  if (result == ClientBase::REDIRECT) return ShowRiyoukiyaku(true);
  if (result != ClientBase::SUCCESS) return ShowErrorMsg("", result, std::move(message));
  // The new user is logged in by the normal path. Login repeats its tests, so it reaches the
  // server only if userId is no longer 0.
  StartRoutine(LoginAfter(1.0f));
}

engine::Routine Title::LoginAfter(float seconds) {
  co_await engine::Wait{seconds};
  Login();
}

// Fetches one group and hands the others to the reply, which starts this routine again. For {3, 5,
// 8} it asks for 3 with {5, 8} left, then 5 with {8}, then 8 with nothing left. The list is taken
// by value because the routine outlives the call that starts it.
engine::Routine Title::GetMasterData(std::vector<int> masterGroupIdList) {
  co_await engine::Wait{0.2f};
  // Guards front() and begin() + 1 below, which need at least one element.
  if (masterGroupIdList.empty()) co_return;
  Client* client = Client::Instance();
  const int group = masterGroupIdList.front();
  std::vector<int> rest(masterGroupIdList.begin() + 1, masterGroupIdList.end());
  const bool sent =
      client && client->GetMasterData(group, nullptr, Reply(this, &Title::OnMasterData, rest));
  if (!sent) ShowErrorMsg(err_Login, ClientBase::API_FIALED, nullptr);
}

void Title::OnMasterData(ClientBase::RESULTTYPE result,
                         std::shared_ptr<mallowfen::protocol::getMasterData> message,
                         std::vector<int> rest) {
  // One failed group ends the whole sequence; the groups still waiting in rest are dropped, and
  // the next login starts with a new list.
  if (result != ClientBase::SUCCESS) return ShowErrorMsg("", result, std::move(message));
  if (!rest.empty()) {
    StartRoutine(GetMasterData(std::move(rest)));
    return;
  }
  if (PurchaseService* store = PurchaseService::Instance()) store->Initialize();
  // Saved once, after the last group, so a sequence that breaks off midway does not reach this.
  if (MasterData* master = MasterData::Instance()) master->Save();
  if (GameData::Instance().needDistEventReward) return DistEventReward();
  BundleDownLoad();
}

void Title::DistEventReward() {
  // Cleared before the request goes out, so a later pass through the chain asks again only if the
  // flag has been set anew.
  GameData::Instance().needDistEventReward = false;
  Client* client = Client::Instance();
  const bool sent = client && client->DistEventReward(Reply(this, &Title::OnDistEventReward));
  if (!sent) ShowErrorMsg(err_distEventReward, ClientBase::API_FIALED, nullptr);
}

void Title::OnDistEventReward(ClientBase::RESULTTYPE result,
                              std::shared_ptr<mallowfen::protocol::distEventReward> message) {
  if (result != ClientBase::SUCCESS) return ShowErrorMsg("", result, std::move(message));
  BundleDownLoad();
}

// Shows the gauge and runs the asset update. The outcome comes back through done: true leads to
// WaitDownLoad, false gives the title back to the player.
void Title::BundleDownLoad() {
  if (panel_loadtime) panel_loadtime->SetActive(true);
  engine::Ref<Title> self(this);
  auto done = [self](bool finished) {
    Title* t = self.get();
    if (!t) return;
    if (finished) {
      t->StartRoutine(t->WaitDownLoad());
      return;
    }
    // A failed update has been reported; the next tap logs in again. The
    // login's indicator would otherwise stay over the waiting title.
    Indicator::Hide();
    if (t->panel_loadtime) t->panel_loadtime->SetActive(false);
    // RefreshLogin is not needed here, as OnLoginResult has already cleared isDuringLoggoin.
    if (t->title_btn_group) t->title_btn_group->SetActive(true);
    // Puts the client back to logged out, as Show does, because the login succeeded but the chain
    // did not finish.
    GameData::Instance().token.clear();
  };
  if (downLoadBundle) {
    downLoadBundle->DownLoadAssetBundle(done);
  } else {
    // Without a downloader the chain goes on as if the update had finished.
    done(true);
  }
}

engine::Routine Title::WaitDownLoad() {
  // The choice is made a frame later, outside the download's own callback.
  co_await engine::NextFrame{};
  const auto& user = GameData::Instance()._userData;
  if (!user) {
    ShowErrorMsg(err_UserData, ClientBase::API_FIALED, nullptr);
    co_return;
  }
  Indicator::Hide();
  // Picks up where the player left off. A memberId of 0 leads to the member choice; memberId 7
  // with the tutorial gacha open leads straight to that gacha, without the prologue; with it done,
  // to the home screen.
  if (user->memberId <= 0) {
    SelectOshimen();
  } else if (user->isEndTutorialGacha) {
    if (TitleScene* scene = TitleScene::Instance()) scene->ShowHome();
  } else {
    FirstGacha();
  }
}

void Title::SelectOshimen() {
  MenuPopup* manager = MenuPopup::Instance();
  engine::Ref<Title> self(this);
  AbstractPopup* popup = manager ? manager->OpenEntry(prefabOshimenSelect, PopupPlace::stacked,
                                                      [self](int id) {
                                                        if (Title* t = self.get())
                                                          t->OnOshimenSelect(id);
                                                      })
                                 : nullptr;
  if (!popup) return ShowErrorMsg(err_OshimenSelect_Instance, ClientBase::API_FIALED, nullptr);
}

void Title::OnOshimenSelect(int id) {
  Client* client = Client::Instance();
  const bool sent =
      client && client->SelectOshiMember(id, IndicatorReply(this, &Title::OnSelectOshiMember));
  if (!sent) return ShowErrorMsg(err_OshimenSelect_Api, ClientBase::API_FIALED, nullptr);
  Indicator::Show(1.0f);
}

void Title::OnSelectOshiMember(ClientBase::RESULTTYPE result,
                               std::shared_ptr<mallowfen::protocol::selectOshiMember> message) {
  if (result != ClientBase::SUCCESS) return ShowErrorMsg("", result, std::move(message));
  const auto& user = GameData::Instance()._userData;
  // Tested again after the choice: a player whose tutorial gacha is done skips the prologue.
  // Missing user data counts as not done.
  if (user && user->isEndTutorialGacha) {
    if (TitleScene* scene = TitleScene::Instance()) scene->ShowHome();
    return;
  }
  ShowPrologue();
}

void Title::ShowPrologue() {
  MenuPopup* manager = MenuPopup::Instance();
  engine::Ref<Title> self(this);
  AbstractPopup* popup = manager ? manager->OpenEntry(prefabPrologue, PopupPlace::stacked, true,
                                                      [self] {
                                                        // The end of the prologue is the only way on from
                                                        // here to the first gacha.
                                                        if (Title* t = self.get()) t->FirstGacha();
                                                      })
                                 : nullptr;
  if (!popup) return ShowErrorMsg(err_Prologue_Instance, ClientBase::API_FIALED, nullptr);
}

// Reached from the end of the prologue, or directly from WaitDownLoad when a member is chosen but
// the tutorial gacha is still open.
void Title::FirstGacha() {
  Client* client = Client::Instance();
  const bool sent = client && client->Gacha(2, 0, IndicatorReply(this, &Title::OnFirstGacha));
  if (!sent) return ShowErrorMsg(err_FirstGacha, ClientBase::API_FIALED, nullptr);
  Indicator::Show(1.0f);
}

void Title::OnFirstGacha(ClientBase::RESULTTYPE result,
                         std::shared_ptr<mallowfen::protocol::gacha> message) {
  if (result != ClientBase::SUCCESS) return ShowErrorMsg("", result, std::move(message));
  // The still image covers the movie again before the title is left, and the scene selection is
  // reset before the gacha is loaded.
  RestoreBackground();
  GameData::Instance().selectScene = TitleSceneIds::NONE;
  Main::LoadGacha();
}

// --- template

engine::Template<Title> TitleTemplate() {
  return {
      "Title", [](engine::Node& root) -> Title& {
        // Anchors at both corners and no extra size make the title fill its parent.
        root.rect().anchorMin = {0, 0};
        root.rect().anchorMax = {1, 1};
        root.rect().sizeDelta = {0, 0};
        auto& self = root.AddComponent<Title>();
        // Show passes this list to TitleCall::Choose together with the member.
        self.defaultTitleCall = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
        engine::Image& bg = ui::Image(root, "imgBg", ui::Fill(), nullptr,
                                      engine::Color::FromRGBA8(0x6A, 0x2C, 0x5A));
        ImageLoder::Ensure().LoadLocalSprite(
            "title", "title_bg",
            [img = engine::Ref<engine::Image>(&bg)](engine::SpritePtr sp) {
              // The load may finish after the image is gone, or without a sprite; the plain colour
              // then stays. With a sprite the colour turns white, since any other would tint the
              // picture.
              if (img && sp) {
                img->SetSprite(sp);
                img->SetColor(engine::Color::white());
              }
            },
            false);
        self.imgBg = &bg;

        engine::Node& group = ui::Stretch(root, "title_btn_group");
        self.title_btn_group = &group;
        // Fills the group and is made first, so the buttons added later lie over it and take their
        // own taps.
        engine::Button& touch = ui::Button(group, "btnTouch", ui::Fill(), nullptr);
        // Fully transparent, so the whole area takes the tap without being seen.
        if (auto* image = touch.node().GetComponent<engine::Image>())
          image->SetColor(engine::Color{1, 1, 1, 0});
        touch.onClick.AddListener([&self] { self.OnTouchTitle(); });
        ui::Label(group, "txtTouch", {.pos = {0, -260}, .size = {560, 60}}, 34, "TOUCH TO START");
        engine::Node& userRow = ui::Box(group, "goUserId",
                                        {.pos = {20, 20},
                                         .size = {360, 40},
                                         .anchor = ui::kBottomLeft,
                                         .pivot = ui::kBottomLeft});
        self.goUserId = &userRow;
        // The id is the server's: shown as written.
        self.text_userid = &ui::PlainLabel(userRow, "text_userid", ui::Fill(), 22);
        self.text_userid->alignment = engine::TextAnchor::MiddleLeft;
        popupui::CaptionButton(group, "btnAccountTrans",
                               {.pos = {-20, 200},
                                .size = {220, 60},
                                .anchor = ui::kBottomRight,
                                .pivot = ui::kBottomRight},
                               "データ引き継ぎ")
            .onClick.AddListener([&self] { self.OnAccountTrans(); });
        popupui::CaptionButton(group, "btnClearCache",
                               {.pos = {-20, 130},
                                .size = {220, 60},
                                .anchor = ui::kBottomRight,
                                .pivot = ui::kBottomRight},
                               "キャッシュクリア")
            .onClick.AddListener([&self] { self.OnClearCache(); });
        engine::Button& clear = popupui::CaptionButton(group, "btnAccountClear",
                                                       {.pos = {-20, 60},
                                                        .size = {220, 60},
                                                        .anchor = ui::kBottomRight,
                                                        .pivot = ui::kBottomRight},
                                                       "アカウント削除");
        clear.onClick.AddListener([&self] { self.OnAccountClear(); });
        self.btnAccountClear = &clear.node();

        // Placed under the root and not in the button group, so the version stays visible while
        // the chain hides the buttons.
        self.text_app_ver = &ui::Label(root, "text_app_ver",
                                       {.pos = {-20, 16},
                                        .size = {300, 36},
                                        .anchor = ui::kBottomRight,
                                        .pivot = ui::kBottomRight},
                                       22);
        // The asset update's panel: a gauge and its line.
        engine::Node& loading =
            ui::Box(root, "panel_loadtime", {.pos = {0, -300}, .size = {560, 120}});
        // A light rim round a dark track, so the bar reads as a bar on the
        // dark backdrop before it fills.
        ui::Image(loading, "frameGauge", {.pos = {0, 20}, .size = {528, 36}}, nullptr,
                  engine::Color::FromRGBA8(0xF6, 0xE7, 0xEE));
        // 520 by 28 inside a frame of 528 by 36 leaves a rim of 4 on each side.
        ui::Image(loading, "bgGauge", {.pos = {0, 20}, .size = {520, 28}}, nullptr,
                  engine::Color::FromRGBA8(0x3A, 0x20, 0x34));
        engine::Image& gauge =
            ui::Image(loading, "guageDownloadProgress", {.pos = {0, 20}, .size = {520, 28}},
                      nullptr, popupui::kButton);
        // A filled image shows progress by its fill amount, so the bar needs no resizing.
        gauge.SetType(engine::Image::Type::Filled);
        gauge.SetFillMethod(engine::Image::FillMethod::Horizontal);
        engine::Text& line =
            ui::Label(loading, "textDownloadProgress", {.pos = {0, -30}, .size = {560, 50}}, 28);
        // Shown by BundleDownLoad while the assets are updated.
        loading.SetActive(false);
        auto& update = root.AddComponent<DownLoadBundleManager>();
        update.guageDownloadProgress = &gauge;
        update.textDownloadProgress = &line;
        // Called after the gauge and the line are assigned, so that both start from zero progress.
        update.UpdateProgress(0);
        self.downLoadBundle = &update;
        self.panel_loadtime = &loading;
        return self;
      }};
}

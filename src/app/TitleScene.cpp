/*
 * Runs the menu scene as one root that shows a single panel at a time, the title or one of the
 * tabs. Start picks the first from the login state and GameData::selectScene; later changes come
 * through the Show methods, which act through SwitchTo: it sets scene_ and passes the choice on to
 * the panels, bars and popup manager. Update feeds the player's data and the time to the header
 * and Home.
 */
#include "app/TitleScene.h"

#include <utility>

#include "api/Client.h"
#include "api/Reply.h"
#include "api/protocol/Protocol.h"
#include "api/protocol/timeProc.h"
#include "app/SceneChanger.h"
#include "app/StartScene.h"
#include "data/GameData.h"
#include "data/model/userData.h"
#include "data/model/userIdolCard.h"
#include "engine/scene/DateClock.h"
#include "foundation/Utility.h"
#include "services/audio/AudioManager.h"
#include "ui/MenuPopup.h"
#include "ui/header/Common_footer.h"
#include "ui/header/Common_header.h"

namespace {

void ButtonSound() {
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayButtonSE();
}

void CloseAllPopups() {
  if (MenuPopup* manager = MenuPopup::Instance()) manager->CloseAll();
}

}  // namespace

void TitleScene::Awake() {
  TitleSceneService::Register(this);
}

void TitleScene::OnDestroy() {
  // A newer menu scene may have registered itself before this one is destroyed; its entry must
  // stay.
  if (TitleSceneService::Instance() == this) TitleSceneService::Register(nullptr);
}

void TitleScene::Start() {
  GameData& data = GameData::Instance();
  Client* client = Client::Instance();
  const bool needLogin = data._userData && data._userData->needLogin;
  // A missing client counts as logged out, and needLogin forces the title even while the client
  // still reports a login.
  if (!client || !client->IsLogin() || needLogin) {
    ShowTitle(false);
  } else {
    switch (data.selectScene) {
      case NONE:
      case HOME:
        ShowHome();
        break;
      case TITLE:
        ShowTitle(false);
        break;
      case GACHA:
        ShowGacha();
        break;
      case COLLECTION:
        ShowCollection();
        break;
      case SHOP:
        ShowShop();
        break;
      case EXCHANGE:
        ShowExchange(0);
        break;
      default:
        // A value no tab has: Home, as for NONE.
        ShowHome();
        break;
    }
  }
  // The choice holds for one start. It is cleared even when the title was shown instead, so a
  // later logged-in start without a new choice goes to Home.
  data.selectScene = NONE;
}

void TitleScene::SwitchTo(SCENE tab, int exchangeType) {
  // Set first, so that scene() already names the new tab while the panels below are being called.
  scene_ = tab;
  if (SceneChanger* changer = SceneChanger::Instance()) changer->Open(true);
  if (title) title->Show(tab == TITLE, false);
  if (home) home->Show(tab == HOME);
  if (gacha) gacha->Show(tab == GACHA);
  if (collection) collection->Show(tab == COLLECTION);
  if (shop) shop->ShowShop(tab == SHOP);
  if (exchange) exchange->Show(tab == EXCHANGE, tab == EXCHANGE ? exchangeType : 0);
  const bool bars = tab != TITLE;
  const bool isHome = tab == HOME;
  int footerId = FOOTER_HOME;
  if (tab == GACHA) footerId = FOOTER_GACHA;
  if (tab == COLLECTION) footerId = FOOTER_COLLECTION;
  if (tab == SHOP) footerId = FOOTER_SHOP;
  if (tab == EXCHANGE) footerId = FOOTER_EXCHANGE;
  if (header) header->Show(bars, isHome);
  if (footer) footer->Show(bars, footerId, isHome);
  if (MenuPopup* manager = MenuPopup::Instance()) manager->Show();
}

void TitleScene::ShowTitle(bool /*autoLogin*/) {
  // The title always waits for a tap: a return to it never logs in by itself.
  CloseAllPopups();
  if (home) home->ResetBanner();
  // Unlike the tabs, there is no early return when scene_ is already TITLE: scene_ starts with
  // that value, so such a test would keep the call from Start from opening the curtain and showing
  // the panel.
  SwitchTo(TITLE, 0);
}

void TitleScene::ShowHome() {
  if (scene_ == HOME) return;
  // Asked after the check above, so a call while Home is open does not use up a waiting start
  // scene. When one loads, scene_ and the panels stay as they are.
  if (StartScene::LoadInsteadOfHome()) return;
  LoadHomeMemberVoice();
  SwitchTo(HOME, 0);
}

void TitleScene::LoadHomeMemberVoice() {
  AudioManager* audio = AudioManager::Instance();
  const std::shared_ptr<userData>& user = GameData::Instance()._userData;
  if (!audio || !user) return;
  // The home card's member comes first; without a card, or with a memberId of 0 on it, the
  // player's own memberId is taken.
  int member = user->oshiIdolCardHome ? user->oshiIdolCardHome->memberId : 0;
  if (member <= 0) member = user->memberId;
  // No member chosen yet: there is no voice package for member 0.
  if (member >= 1) audio->LoadMemberVoice(member);
}

void TitleScene::ShowGacha() {
  if (scene_ == GACHA) return;
  SwitchTo(GACHA, 0);
}

void TitleScene::ShowCollection() {
  if (scene_ == COLLECTION) return;
  SwitchTo(COLLECTION, 0);
}

void TitleScene::ShowShop() {
  if (scene_ == SHOP) return;
  SwitchTo(SHOP, 0);
}

void TitleScene::ShowExchange(int exchangeType) {
  if (scene_ == EXCHANGE) return;
  // 0 asks for the type stored in GameData, which serves once: with 2 stored, ShowExchange(0)
  // opens type 2 and leaves 0 behind. Another argument leaves the stored value alone.
  if (exchangeType == 0) {
    GameData& data = GameData::Instance();
    exchangeType = data.selectExchangeType;
    data.selectExchangeType = 0;
  }
  SwitchTo(EXCHANGE, exchangeType);
}

void TitleScene::Update() {
  GameData& data = GameData::Instance();
  const MenuDate now = engine::DateClock::Now();
  // The header is filled from the player's data, so it waits until they
  // are there.
  if (data._userData && (data._userData->updated || !isInited)) {
    // isInited lets the first data through even when their updated flag is false; afterwards the
    // flag alone decides. lastDate marks this refresh, so the two calls below can tell how much
    // time has passed since the data came.
    isInited = true;
    data._userData->updated = false;
    lastDate = now;
    if (header) header->SetData(data._userData);
  }
  if (home) home->UpdateAds(now, lastDate);
  if (header) header->UpdateSubscription(now, lastDate);
}

void TitleScene::OnApplicationPause(bool paused) {
  // A value of false means the app has come back. Nothing is sent before Update has seen the
  // player's data once.
  if (paused || !isInited) return;
  Client* client = Client::Instance();
  if (!client) return;
  client->TimeProc(Reply(this, &TitleScene::OnTimeProc));
}

void TitleScene::OnTimeProc(ClientBase::RESULTTYPE result,
                            std::shared_ptr<mallowfen::protocol::timeProc> message) {
  if (result == ClientBase::SUCCESS || !message) return;
  // An account the server no longer knows: the dialog clears it and
  // returns to the title. Other failures of the keep-alive stay silent.
  if (message->resultCode == 302)
    MenuPopup::ShowAPIErrorDialog(result, std::move(message), nullptr, false);
}

void TitleScene::UpdateFooterClick(bool isClicked) {
  if (footer) footer->UpdateClick(isClicked);
}

void TitleScene::OpenAdBunner(const AdItemBase::AdItemData& banner) {
  // Types that change the tab, and 7 to 10, close the open popups before they show anything, since
  // closing afterwards would take the new popup away too. Types 1, 2, 11 and 12 leave open popups
  // alone, and an unknown type does nothing.
  switch (banner.bannerType) {
    case 1:
      ButtonSound();
      if (bannerPopups) bannerPopups->ShowNotice();
      break;
    case 2:
      ButtonSound();
      if (bannerPopups) bannerPopups->ShowEvent();
      break;
    case 3:
      ButtonSound();
      CloseAllPopups();
      ShowShop();
      break;
    case 4:
      ButtonSound();
      CloseAllPopups();
      ShowGacha();
      break;
    case 5:
      ButtonSound();
      CloseAllPopups();
      ShowExchange(0);
      break;
    case 6:
      // Through the platform's opener, which opens http and https only.
      mallowfen::Utility::OpenWeb(banner.webUrl);
      break;
    case 7:
      ButtonSound();
      CloseAllPopups();
      if (bannerPopups) bannerPopups->ShowMission();
      break;
    case 8:
      ButtonSound();
      CloseAllPopups();
      MenuPopup::ShowSyougouSelect();
      break;
    case 9:
      ButtonSound();
      CloseAllPopups();
      MenuPopup::ShowIconSelect();
      break;
    case 10:
      ButtonSound();
      CloseAllPopups();
      MenuPopup::ShowSyutampSelect();
      break;
    case 11:
      ButtonSound();
      if (bannerPopups)
        bannerPopups->ShowNoticeDetail(banner.title, banner.body, banner.imageUrl, banner.dispDt);
      break;
    case 12:
      ButtonSound();
      if (bannerPopups)
        bannerPopups->ShowEventDetail(banner.title, banner.body, banner.imageUrl, banner.dispDt);
      break;
    default:
      break;
  }
}

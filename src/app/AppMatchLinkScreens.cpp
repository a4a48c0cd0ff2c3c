/*
 * Carries out the match connection's screen requests by passing them to the popup, scene, audio
 * and login services, and gathers the player's data for a match. The matching and rejoin views are
 * kept as references that are checked before use, so a request for a view that is not up does
 * nothing. The audio, curtain and match-scene services are likewise looked up on each call and
 * skipped when absent. MatchUser reads the loaded records and leaves out what they lack.
 */
#include "app/AppMatchLinkScreens.h"

#include <utility>

#include "app/Main.h"
#include "app/SceneChanger.h"
#include "data/GameData.h"
#include "data/master/MasterData.h"
#include "data/master/MstIdolCard.h"
#include "data/model/userData.h"
#include "data/model/userIcon.h"
#include "data/model/userIdolCard.h"
#include "data/model/userInfo.h"
#include "data/model/userStampDeck.h"
#include "engine/scene/Node.h"
#include "match/controller/DaifugoSceneService.h"
#include "services/Option.h"
#include "services/assets/AssetBundleManager.h"
#include "services/audio/AudioManager.h"
#include "ui/MatchPopups.h"
#include "ui/MenuPopup.h"

using mallowfen::daifugo::MatchUserData;

void AppMatchLinkScreens::LoadOchimodoriAssetVersions() {
  AssetBundleManager::Ensure().LoadOchimodoriLocalAssetVerssionLoad();
}

void AppMatchLinkScreens::ShowMatchingView(std::function<void()> onCancel) {
  // Clears any rejoin view as well as an earlier matching view, so the new one starts alone.
  DestroyMatchingView();
  MatchingViewBase* view = MenuPopup::ShowMatching();
  // If no view is supplied, matching_ stays empty and onCancel is dropped without being called.
  if (!view) return;
  matching_ = view;
  view->Show(std::move(onCancel));
}

void AppMatchLinkScreens::SetMatchingEntry(int count, int max) {
  if (MatchingViewBase* view = matching_.get()) view->SetEntry(count, max);
}

void AppMatchLinkScreens::MatchingComplete() {
  if (MatchingViewBase* view = matching_.get()) view->MachingComplete();
}

// Takes down both views, not just the matching one, and resets the references so that later calls
// find nothing.
void AppMatchLinkScreens::DestroyMatchingView() {
  if (MatchingViewBase* view = matching_.get()) view->node().Destroy();
  matching_.reset();
  if (OchimodoriViewBase* view = ochimodori_.get()) view->node().Destroy();
  ochimodori_.reset();
}

void AppMatchLinkScreens::ShowOchimodoriView(float timeoutSeconds, std::function<void()> onGiveUp) {
  // A rejoin view that is still up is closed before its reference is replaced; a matching view is
  // left alone.
  if (OchimodoriViewBase* old = ochimodori_.get()) old->Close();
  ochimodori_.reset();
  OchimodoriViewBase* view = MenuPopup::ShowOchimodori();
  if (!view) return;
  ochimodori_ = view;
  view->Show(timeoutSeconds, std::move(onGiveUp));
}

void AppMatchLinkScreens::ForgetViews() {
  // The matching view is not on the popup stack, so no CloseAll takes it
  // away: it goes here, and its sound with it. The rejoin view is stacked
  // and closes with the stack or the scene.
  if (MatchingViewBase* view = matching_.get()) view->node().Destroy();
  matching_.reset();
  ochimodori_.reset();
}

void AppMatchLinkScreens::OnMatchScreenError() {
  if (auto* scene = mallowfen::daifugo::DaifugoSceneService::Instance()) scene->OnError();
}

void AppMatchLinkScreens::OpenCurtain() {
  if (SceneChanger* changer = SceneChanger::Instance()) changer->Open(true);
}

void AppMatchLinkScreens::LoadDaifugo() {
  Main::LoadDaifugo();
}

void AppMatchLinkScreens::LoadMenu() {
  Main::LoadMenu();
}

void AppMatchLinkScreens::StopBgm() {
  if (AudioManager* audio = AudioManager::Instance()) audio->StopBGM();
}

void AppMatchLinkScreens::StopSe() {
  if (AudioManager* audio = AudioManager::Instance()) audio->StopSE();
}

void AppMatchLinkScreens::PlaySe(const std::string& name) {
  if (AudioManager* audio = AudioManager::Instance()) audio->PlaySE(name, 0);
}

void AppMatchLinkScreens::PlayErrorSe() {
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayErrorSE();
}

void AppMatchLinkScreens::SetCanLogin(bool canLogin) {
  Main::canLogin = canLogin;
}

MatchUserData AppMatchLinkScreens::MatchUser() {
  GameData& data = GameData::Instance();
  const Option& option = Option::Instance();
  MatchUserData user;
  user.guideActive = option.guide_active;
  user.autoPassActive = option.autopass_acitve;
  user.encryptUserId = data.encryptUserId;
  // The match data receives a pointer into GameData, not a copy, so the deck must exist first.
  // Resetting the stored deck while that pointer is in use would leave it dangling.
  if (!data.shutampDeck) data.shutampDeck.emplace();
  user.shutampDeck = &*data.shutampDeck;
  // The decks in use and what the player owns, when the records are loaded.
  const userData* record = data._userData.get();
  const userInfo* lists = data._userInfo.get();
  // The user record names the deck in use and the info record holds the decks, so both are needed.
  // An id that matches no deck leaves stampDeck as it was constructed.
  if (record && lists && lists->userStampDeckList)
    if (auto deck = lists->userStampDeckList->FindById(record->stampDeckId))
      user.stampDeck.emplace(deck->stampIds.begin(), deck->stampIds.end());
  if (record && lists && lists->userCyalumeDeckList)
    if (auto deck = lists->userCyalumeDeckList->FindById(record->cyalumeDeckId))
      user.cyalumeDeckIds.emplace(deck->cyalumeIds.begin(), deck->cyalumeIds.end());
  // A loaded but empty list still creates ownedCyalumes, which keeps owning nothing distinct from
  // a list that is not loaded.
  if (lists && lists->userCyalumeList) {
    user.ownedCyalumes.emplace();
    for (const auto& owned : *lists->userCyalumeList)
      if (owned) user.ownedCyalumes->push_back({owned->cyalumeId, owned->cyalumeCnt, 0});
  }
  // A member id of 0 counts as having no home card.
  if (record && record->oshiIdolCardHome && record->oshiIdolCardHome->memberId != 0)
    user.homeCardMemberId = record->oshiIdolCardHome->memberId;
  // The function captures nothing and looks up master data at each call, so it stays usable after
  // MatchUser returns. Missing master data, a missing card list or an unknown card gives nullopt.
  user.masterCardMemberId = [](int cardId) -> std::optional<int> {
    MasterData* master = MasterData::Instance();
    if (!master || !master->mstIdolCardList) return std::nullopt;
    std::shared_ptr<MstIdolCard> card = master->mstIdolCardList->FindByCardId(cardId);
    if (!card) return std::nullopt;
    return card->memberId;
  };
  return user;
}

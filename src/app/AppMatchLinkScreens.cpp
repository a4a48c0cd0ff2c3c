#include "app/AppMatchLinkScreens.h"

#include <utility>

#include "app/Main.h"
#include "app/SceneChanger.h"
#include "app/placeholder/PlaceholderMatchViews.h"
#include "data/GameData.h"
#include "data/master/MasterData.h"
#include "data/master/MstIdolCard.h"
#include "engine/scene/Node.h"
#include "services/Option.h"
#include "services/assets/AssetBundleManager.h"
#include "services/audio/AudioManager.h"

using mallowfen::daifugo::MatchUserData;

void AppMatchLinkScreens::LoadOchimodoriAssetVersions() {
  AssetBundleManager::Ensure().LoadOchimodoriLocalAssetVerssionLoad();
}

void AppMatchLinkScreens::ShowMatchingView(std::function<void()> onCancel) {
  DestroyMatchingView();
  PlaceholderMatchingView* view = PlaceholderMatchingView::Create();
  if (!view) return;
  view->onCancel = std::move(onCancel);
  view->SetEntry(0, 4);
  matching_ = view;
}

void AppMatchLinkScreens::SetMatchingEntry(int count, int max) {
  if (PlaceholderMatchingView* view = matching_.get()) view->SetEntry(count, max);
}

void AppMatchLinkScreens::MatchingComplete() {
  if (PlaceholderMatchingView* view = matching_.get()) view->MachingComplete();
}

void AppMatchLinkScreens::DestroyMatchingView() {
  if (PlaceholderMatchingView* view = matching_.get()) view->node().Destroy();
  matching_.reset();
  if (PlaceholderOchimodoriView* view = ochimodori_.get()) view->node().Destroy();
  ochimodori_.reset();
}

void AppMatchLinkScreens::ShowOchimodoriView(float timeoutSeconds, std::function<void()> onGiveUp) {
  if (PlaceholderOchimodoriView* old = ochimodori_.get()) old->node().Destroy();
  ochimodori_ = PlaceholderOchimodoriView::Create(timeoutSeconds, std::move(onGiveUp));
}

void AppMatchLinkScreens::ForgetViews() {
  matching_.reset();
  ochimodori_.reset();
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
  if (!data.shutampDeck) data.shutampDeck.emplace();
  user.shutampDeck = &*data.shutampDeck;
  user.masterCardMemberId = [](int cardId) -> std::optional<int> {
    MasterData* master = MasterData::Instance();
    if (!master || !master->mstIdolCardList) return std::nullopt;
    std::shared_ptr<MstIdolCard> card = master->mstIdolCardList->FindByCardId(cardId);
    if (!card) return std::nullopt;
    return card->memberId;
  };
  return user;
}

/*
 * Binds scene names to the functions that build them. RegisterGameScenes first lets each feature
 * folder register its screens, then hands the builders to the SceneManager; no scene is built at
 * that point. A builder runs when its scene loads and starts from a fresh canvas made by
 * MakeCanvas.
 */
#include "boot/Scenes.h"

#include "api/Client.h"
#include "app/Main.h"
#include "app/SceneChanger.h"
#include "app/Splash.h"
#include "app/TitleScene.h"
#include "app/menu/AppScreens.h"
#include "app/menu/MenuSceneBuilder.h"
#include "app/placeholder/PlaceholderPanels.h"
#include "boot/StartUp.h"
#ifdef STAFF_TOOLS
#include "checker/CheckerScreens.h"
#endif
#include "collection/CollectionScreens.h"
#include "engine/app/App.h"
#include "engine/canvas/Canvas.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "home/HomeScreens.h"
#include "home/challenge/ChallengeScreens.h"
#include "home/grandprix/GrandPrixScreens.h"
#include "home/loginbonus/LoginBonusScreens.h"
#include "home/lottery/LotteryScreens.h"
#include "home/mission/MissionScreens.h"
#include "home/notice/NoticeScreens.h"
#include "home/presentbox/PresentBoxScreens.h"
#include "home/specialevent/SpecialEventScreens.h"
#include "ingame/DaifugoSceneTemplate.h"
#include "ingame/IngameScreens.h"
#include "shop/ShopScreens.h"
#include "shop/gacha/Gacha.h"
#include "social/SocialScreens.h"
#include "ui/PopupLayer.h"

namespace {

engine::Node& MakeCanvas() {
  // Without a current App the colour is skipped and the canvas is still made.
  if (engine::App* app = engine::App::Current())
    app->SetClearColor(engine::Color::FromRGBA8(0xF6, 0xE7, 0xEE));
  engine::Node& canvas = engine::SceneManager::CreateRoot("Canvas");
  canvas.AddComponent<engine::Canvas>();
  canvas.AddComponent<engine::CanvasScaler>();
  return canvas;
}

void BuildSplash() {
  // The long-lived services get roots of their own, outside this canvas, and exist before the
  // splash is instantiated.
  startup::MakeSurvivors();
  engine::Node& canvas = MakeCanvas();
  engine::Instantiate(SplashTemplate(), canvas);
}

void BuildMenu() {
  engine::Node& canvas = MakeCanvas();
  // The TitleScene component sits on the canvas itself and is passed to the menu's builder, so it
  // has to be added first.
  BuildMenuScene(canvas, canvas.AddComponent<TitleScene>());
  PopupLayer::Build(canvas);
  engine::Instantiate(SceneChangerTemplate(), canvas);
}

void BuildDaifugo() {
  // Unlike the menu and gacha builders, this one adds no popup layer or scene changer itself.
  mallowfen::daifugo::BuildDaifugoScene(MakeCanvas());
}

void BuildGacha() {
  engine::Node& canvas = MakeCanvas();
  // Same order as in the menu: content, popup layer, then the scene changer as the last child
  // added.
  BuildGachaScene(canvas);
  PopupLayer::Build(canvas);
  engine::Instantiate(SceneChangerTemplate(), canvas);
}

}  // namespace

void RegisterGameScenes() {
  // Each folder's screens: its popups (the registry every popup manager
  // copies; src/ui registers its own dialogs) and its tab panels.
  RegisterAppScreens();
  RegisterCollectionScreens();
  RegisterSocialScreens();
  RegisterShopScreens();
  RegisterHomeScreens();
  RegisterNoticeScreens();
  RegisterLoginBonusScreens();
  RegisterSpecialEventScreens();
  RegisterLotteryScreens();
  RegisterGrandPrixScreens();
  RegisterChallengeScreens();
  RegisterPresentBoxScreens();
  RegisterMissionScreens();
  mallowfen::daifugo::RegisterIngameScreens();
#ifdef STAFF_TOOLS
  // The staff build's content checkers ("Checker_*" scenes).
  RegisterCheckerScreens();
#endif
  // These names are what LoadSceneImmediate and the --scene option look up; "splash" is that
  // option's default, so renaming it here alone would stop a plain start.
  engine::SceneManager::Register("splash", BuildSplash);
  engine::SceneManager::Register("menu", BuildMenu);
  engine::SceneManager::Register("daifugo", BuildDaifugo);
  engine::SceneManager::Register("gacha", BuildGacha);
}

#include "boot/Scenes.h"

#include "app/SceneChanger.h"
#include "app/Splash.h"
#include "app/TitleScene.h"
#include "app/account/AccountPopups.h"
#include "app/option/OptionPopups.h"
#include "app/placeholder/PlaceholderPanels.h"
#include "app/terms/TermsPopups.h"
#include "boot/StartUp.h"
#include "engine/canvas/Canvas.h"
#include "engine/scene/App.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "home/Home.h"
#include "home/HomeTitlePopups.h"
#include "ingame/DaifugoSceneTemplate.h"
#include "social/SocialTitlePopups.h"
#include "ui/PopupLayer.h"
#include "ui/Rect.h"

namespace {

engine::Node& MakeCanvas() {
  if (engine::App* app = engine::App::Current())
    app->SetClearColor(engine::Color::FromRGBA8(0xF6, 0xE7, 0xEE));
  engine::Node& canvas = engine::SceneManager::CreateRoot("Canvas");
  canvas.AddComponent<engine::Canvas>();
  canvas.AddComponent<engine::CanvasScaler>();
  return canvas;
}

void BuildSplash() {
  startup::MakeSurvivors();
  engine::Node& canvas = MakeCanvas();
  engine::Instantiate(SplashTemplate(), canvas);
}

void BuildMenu() {
  engine::Node& canvas = MakeCanvas();
  auto& scene = canvas.AddComponent<TitleScene>();
  BuildPlaceholderMenu(canvas, scene, [](engine::Node& panels) -> HomePanel* {
    Home& home = engine::Instantiate(HomeTemplate(), panels);
    ui::Fill().ApplyTo(home.node().rect());
    home.node().SetActive(false);
    return &home;
  });
  PopupLayer::Build(canvas);
  engine::Instantiate(SceneChangerTemplate(), canvas);
}

void BuildDaifugo() {
  mallowfen::daifugo::BuildDaifugoScene(MakeCanvas());
}

void BuildGacha() {
  engine::Node& canvas = MakeCanvas();
  BuildPlaceholderGacha(canvas);
  PopupLayer::Build(canvas);
  engine::Instantiate(SceneChangerTemplate(), canvas);
}

}  // namespace

void RegisterGameScenes() {
  // The features' popups, in the registry every popup manager copies.
  RegisterTermsPopups();
  RegisterSocialTitlePopups();
  RegisterHomeTitlePopups();
  RegisterAccountPopups();
  RegisterOptionPopups();
  engine::SceneManager::Register("splash", BuildSplash);
  engine::SceneManager::Register("menu", BuildMenu);
  engine::SceneManager::Register("daifugo", BuildDaifugo);
  engine::SceneManager::Register("gacha", BuildGacha);
}

/*
 * Puts the in-game checker scene together from the templates of its views and gives the component
 * references to them. The order of creation is the drawing order, and the references must be set
 * before the component's Start, which reaches the menu through one of them.
 */
#include "app/SceneChanger.h"
#include "checker/in/CheckerDaifugoScene.h"
#include "checker/in/CheckerFxIntroHonnin.h"
#include "checker/in/CheckerInGameDaifugoMenu.h"
#include "checker/in/CheckerNavigationView.h"
#include "engine/scene/Node.h"
#include "ingame/views/FxView.h"
#include "ui/Layout.h"
#include "ui/PopupLayer.h"

namespace mallowfen::daifugo::InGameChecker {

namespace {

constexpr engine::Color kFelt = engine::Color::FromRGBA8(0x1E, 0x5A, 0x3C);

}  // namespace

engine::Template<CheckerDaifugoScene> CheckerDaifugoSceneTemplate() {
  return {"CheckerIn", [](engine::Node& root) -> CheckerDaifugoScene& {
            ui::Fill().ApplyTo(root.rect());
            ui::Image(root, "bg", ui::Fill(), nullptr, kFelt);
            auto& self = root.AddComponent<CheckerDaifugoScene>();
            ui::Label(root, "txtTitle", {.pos = {0, 520}, .size = {600, 60}}, 34,
                      "インゲームチェッカー");
            CheckerNavigationView& nav = engine::Instantiate(CheckerNavigationViewTemplate(), root);
            nav.node().rect().anchoredPosition = {0, 320};
            self.navigationView = &nav;
            CheckerInGameDaifugoMenu& menu =
                engine::Instantiate(CheckerInGameDaifugoMenuTemplate(), root);
            menu.node().rect().anchoredPosition = {0, -200};
            self.checkerInGameDaifugogMenu = &menu;
            // The cut-ins play over everything but the entrance effects.
            FxView& fx = engine::Instantiate(FxViewTemplate(), root);
            self.fxView = &fx;
            self.popup_node = &ui::Stretch(root, "popup_node");
            // Only the template is kept here. ShowHonnin() makes a new effect from it under
            // popup_node for each call, and shows nothing if either is missing.
            self.prefabCheckerFxIntroHonnin = CheckerFxIntroHonninTemplate();
            return self;
          }};
}

CheckerDaifugoScene& BuildCheckerInScene(engine::Node& canvas) {
  CheckerDaifugoScene& scene = engine::Instantiate(CheckerDaifugoSceneTemplate(), canvas);
  PopupLayer::Build(canvas);
  // The curtain comes last, to cover both the checker and the popups. The scene's Start opens it
  // through SceneChanger::Instance().
  engine::Instantiate(SceneChangerTemplate(), canvas);
  return scene;
}

}  // namespace mallowfen::daifugo::InGameChecker

/*
 * Stands in for a checker scene without contents: a heading and two buttons on a stretched root,
 * with the popup layer and the curtain beside it on the canvas. The builder wires both buttons to
 * the component, whose handlers share one loader that plays the button sound and asks the scene
 * changer for the next scene.
 */
#include "checker/CheckerPlaceholderScene.h"

#include "app/SceneChanger.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"
#include "services/audio/AudioManager.h"
#include "ui/Layout.h"
#include "ui/PopupLayer.h"
#include "ui/PopupWidgets.h"

namespace OutGameChecker {

namespace {

void Load(const char* scene) {
  // Sound and scene change are tested apart, so a missing audio manager does not block the way
  // out.
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayButtonSE();
  if (SceneChanger* changer = SceneChanger::Instance()) changer->CloseAndLoad(scene);
}

}  // namespace

void CheckerPlaceholderScene::Start() {
  // As every checker scene: the curtain shut at once, then opened slowly.
  if (SceneChanger* changer = SceneChanger::Instance()) {
    changer->Close(true);
    changer->Open(false);
  }
}

void CheckerPlaceholderScene::OnCheckerOut() {
  Load("Checker_Out");
}

void CheckerPlaceholderScene::OnTitle() {
  Load("menu");
}

void BuildCheckerPlaceholderScene(engine::Node& canvas, const std::string& heading) {
  engine::Node& root = ui::Stretch(canvas, "CheckerPlaceholder");
  auto& self = root.AddComponent<CheckerPlaceholderScene>();
  popupui::Text(root, "txtHeading", {.pos = {0, 200}, .size = {600, 80}}, 36, heading);
  popupui::CaptionButton(root, "btnCheckerOut", {.pos = {0, -20}, .size = {400, 88}},
                         "アウトゲームチェッカー")
      .onClick.AddListener([&self] { self.OnCheckerOut(); });
  popupui::CaptionButton(root, "btnTitle", {.pos = {0, -140}, .size = {400, 88}}, "タイトルへ",
                         popupui::kButtonQuiet)
      .onClick.AddListener([&self] { self.OnTitle(); });
  PopupLayer::Build(canvas);
  // Added last, after the content and the popup layer, so that the curtain lies over both.
  engine::Instantiate(SceneChangerTemplate(), canvas);
}

}  // namespace OutGameChecker

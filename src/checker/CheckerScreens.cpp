/*
 * Ties the checker scene names to the functions that build them. Each builder makes its own root
 * canvas and hands it to the scene's build function; the voice and card scenes share one
 * placeholder and differ only in the heading.
 */
#include "checker/CheckerScreens.h"

#include "checker/CheckerPlaceholderScene.h"
#include "checker/in/CheckerDaifugoScene.h"
#include "checker/out/CheckerOutScene.h"
#include "engine/app/App.h"
#include "engine/canvas/Canvas.h"
#include "engine/math/Color.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"

namespace {

engine::Node& CheckerCanvas() {
  // The background colour belongs to the app, not to the canvas; with no current app it is left as
  // it is.
  if (engine::App* app = engine::App::Current())
    app->SetClearColor(engine::Color::FromRGBA8(0xE9, 0xEE, 0xF6));
  engine::Node& canvas = engine::SceneManager::CreateRoot("Canvas");
  canvas.AddComponent<engine::Canvas>();
  canvas.AddComponent<engine::CanvasScaler>();
  return canvas;
}

void BuildCheckerOut() {
  OutGameChecker::BuildCheckerOutScene(CheckerCanvas());
}

void BuildCheckerIn() {
  mallowfen::daifugo::InGameChecker::BuildCheckerInScene(CheckerCanvas());
}

// Named and opened by the other checkers, their contents not defined.
void BuildCheckerVoice() {
  OutGameChecker::BuildCheckerPlaceholderScene(CheckerCanvas(), "ボイスチェッカー（未定義）");
}

void BuildCheckerCard() {
  OutGameChecker::BuildCheckerPlaceholderScene(CheckerCanvas(), "カードチェッカー（未定義）");
}

}  // namespace

const std::vector<std::string>& CheckerSceneNames() {
  static const std::vector<std::string> names = {"Checker_Out", "Checker_In", "Checker_voice",
                                                 "Checker_card"};
  return names;
}

void RegisterCheckerScreens() {
  // These names must match the list in CheckerSceneNames(), which is written out separately: a new
  // scene needs an entry in both.
  engine::SceneManager::Register("Checker_Out", BuildCheckerOut);
  engine::SceneManager::Register("Checker_In", BuildCheckerIn);
  engine::SceneManager::Register("Checker_voice", BuildCheckerVoice);
  engine::SceneManager::Register("Checker_card", BuildCheckerCard);
}

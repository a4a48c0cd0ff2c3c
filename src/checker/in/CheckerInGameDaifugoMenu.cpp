/*
 * Fills the member dropdown from master data and turns choices and button presses into calls on
 * the checker scene. The scene calls Initialize once its curtain opens; that builds dicMembers and
 * the dropdown's options in the same order, so an option's index is all a later choice needs to
 * find its member. Choices end in SetMember, which remembers the member for the entrance button
 * and passes the id to the scene. The template at the end builds the controls and wires them to
 * these methods.
 */
#include "checker/in/CheckerInGameDaifugoMenu.h"

#include <string>

#include "app/AppWidgets.h"
#include "app/SceneChanger.h"
#include "checker/in/CheckerDaifugoScene.h"
#include "data/GameData.h"
#include "data/master/MasterData.h"
#include "data/master/MstIdolMember.h"
#include "engine/canvas/Dropdown.h"
#include "engine/canvas/Selectable.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "foundation/TextFormat.h"
#include "services/audio/AudioManager.h"
#include "ui/Layout.h"
#include "ui/PopupSounds.h"
#include "ui/PopupWidgets.h"

namespace mallowfen::daifugo::InGameChecker {

namespace {

// Goes through the scene changer when there is one and loads the scene directly otherwise, so the
// ways out work without it.
void LoadScene(const char* name) {
  if (SceneChanger* changer = SceneChanger::Instance()) {
    changer->CloseAndLoad(name);
  } else {
    engine::SceneManager::LoadScene(name);
  }
}

}  // namespace

void CheckerInGameDaifugoMenu::Initialize(CheckerDaifugoScene* scene) {
  checkerDaifugoScene = scene;
  // Emptied first, so that a second call does not list the members twice. Without master data the
  // list stays empty, and the dropdown is emptied with it below.
  dicMembers.clear();
  if (MasterData* master = MasterData::Instance(); master && master->mstIdolMemberList)
    for (const auto& member : *master->mstIdolMemberList)
      if (member && !member->isGraduate)
        dicMembers.emplace_back(Format("{0}_{1}", member->memberId, member->memberName), member);
  if (!ddMember) return;
  std::vector<std::string> labels;
  labels.reserve(dicMembers.size());
  for (const auto& entry : dicMembers)
    labels.push_back(entry.first);
  // The old options go before the new ones come: option i has to stay entry i of dicMembers.
  ddMember->ClearOptions();
  ddMember->AddOptions(labels);
  ddMember->RefreshShownValue();
  // The member under the dropdown's present value is made current here, without waiting for a
  // change event. The range check also covers an empty list: value 0 is not below size 0, so no
  // member is set.
  const int value = ddMember->value();
  if (value >= 0 && value < static_cast<int>(dicMembers.size()))
    SetMember(dicMembers[static_cast<std::size_t>(value)].second);
}

// An empty or graduated member is refused and the earlier choice stays. The check is repeated here
// because the method is public and can be given a member that did not come from the filtered list.
void CheckerInGameDaifugoMenu::SetMember(const std::shared_ptr<MstIdolMember>& member) {
  if (!member || member->isGraduate) return;
  selectMember = member;
  if (CheckerDaifugoScene* scene = checkerDaifugoScene.get()) scene->SetMember(member->memberId);
}

// Listener of the dropdown; an index outside dicMembers is ignored and the current member stays.
void CheckerInGameDaifugoMenu::OnChangeMember(int value) {
  if (value < 0 || value >= static_cast<int>(dicMembers.size())) return;
  SetMember(dicMembers[static_cast<std::size_t>(value)].second);
}

// Moves one option back or on and stops at the ends: with five options, value 4 and isNext give
// target 5, which is dropped after the sound has played. SetMember is not called here; the change
// relies on the dropdown's onValueChanged listener, wired in the template, to reach it.
void CheckerInGameDaifugoMenu::OnListMemberChange(bool isNext) {
  popupsound::Button();
  if (!ddMember) return;
  const int target = ddMember->value() + (isNext ? 1 : -1);
  if (target < 0 || target >= static_cast<int>(ddMember->options.size())) return;
  ddMember->SetValue(target);
}

// The check comes before the sound, so a press with no member chosen is silent.
void CheckerInGameDaifugoMenu::OnHonnin() {
  if (!selectMember || selectMember->isGraduate) return;
  popupsound::Button();
  if (CheckerDaifugoScene* scene = checkerDaifugoScene.get())
    scene->ShowHonnin(selectMember->memberId);
}

// The code goes on unchecked, as the scene's ShowCutIn ignores codes it does not know.
void CheckerInGameDaifugoMenu::OnCutin(int cutin) {
  popupsound::Button();
  if (CheckerDaifugoScene* scene = checkerDaifugoScene.get()) scene->ShowCutIn(cutin);
}

void CheckerInGameDaifugoMenu::OnTitle() {
  popupsound::Button();
  if (AudioManager* audio = AudioManager::Instance()) audio->StopBGM();
  // Set before the load is asked for, so that the choice is already in place when the "menu" scene
  // starts.
  GameData::Instance().selectScene = TitleSceneIds::TITLE;
  LoadScene("menu");
}

void CheckerInGameDaifugoMenu::OnOutGame() {
  LoadScene("Checker_Out");
}

void CheckerInGameDaifugoMenu::OnVoice() {
  LoadScene("Checker_voice");
}

namespace {

constexpr engine::Color kMenu = engine::Color::FromRGBA8(0x20, 0x18, 0x30, 0xD0);
constexpr engine::Color kCutin = engine::Color::FromRGBA8(0xD0, 0x80, 0x1C);
constexpr engine::Color kHonnin = engine::Color::FromRGBA8(0xF2, 0x9E, 0xC4);
constexpr engine::Color kWayOut = engine::Color::FromRGBA8(0x8C, 0xB4, 0xE6);

// The cut-in buttons' captions, by code.
constexpr const char* kCutinCaptions[CheckerInGameDaifugoMenu::kCutinCount] = {
    "革命", "革命返し", "8切り", "スペ3返し", "しばり", "激しば", "階段", "反則上がり", "都落ち"};

}  // namespace

// The listeners hold a plain reference to self. That component sits on root and the controls are
// built under the same root, so they belong to one object tree. The dropdown gets its options only
// later, in Initialize.
engine::Template<CheckerInGameDaifugoMenu> CheckerInGameDaifugoMenuTemplate() {
  return {"CheckerInGameDaifugoMenu", [](engine::Node& root) -> CheckerInGameDaifugoMenu& {
            root.rect().sizeDelta = {620, 700};
            ui::Image(root, "bg", ui::Fill(), nullptr, kMenu);
            auto& self = root.AddComponent<CheckerInGameDaifugoMenu>();
            ui::Label(root, "txtMember", {.pos = {0, 316}, .size = {560, 40}}, 24, "メンバー");
            popupui::CaptionButton(root, "btnPrevMember", {.pos = {-240, 256}, .size = {110, 64}},
                                   "前へ")
                .onClick.AddListener([&self] { self.OnListMemberChange(false); });
            self.ddMember = &appui::Choice(root, "ddMember", {.pos = {0, 256}, .size = {340, 64}});
            self.ddMember->onValueChanged.AddListener([&self](int v) { self.OnChangeMember(v); });
            popupui::CaptionButton(root, "btnNextMember", {.pos = {240, 256}, .size = {110, 64}},
                                   "次へ")
                .onClick.AddListener([&self] { self.OnListMemberChange(true); });
            ui::Label(root, "txtCutin", {.pos = {0, 186}, .size = {560, 40}}, 24, "カットイン");
            // Three buttons to a row, filled from the left and then downwards: code 5 is column 2,
            // row 1, so x = -205 + 410 = 205 and y = 126 - 88 = 38.
            for (int code = 0; code < CheckerInGameDaifugoMenu::kCutinCount; ++code) {
              const float x = -205.0f + 205.0f * static_cast<float>(code % 3);
              const float y = 126.0f - 88.0f * static_cast<float>(code / 3);
              // The listener takes code by value; a reference to the loop variable would not
              // outlive the loop.
              ui::CaptionButton(root, "btnCutin" + std::to_string(code),
                                {.pos = {x, y}, .size = {190, 76}}, kCutinCaptions[code], kCutin,
                                {.fontSize = 26})
                  .onClick.AddListener([&self, code] { self.OnCutin(code); });
            }
            popupui::CaptionButton(root, "btnHonnin", {.pos = {0, -150}, .size = {400, 80}},
                                   "本人登場", kHonnin)
                .onClick.AddListener([&self] { self.OnHonnin(); });
            // The order matters: the tests on i below pick each button's action by its place in
            // this array.
            const std::pair<const char*, const char*> wayOut[] = {
                {"btnOutGame", "アウトゲーム"}, {"btnVoice", "ボイス"}, {"btnTitle", "タイトル"}};
            for (int i = 0; i < 3; ++i) {
              engine::Button& button = popupui::CaptionButton(
                  root, wayOut[i].first,
                  {.pos = {-205.0f + 205.0f * static_cast<float>(i), -280}, .size = {190, 76}},
                  wayOut[i].second, kWayOut);
              if (i == 0) button.onClick.AddListener([&self] { self.OnOutGame(); });
              if (i == 1) button.onClick.AddListener([&self] { self.OnVoice(); });
              if (i == 2) button.onClick.AddListener([&self] { self.OnTitle(); });
            }
            return self;
          }};
}

}  // namespace mallowfen::daifugo::InGameChecker

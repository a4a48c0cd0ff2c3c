#include "app/placeholder/PlaceholderPanels.h"

#include <string_view>

#include "app/Main.h"
#include "app/SceneChanger.h"
#include "data/GameData.h"
#include "data/master/GachaRecords.h"
#include "engine/canvas/Selectable.h"
#include "engine/canvas/Text.h"
#include "foundation/TextFormat.h"
#include "services/audio/AudioManager.h"
#include "ui/Layout.h"
#include "ui/MenuPopup.h"

namespace {

const engine::Color kPage = engine::Color::FromRGBA8(0xF6, 0xE7, 0xEE);
const engine::Color kButton = engine::Color::FromRGBA8(0xC8, 0x5A, 0x9A);
const engine::Color kInk = engine::Color::FromRGBA8(0x30, 0x20, 0x30);

engine::Button& CaptionButton(engine::Node& parent, const char* name, const ui::Rect& rect,
                              const char* caption) {
  return ui::CaptionButton(parent, name, rect, caption, kButton,
                           {.fontSize = 28, .textName = "txt"});
}

engine::Text& InkLabel(engine::Node& parent, const char* name, const ui::Rect& rect, float size,
                       std::string_view text = {}) {
  engine::Text& t = ui::Label(parent, name, rect, size, text);
  t.SetColor(kInk);
  return t;
}

engine::Node& Page(engine::Node& parent, const char* name) {
  engine::Node& root = ui::Stretch(parent, name);
  ui::Image(root, "bg", ui::Fill(), nullptr, kPage);
  return root;
}

void ButtonSound() {
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayButtonSE();
}

// Every out-game tab plays the out-game tune; the same tune again goes on.
void OutGameTune() {
  if (AudioManager* audio = AudioManager::Instance())
    audio->PlayBGM("BGM_01", GameData::Instance().enableBgmIntro);
}

}  // namespace

// --- PlaceholderPage

void PlaceholderPage::Show(bool active) {
  node().SetActive(active);
  if (active) OutGameTune();
  if (active && txtCall) txtCall->text = label;
}

void PlaceholderPage::Show(bool active, int exchangeType) {
  node().SetActive(active);
  if (active) OutGameTune();
  if (active && txtCall) txtCall->text = mallowfen::Format("{0} {1}", label, exchangeType);
}

// --- the pages

namespace {

// The heading of each stand-in page: the tab's name as the footer writes it.
const char* Heading(std::string_view label) {
  if (label == "Home") return "ホーム";
  if (label == "Gacha") return "ガチャ";
  if (label == "Collection") return "コレクション";
  if (label == "Shop") return "ショップ";
  if (label == "Exchange") return "交換所";
  return "";
}

}  // namespace

PlaceholderPage& BuildPlaceholderPage(engine::Node& panels, const char* label) {
  engine::Node& root = Page(panels, label);
  auto& page = root.AddComponent<PlaceholderPage>();
  page.label = label;
  InkLabel(root, "txtLabel", {.pos = {0, 200}, .size = {560, 80}}, 44, Heading(label));
  page.txtCall = &InkLabel(root, "txtCall", {.pos = {0, 0}, .size = {560, 60}}, 32);
  if (page.label == "Gacha") {
    CaptionButton(root, "btnDraw", {.pos = {0, -140}, .size = {300, 96}}, "ガチャを引く")
        .onClick.AddListener([] {
          ButtonSound();
          Main::LoadGacha();
        });
  }
  root.SetActive(false);
  return page;
}

namespace {

engine::Node& SceneStandIn(engine::Node& canvas, const char* name, const char* heading) {
  engine::Node& root = Page(canvas, name);
  InkLabel(root, "txtLabel", {.pos = {0, 420}, .size = {560, 80}}, 44, heading);
  CaptionButton(root, "btnExit", {.pos = {0, -420}, .size = {280, 96}}, "もどる")
      .onClick.AddListener([] {
        ButtonSound();
        Main::LoadMenu();
      });
  return root;
}

// Opens the curtain on the scene's first frame, once everything is built.
class OpenCurtainOnStart : public engine::Component {
 protected:
  void Start() override {
    if (SceneChanger* changer = SceneChanger::Instance()) changer->Open(false);
  }
};

}  // namespace

void BuildPlaceholderGacha(engine::Node& canvas) {
  engine::Node& root = SceneStandIn(canvas, "Gacha", "Gacha");
  const auto& prizes = GameData::Instance().gacha_winPrizeList;
  const int n = prizes ? static_cast<int>(prizes->size()) : 0;
  for (int i = 0; i < n && i < 10; ++i) {
    const auto& prize = (*prizes)[static_cast<std::size_t>(i)];
    engine::Node& row = ui::ListItem(root, i, {.pos = {0, 300.0f - 60.0f * i}, .size = {560, 50}});
    InkLabel(row, "txtPrize", ui::Fill(), 26,
             prize ? mallowfen::Format("prize {0}{1}", prize->prizeId, prize->isNew ? " NEW" : "")
                   : std::string("-"));
  }
  root.AddComponent<OpenCurtainOnStart>();
}

#include "app/placeholder/PlaceholderPanels.h"

#include <memory>
#include <utility>

#include "api/Client.h"
#include "api/protocol/login.h"
#include "app/Main.h"
#include "app/SceneChanger.h"
#include "app/TitleScene.h"
#include "app/title/Title.h"
#include "data/ConstLanguage.h"
#include "data/GameData.h"
#include "data/master/GachaRecords.h"
#include "data/master/MasterData.h"
#include "data/model/userData.h"
#include "engine/canvas/Selectable.h"
#include "engine/canvas/Text.h"
#include "engine/scene/SceneManager.h"
#include "foundation/TextFormat.h"
#include "match/Game.h"
#include "match/Player.h"
#include "services/audio/AudioManager.h"
#include "services/purchase/PurchaseManager.h"
#include "ui/Indicator.h"
#include "ui/Layout.h"
#include "ui/MenuPopup.h"

namespace {

const engine::Color kPage = engine::Color::FromRGBA8(0xF6, 0xE7, 0xEE);
const engine::Color kBar = engine::Color::FromRGBA8(0x6A, 0x2C, 0x5A);
const engine::Color kButton = engine::Color::FromRGBA8(0xC8, 0x5A, 0x9A);
const engine::Color kInk = engine::Color::FromRGBA8(0x30, 0x20, 0x30);

engine::Button& CaptionButton(engine::Node& parent, const char* name, const ui::Rect& rect,
                              const char* caption) {
  engine::Button& button = ui::Button(parent, name, rect, nullptr);
  if (auto* image = button.node().GetComponent<engine::Image>()) image->SetColor(kButton);
  ui::Label(button.node(), "txt", ui::Fill(), 28, caption);
  return button;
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
  if (active && txtCall) txtCall->text = label + " " + std::to_string(exchangeType);
}

// --- PlaceholderHome

void PlaceholderHome::Show(bool active) {
  node().SetActive(active);
  if (active) {
    ++showCount;
    OutGameTune();
  } else if (AudioManager* audio = AudioManager::Instance()) {
    audio->StopMemberVoice();
  }
}

void PlaceholderHome::UpdateAds(MenuDate, MenuDate) {}

void PlaceholderHome::OnStartSingle() {
  ButtonSound();
  Main* main = Main::Instance();
  if (!main) return;
  GameData::Instance().useHeartCnt = 1;
  main->StartSingleGame();
}

void PlaceholderHome::OnStartMulti() {
  ButtonSound();
  if (Main* main = Main::Instance()) main->StartMultiGame(nullptr);
}

// --- PlaceholderHeader

void PlaceholderHeader::Show(bool active, bool /*isHome*/) {
  node().SetActive(active);
}

void PlaceholderHeader::SetData(const std::shared_ptr<userData>& data) {
  ++setDataCount;
  if (!data) return;
  if (txtName) txtName->text = data->playerName;
  if (txtNumbers)
    txtNumbers->text = "♥ " + std::to_string(data->heart) + "   coin " + std::to_string(data->coin);
}

// --- PlaceholderFooter

void PlaceholderFooter::Show(bool active, int id, bool /*isHome*/) {
  node().SetActive(active);
  selected = id;
}

void PlaceholderFooter::OnTab(int id) {
  if (isClicked) return;
  TitleScene* scene = TitleScene::Instance();
  if (!scene) return;
  ButtonSound();
  switch (id) {
    case TitleScene::FOOTER_HOME:
      scene->ShowHome();
      break;
    case TitleScene::FOOTER_COLLECTION:
      scene->ShowCollection();
      break;
    case TitleScene::FOOTER_GACHA:
      scene->ShowGacha();
      break;
    case TitleScene::FOOTER_SHOP:
      scene->ShowShop();
      break;
    case TitleScene::FOOTER_EXCHANGE:
      scene->ShowExchange(0);
      break;
    default:
      break;
  }
}

// --- PlaceholderBannerPopups

void PlaceholderBannerPopups::ShowNotice() {
  MenuPopup::ShowDialogOK("", "Notice", nullptr, false);
}
void PlaceholderBannerPopups::ShowEvent() {
  MenuPopup::ShowDialogOK("", "Event", nullptr, false);
}
void PlaceholderBannerPopups::ShowMission() {
  MenuPopup::ShowDialogOK("", "Mission", nullptr, false);
}
void PlaceholderBannerPopups::ShowNoticeDetail(const std::string& title, const std::string&,
                                               const std::string&, const std::string&) {
  MenuPopup::ShowDialogOK(title, "NoticeDetail", nullptr, false);
}
void PlaceholderBannerPopups::ShowEventDetail(const std::string& title, const std::string&,
                                              const std::string&, const std::string&) {
  MenuPopup::ShowDialogOK(title, "EventDetail", nullptr, false);
}

// --- builders

namespace {

template <class T>
T& LabelledPage(engine::Node& parent, const char* name, const char* label) {
  engine::Node& root = Page(parent, name);
  auto& page = root.AddComponent<T>();
  InkLabel(root, "txtLabel", {.pos = {0, 200}, .size = {560, 80}}, 44, label);
  return page;
}

}  // namespace

void BuildPlaceholderMenu(engine::Node& canvas, TitleScene& scene,
                          const std::function<HomePanel*(engine::Node& panels)>& buildHome) {
  engine::Node& panels = ui::Stretch(canvas, "Panels");

  // Title
  scene.title = &engine::Instantiate(TitleTemplate(), panels);
  // Home
  if (buildHome) {
    scene.home = buildHome(panels);
  } else {
    engine::Node& root = Page(panels, "Home");
    auto& home = root.AddComponent<PlaceholderHome>();
    InkLabel(root, "txtLabel", {.pos = {0, 200}, .size = {560, 80}}, 44, "Home");
    CaptionButton(root, "btnStartSingle", {.pos = {0, 0}, .size = {360, 100}}, "ひとりで遊ぶ")
        .onClick.AddListener([&home] { home.OnStartSingle(); });
    CaptionButton(root, "btnStartMulti", {.pos = {0, -140}, .size = {360, 100}}, "みんなで遊ぶ")
        .onClick.AddListener([&home] { home.OnStartMulti(); });
    // The settings menu, as the real Home's menu button.
    CaptionButton(root, "btnMenu", {.pos = {220, 380}, .size = {160, 72}}, "メニュー")
        .onClick.AddListener([] {
          if (AudioManager* audio = AudioManager::Instance()) audio->PlayButtonSE();
          MenuPopup::ShowMenu();
        });
    scene.home = &home;
  }
  auto& gacha = LabelledPage<PlaceholderPage>(panels, "Gacha", "Gacha");
  gacha.label = "Gacha";
  gacha.txtCall = &InkLabel(gacha.node(), "txtCall", {.pos = {0, 0}, .size = {560, 60}}, 32);
  // Stands in for a draw: the gacha scene and back.
  CaptionButton(gacha.node(), "btnDraw", {.pos = {0, -140}, .size = {300, 96}}, "ガチャを引く")
      .onClick.AddListener([] {
        ButtonSound();
        Main::LoadGacha();
      });
  scene.gacha = &gacha;
  auto& collection = LabelledPage<PlaceholderPage>(panels, "Collection", "Collection");
  collection.label = "Collection";
  collection.txtCall =
      &InkLabel(collection.node(), "txtCall", {.pos = {0, 0}, .size = {560, 60}}, 32);
  scene.collection = &collection;
  auto& shop = LabelledPage<PlaceholderPage>(panels, "Shop", "Shop");
  shop.label = "Shop";
  shop.txtCall = &InkLabel(shop.node(), "txtCall", {.pos = {0, 0}, .size = {560, 60}}, 32);
  scene.shop = &shop;
  auto& exchange = LabelledPage<PlaceholderPage>(panels, "Exchange", "Exchange");
  exchange.label = "Exchange";
  exchange.txtCall = &InkLabel(exchange.node(), "txtCall", {.pos = {0, 0}, .size = {560, 60}}, 32);
  scene.exchange = &exchange;

  // Header
  {
    engine::Node& root = ui::Box(canvas, "Header",
                                 {.pos = {0, 0},
                                  .size = {0, 110},
                                  .anchor = ui::kTopLeft,
                                  .pivot = ui::kTop,
                                  .anchorMax = engine::Vector2{1, 1}});
    ui::Image(root, "bg", ui::Fill(), nullptr, kBar);
    auto& header = root.AddComponent<PlaceholderHeader>();
    header.txtName = &ui::PlainLabel(root, "txtName", {.pos = {-150, 0}, .size = {300, 50}}, 26);
    header.txtNumbers = &ui::Label(root, "txtNumbers", {.pos = {150, 0}, .size = {300, 50}}, 24);
    root.SetActive(false);
    scene.header = &header;
  }
  // Footer
  {
    engine::Node& root = ui::Box(canvas, "Footer",
                                 {.pos = {0, 0},
                                  .size = {0, 120},
                                  .anchor = ui::kBottomLeft,
                                  .pivot = ui::kBottom,
                                  .anchorMax = engine::Vector2{1, 0}});
    ui::Image(root, "bg", ui::Fill(), nullptr, kBar);
    auto& footer = root.AddComponent<PlaceholderFooter>();
    struct Tab {
      const char* name;
      const char* caption;
      int id;
    };
    const Tab tabs[] = {{"btnHome", "Home", TitleScene::FOOTER_HOME},
                        {"btnCollection", "Collection", TitleScene::FOOTER_COLLECTION},
                        {"btnGacha", "Gacha", TitleScene::FOOTER_GACHA},
                        {"btnShop", "Shop", TitleScene::FOOTER_SHOP},
                        {"btnExchange", "Exchange", TitleScene::FOOTER_EXCHANGE}};
    for (int i = 0; i < 5; ++i) {
      const Tab& tab = tabs[i];
      CaptionButton(root, tab.name, {.pos = {-256.0f + 128.0f * i, 0}, .size = {120, 100}},
                    tab.caption)
          .onClick.AddListener([&footer, id = tab.id] { footer.OnTab(id); });
    }
    root.SetActive(false);
    scene.footer = &footer;
  }
  static PlaceholderBannerPopups banners;
  scene.bannerPopups = &banners;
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
             prize ? "prize " + std::to_string(prize->prizeId) + (prize->isNew ? " NEW" : "")
                   : std::string("-"));
  }
  root.AddComponent<OpenCurtainOnStart>();
}

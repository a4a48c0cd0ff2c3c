/*
 * Keeps a list of named page builders and builds a scene with a button for each, showing one page
 * at a time under a shared node. RegisterCollectionDev fills the list and registers the scene;
 * Build later walks the list to make the button bar, then adds the popup layer and the scene
 * changer. A tap runs ShowPage, which retires the page shown and calls the chosen builder on a
 * fresh node. Pages have to be registered before the scene is built.
 */
#include "collection/dev/CollectionDev.h"

#include <utility>
#include <vector>

#include "app/Main.h"
#include "app/SceneChanger.h"
#include "collection/dev/CardsDevPage.h"
#include "collection/dev/CheerDevPage.h"
#include "collection/dev/DecksDevPage.h"
#include "engine/canvas/Canvas.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "services/audio/AudioManager.h"
#include "ui/Layout.h"
#include "ui/PopupLayer.h"

namespace collection::dev {
namespace {

const engine::Color kPage = engine::Color::FromRGBA8(0xF6, 0xE7, 0xEE);
const engine::Color kBar = engine::Color::FromRGBA8(0x5A, 0x3A, 0x6A);
const engine::Color kButton = engine::Color::FromRGBA8(0xC8, 0x5A, 0x9A);

struct Page {
  std::string name;
  std::string caption;
  PageBuilder build;
};

// The list is made on the first call, so a page can be registered at any point of start-up without
// depending on the order of static initialisation.
std::vector<Page>& Pages() {
  static std::vector<Page> pages;
  return pages;
}

void ButtonSound() {
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayButtonSE();
}

// Opens the curtain on the scene's first frame, once everything is built.
class OpenCurtainOnStart : public engine::Component {
 protected:
  void Start() override {
    if (SceneChanger* changer = SceneChanger::Instance()) changer->Open(false);
  }
};

// The page area: one page at a time, the one shown destroyed before the
// next is built.
void ShowPage(engine::Node& pages, const Page& page) {
  // The index moves on after each Destroy, which is right only while Destroy leaves the child in
  // the list until later; if it were removed at once, the child after it would be skipped.
  for (std::size_t i = 0; i < pages.childCount(); ++i) {
    engine::Node* old = pages.GetChild(i);
    old->SetName("closing");  // the new page's path is its own at once
    old->SetActive(false);
    old->Destroy();
  }
  engine::Node& node = ui::Stretch(pages, page.name);
  page.build(node);
}

void Build() {
  engine::Node& canvas = engine::SceneManager::CreateRoot("Canvas");
  canvas.AddComponent<engine::Canvas>();
  canvas.AddComponent<engine::CanvasScaler>();

  engine::Node& root = ui::Stretch(canvas, "CollectionDev");
  ui::Image(root, "bg", ui::Fill(), nullptr, kPage);
  engine::Node& pages = ui::Stretch(root, "pages", ui::Insets{.top = 76});
  // With the anchors spread from the left corner to the right one, a width of 0 means the full
  // width of root. The height of 76 equals the top inset of "pages", so bar and page don't
  // overlap.
  engine::Node& bar = ui::Box(root, "pageBar",
                              {.pos = {0, 0},
                               .size = {0, 76},
                               .anchor = ui::kTopLeft,
                               .pivot = ui::kTop,
                               .anchorMax = ui::kTopRight});
  ui::Image(bar, "bg", ui::Fill(), nullptr, kBar);
  // The inset of 130 keeps the row clear of "btnExit", which takes 110 plus its offset of 8 from
  // the right edge and so leaves a gap of 12.
  engine::Node& buttons = ui::Stretch(bar, "buttons", ui::Insets{.right = 130});
  ui::Row(buttons, 6);
  // Each listener keeps a reference to its Page inside the vector; a page added after this loop
  // could make the vector move its elements and leave those references dangling.
  for (const Page& page : Pages()) {
    ui::CaptionButton(buttons, "btn_" + page.name, {.size = {92, 60}}, page.caption, kButton,
                      {.fontSize = 24})
        .onClick.AddListener([&pages, &page] {
          ButtonSound();
          ShowPage(pages, page);
        });
  }
  ui::CaptionButton(bar, "btnExit",
                    {.pos = {-8, 0}, .size = {110, 60}, .anchor = ui::kRight, .pivot = ui::kRight},
                    "もどる", kButton, {.fontSize = 24})
      .onClick.AddListener([] {
        ButtonSound();
        Main::LoadMenu();
      });

  // Both go in beside root and not under "pages", so ShowPage, which clears the children of
  // "pages", doesn't touch them.
  PopupLayer::Build(canvas);
  engine::Instantiate(SceneChangerTemplate(), canvas);
  // Added last, because its Start looks up the SceneChanger that the line above puts into the
  // scene.
  root.AddComponent<OpenCurtainOnStart>();
}

}  // namespace

void RegisterPage(std::string name, std::string caption, PageBuilder build) {
  Pages().push_back({std::move(name), std::move(caption), std::move(build)});
}

void RegisterCollectionDev() {
  // Makes a second call do nothing. It also means that no other page may be added before this
  // call, or neither these pages nor the scene would be registered.
  if (!Pages().empty()) return;
  RegisterPage("decks", "デッキ", BuildDecksPage);
  RegisterPage("gp", "GP", BuildGpDeckPage);
  RegisterPage("cards", "カード", BuildCardsPage);
  RegisterPage("cardget", "獲得", BuildCardGetPage);
  RegisterPage("cheer", "応援", BuildCheerPage);
  engine::SceneManager::Register("collection-dev", Build);
}

}  // namespace collection::dev

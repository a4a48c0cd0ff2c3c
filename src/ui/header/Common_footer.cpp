/*
 * Lays out the five-tab bottom bar and turns a tap into a tab switch on TitleSceneService. The
 * template builds each button and appends its image to imgs and its pictures to imgSprite in the
 * same pass, so the tab id indexes both lists. Show then uses that index to pick one picture per
 * tab. The tap handlers read isClicked but do not change it, so whoever locks the bar must also
 * unlock it through UpdateClick.
 */
#include "ui/header/Common_footer.h"

#include <string>
#include <utility>

#include "engine/canvas/Selectable.h"
#include "ui/Layout.h"
#include "ui/PopupSounds.h"
#include "ui/TitleSceneService.h"
#include "ui/header/HeaderArt.h"

void Common_footer::Show(bool active, int id, bool isHome) {
  if (active) {
    for (std::size_t i = 0; i < imgs.size(); ++i) {
      // A tab is left as it is when its image is gone or it has no sprite set, so lists of unequal
      // length are never read past their end.
      if (!imgs[i] || i >= imgSprite.size()) continue;
      const TabSprites& s = imgSprite[i];
      // With id 2 away from Home, tab 2 gets its active picture and tabs 0, 1, 3 and 4 get
      // other_normal. An id outside the list highlights no tab.
      imgs[i]->SetSprite(static_cast<int>(i) == id ? s.active
                         : isHome                  ? s.home_normal
                                                   : s.other_normal);
    }
    if (goGradation) goGradation->SetActive(!isHome);
  }
  node().SetActive(active);
}

namespace {

// The common steps of a tab button.
template <class Switch>
void Tab(bool locked, Switch to) {
  // The lock is tested before the sound, so a locked tap is silent as well as without effect.
  if (locked) return;
  popupsound::Button();
  if (TitleSceneService* title = TitleSceneService::Instance()) to(*title);
}

}  // namespace

void Common_footer::OnClickHome() {
  Tab(isClicked, [](TitleSceneService& t) { t.ShowHome(); });
}

void Common_footer::OnClickCollection() {
  Tab(isClicked, [](TitleSceneService& t) { t.ShowCollection(); });
}

void Common_footer::OnClickGach() {
  Tab(isClicked, [](TitleSceneService& t) { t.ShowGacha(); });
}

void Common_footer::OnClickShop() {
  Tab(isClicked, [](TitleSceneService& t) { t.ShowShop(); });
}

void Common_footer::OnClickExchange() {
  Tab(isClicked, [](TitleSceneService& t) { t.ShowExchange(0); });
}

namespace {

// Indexed by tab id; used only for tabs whose home_normal picture did not load.
constexpr const char* kCaptions[Common_footer::TAB_COUNT] = {"ホーム", "コレクション", "ガチャ",
                                                             "ショップ", "交換所"};

}  // namespace

engine::Template<Common_footer> Common_footerTemplate() {
  return {"Common_footer", [](engine::Node& root) -> Common_footer& {
            ui::Rect{.pos = {0, 0},
                     .size = {0, 110},
                     .anchor = ui::kBottomLeft,
                     .pivot = ui::kBottom,
                     .anchorMax = ui::kBottomRight}
                .ApplyTo(root.rect());
            auto& self = root.AddComponent<Common_footer>();
            self.goGradation = ui::Image(root, "goGradation",
                                         {.pos = {0, 0},
                                          .size = {0, 140},
                                          .anchor = ui::kBottomLeft,
                                          .pivot = ui::kBottom,
                                          .anchorMax = ui::kBottomRight},
                                         headerart::Load("ui/footer/gradation"),
                                         engine::Color::FromRGBA8(0x1A, 0x10, 0x24, 0xC0))
                                   .node();
            using Handler = void (Common_footer::*)();
            // Must stay in tab id order, because the loop below pairs entry i with button i.
            constexpr Handler kHandlers[Common_footer::TAB_COUNT] = {
                &Common_footer::OnClickHome, &Common_footer::OnClickCollection,
                &Common_footer::OnClickGach, &Common_footer::OnClickShop,
                &Common_footer::OnClickExchange};
            for (int i = 0; i < Common_footer::TAB_COUNT; ++i) {
              const std::string tab(headerart::TabName(i));
              Common_footer::TabSprites sprites{
                  headerart::Load("ui/footer/tab_" + tab + "_home_normal"),
                  headerart::Load("ui/footer/tab_" + tab + "_other_normal"),
                  headerart::Load("ui/footer/tab_" + tab + "_active")};
              // Each tab is 128 wide, so tab 4 starts at 512 and the row ends at 640.
              auto& button = ui::Button(root, "tab" + std::to_string(i),
                                        {.pos = {i * 128.0f, 0},
                                         .size = {128, 110},
                                         .anchor = ui::kBottomLeft,
                                         .pivot = ui::kBottomLeft},
                                        sprites.home_normal);
              if (!sprites.home_normal)
                ui::Label(button.node(), "Text", ui::Fill(), 20, kCaptions[i]);
              // Copied into the listener by value, since this variable ends with the loop pass
              // while the button lives on.
              const Handler h = kHandlers[i];
              button.onClick.AddListener([&self, h] { (self.*h)(); });
              self.imgs.emplace_back(button.node().GetComponent<engine::Image>());
              // Moved only here, after the button and the caption test above have read
              // home_normal.
              self.imgSprite.push_back(std::move(sprites));
            }
            return self;
          }};
}

/*
 * Loads the chosen member's guide package, then the pictures in it, and shows the one whose slot
 * is current. SetGuide and the arriving pictures both end in ShowSlot, so it does not matter which
 * comes first. Each Init raises request_, and the load callbacks compare their own number with it
 * to tell whether they still count. holding_ records that a package came, so that it is given back
 * once.
 */
#include "checker/in/CheckerNavigationView.h"

#include <utility>

#include "checker/in/CheckerDaifugoScene.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Selectable.h"
#include "engine/canvas/Text.h"
#include "engine/scene/Node.h"
#include "foundation/TextFormat.h"
#include "match/Game.h"
#include "services/assets/BundleManager.h"
#include "ui/Layout.h"
#include "ui/PopupSounds.h"
#include "ui/PopupWidgets.h"

namespace mallowfen::daifugo::InGameChecker {

// Resets the slots and the caption but leaves the image alone, so an earlier member's picture
// stays up until the new one's current slot arrives. The caption is written by the SetGuide call
// that the scene makes next.
void CheckerNavigationView::Init(CheckerDaifugoScene* owner, int id) {
  scene = owner;
  memberId = id;
  imageId = 0;
  guideIndex = 0;
  if (engine::Text* text = text_guide.get()) text->text.clear();
  guideSprites = {};
  LoadResorce();
}

// Works from assetBundleName, so it has to run before that name changes. A second call does
// nothing, since holding_ is then false.
void CheckerNavigationView::ReleasePackage() {
  if (holding_ && !assetBundleName.empty())
    BundleManager::Ensure().UnloadAssetBundle(assetBundleName);
  holding_ = false;
}

void CheckerNavigationView::LoadResorce() {
  // The earlier member's package goes back; an answer still on its way for
  // it is given back when it comes.
  ReleasePackage();
  // Raised even when no package is asked for below, so that choosing member 0 also outdates the
  // answers still on their way.
  const int request = ++request_;
  assetBundleName.clear();
  if (memberId == 0) return;
  // Member 12 gives "guidemember12".
  assetBundleName = Format(kBundleFormat, memberId);
  const int id = memberId;
  // The callback carries its own copy of the name, because assetBundleName may belong to another
  // member by the time the answer comes.
  BundleManager::Ensure().LoadAssetBundle(
      assetBundleName,
      [self = engine::Ref<CheckerNavigationView>(this), request, id,
       name = assetBundleName](DownloadedAssetBundlePtr bundle) {
        CheckerNavigationView* me = self.get();
        if (!me || request != me->request_) {
          if (bundle) BundleManager::Ensure().UnloadAssetBundle(name);
          return;
        }
        // A failed load leaves holding_ false and the slots empty, so there is nothing to give
        // back later.
        if (!bundle) return;
        me->holding_ = true;
        for (std::size_t i = 0; i < types.size(); ++i) {
          // Slot 1 of member 12 asks for "guide_B_12".
          BundleManager::Ensure().LoadAsset<engine::Sprite>(
              name, Format(kSpriteFormat, types[i], id),
              [self, request, i](engine::SpritePtr sprite) {
                CheckerNavigationView* v = self.get();
                // Checked again for each picture, as the member may change between the package's
                // arrival and the picture's.
                if (!v || request != v->request_) return;
                v->guideSprites[i] = std::move(sprite);
                // SetGuide may have run while this slot was still empty, so the current picture is
                // shown on arrival; the others wait for their turn.
                if (static_cast<int>(i) == v->imageId) v->ShowSlot(v->imageId);
              },
              me);
        }
      },
      this);
}

void CheckerNavigationView::ShowSlot(int slot) {
  engine::Image* image = image_guide.get();
  if (!image || slot < 0 || slot >= static_cast<int>(guideSprites.size())) return;
  const engine::SpritePtr& sprite = guideSprites[static_cast<std::size_t>(slot)];
  // An empty slot leaves the picture shown before.
  if (!sprite) return;
  image->SetSprite(sprite);
  image->node().SetActive(true);
}

// Wraps both ways: with eight slots, 8 becomes 0, and -1 becomes (-1 + 8) % 8 = 7. Adding n is
// needed because % keeps the sign of a negative index. The caption counts from 1 and changes even
// if the picture has not come.
void CheckerNavigationView::SetGuide(int index) {
  const int n = static_cast<int>(types.size());
  guideIndex = ((index % n) + n) % n;
  imageId = guideIndex;
  ShowSlot(imageId);
  if (engine::Text* text = text_guide.get()) text->text = Format(kCaptionFormat, guideIndex + 1);
}

void CheckerNavigationView::OnNextGuide() {
  popupsound::Button();
  SetGuide(guideIndex + 1);
}

void CheckerNavigationView::Update() {
  if (engine::Node* window = serifWindow.get()) window->SetActive(Game::Instance().guideActive);
}

void CheckerNavigationView::OnDestroy() {
  // Outdates the loads still under way, so that a package arriving later is given back instead of
  // kept.
  ++request_;
  ReleasePackage();
}

namespace {

constexpr engine::Color kWindow = engine::Color::FromRGBA8(0xFF, 0xFF, 0xFF, 0xE8);
constexpr engine::Color kFrame = engine::Color::FromRGBA8(0x30, 0x26, 0x40, 0xA0);

}  // namespace

engine::Template<CheckerNavigationView> CheckerNavigationViewTemplate() {
  return {"CheckerNavigationView", [](engine::Node& root) -> CheckerNavigationView& {
            root.rect().sizeDelta = {600, 300};
            ui::Image(root, "frame", ui::Fill(), nullptr, kFrame);
            auto& self = root.AddComponent<CheckerNavigationView>();
            engine::Image& picture =
                ui::Image(root, "image_guide", {.pos = {-160, 0}, .size = {256, 256}}, nullptr);
            // Hidden until ShowSlot has a first picture to put in it.
            picture.node().SetActive(false);
            self.image_guide = &picture;
            engine::Image& window = ui::Image(
                root, "serifWindow", {.pos = {140, 50}, .size = {300, 150}}, nullptr, kWindow);
            self.serifWindow = &window.node();
            // A child of the window, so the caption is hidden and shown with it.
            self.text_guide = &popupui::Text(window.node(), "text_guide", ui::Fill(12), 26);
            popupui::CaptionButton(root, "btnNextGuide", {.pos = {140, -90}, .size = {260, 72}},
                                   "次のガイド画像")
                .onClick.AddListener([&self] { self.OnNextGuide(); });
            return self;
          }};
}

}  // namespace mallowfen::daifugo::InGameChecker

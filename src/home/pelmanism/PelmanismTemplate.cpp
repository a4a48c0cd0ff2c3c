/*
 * Builds the node trees of the two picture-matching popups in code, together with the card and the
 * good and bad effects they use. Both popups share one layout and differ in component type and
 * board size. The popup only stores the card, effect and dialog templates; no card is made here,
 * so boardParent starts empty. Clip, state and event names set here must match the strings that
 * the components play and query.
 */
#include <memory>
#include <string>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "home/pelmanism/PelmanismBase.h"
#include "ui/Layout.h"
#include "ui/PopupWidgets.h"
#include "ui/header/HeaderArt.h"

namespace {

const engine::Color kBoard = engine::Color::FromRGBA8(0x2E, 0x4A, 0x7A);
const engine::Color kFace = engine::Color::FromRGBA8(0xFF, 0xFF, 0xFF);
const engine::Color kDark = engine::Color::FromRGBA8(0x00, 0x00, 0x00, 0x90);

engine::Template<PelmanismItem> ItemTemplate() {
  return {"PelmanismItem", [](engine::Node& root) -> PelmanismItem& {
            ui::Rect{.size = {150, 150}}.ApplyTo(root.rect());
            auto& self = root.AddComponent<PelmanismItem>();
            // The button fills the card and its image is clear, so it takes the taps without being
            // seen. The two pictures above it have raycastTarget off; otherwise they would catch
            // the taps first.
            auto& btn = ui::Button(root, "btn", ui::Fill(), nullptr);
            if (auto* image = btn.node().GetComponent<engine::Image>())
              image->SetColor(engine::Color{1, 1, 1, 0});
            btn.onClick.AddListener([&self] { self.OnItemClick(); });
            // The face: the reward's picture, a plain white card without one.
            auto& item = ui::Image(root, "imgItem", ui::Fill(4), nullptr, kFace);
            item.raycastTarget = false;
            self.imgItem = item;
            // Made after the face so that it covers it; the clips show the face just by switching
            // this node off.
            auto& back = ui::Image(root, "imgBack", ui::Fill(),
                                   headerart::Load("pelmanism/card_back"), engine::Color::white());
            back.raycastTarget = false;
            self.imgBack = back;
            auto& animator = root.AddComponent<engine::Animator>();
            animator.AddBool("isNew", true);
            // At rest face down: the turning clips only play when asked for.
            animator.AddState("card_idle", nullptr);
            // Turning back: the card narrows to no width at 0.15 s, and the back appears at that
            // same moment, so the swap is not seen. It is full width again at 0.3 s.
            auto stay = std::make_shared<engine::AnimationClip>("card_stay", 0.3f);
            stay->Active("imgBack", {{0, false}, {0.15f, true}});
            stay->Scale("", {{0, {1, 1, 1}}, {0.15f, {0, 1, 1}}, {0.3f, {1, 1, 1}}});
            animator.AddState("card_stay", stay);
            // The first turn works the same way in reverse: the back goes at 0.2 s, when the width
            // is 0, then the card springs out until 0.5 s.
            auto fresh = std::make_shared<engine::AnimationClip>("card_open_new", 0.5f);
            fresh->Active("imgBack", {{0, true}, {0.2f, false}});
            fresh->Scale(
                "",
                {{0, {1, 1, 1}}, {0.2f, {0, 1.1f, 1}}, {0.5f, {1, 1, 1}, engine::Ease::OutBack}});
            animator.AddState("card_open_new", fresh);
            // No turn here: the back is gone from the first frame. The clip still lasts 0.2 s,
            // which is how long the state runs.
            auto already = std::make_shared<engine::AnimationClip>("card_open_already", 0.2f);
            already->Active("imgBack", {{0, false}});
            animator.AddState("card_open_already", already);
            self.animator = animator;
            return self;
          }};
}

engine::Template<PelmanismAnserEffect> EffectTemplate(const char* name, bool good) {
  return {name, [good](engine::Node& root) -> PelmanismAnserEffect& {
            ui::Rect{.pos = {0, 40}, .size = {460, 300}}.ApplyTo(root.rect());
            auto& self = root.AddComponent<PelmanismAnserEffect>();
            ui::Image(root, "bg", ui::Fill(),
                      headerart::Load(good ? "pelmanism/good" : "pelmanism/bad"),
                      engine::Color::white());
            // Only the good effect has a picture and a text. On the bad one imgItem and
            // txtDescription stay unset, so code that fills them must allow for that.
            if (good) {
              self.imgItem = ui::Image(root, "imgItem", {.pos = {0, 10}, .size = {120, 120}},
                                       nullptr, engine::Color::white());
              self.txtDescription =
                  ui::Label(root, "txtDescription", {.pos = {0, -100}, .size = {420, 44}}, 26);
            }
            auto& animator = root.AddComponent<engine::Animator>();
            auto clip = std::make_shared<engine::AnimationClip>("memory_ef", 1.2f);
            clip->Scale("", {{0, {0.2f, 0.2f, 1}},
                             {0.3f, {1.1f, 1.1f, 1}, engine::Ease::OutBack},
                             {1.2f, {1, 1, 1}}});
            // The event falls on the clip's last moment, 1.2 s, and reaches EndAnimation through
            // the handler below, which is found by the same name.
            clip->Event(1.2f, "EndAnimation");
            animator.AddState("memory_ef", clip);
            animator.OnEvent("EndAnimation", [&self] { self.EndAnimation(); });
            self.animator = animator;
            return self;
          }};
}

// P is the popup's component type. It is added first because the button handlers capture it by
// reference; the buttons sit under the same root.
template <class P>
P& Build(engine::Node& root, const char* title, float boardSize) {
  auto& self = root.AddComponent<P>();
  popupui::Panel(root, {600, 960});
  popupui::Text(root, "txtTitle", {.pos = {0, 435}, .size = {300, 50}}, 32, title);
  popupui::CaptionButton(root, "btnInfo", {.pos = {-220, 435}, .size = {120, 56}}, "詳細",
                         popupui::kButtonQuiet)
      .onClick.AddListener([&self] { self.OnPelmanismInfo(); });
  popupui::CaptionButton(root, "btnClose", {.pos = {220, 435}, .size = {120, 56}}, "閉じる",
                         popupui::kButtonQuiet)
      .onClick.AddListener([&self] { self.OnClose(); });
  // The counts in their highlight colour read on a dark band.
  ui::Image(root, "untilBG", {.pos = {0, 350}, .size = {560, 90}}, nullptr, kBoard);
  self.txtUntil = popupui::Text(root, "txtUntil", {.pos = {0, 350}, .size = {540, 80}}, 26);
  self.txtUntil->SetColor(engine::Color::white());
  // The backing is 20 larger than the board on the same centre, leaving a rim of 10 on each side:
  // 500 for a board of 480.
  ui::Image(root, "board", {.pos = {0, -20}, .size = {boardSize + 20, boardSize + 20}}, nullptr,
            kBoard);
  self.boardParent =
      ui::Box(root, "boardParent", {.pos = {0, -20}, .size = {boardSize, boardSize}});
  self.prefabPelmanismItem = ItemTemplate();
  self.prefabGoodEffect = EffectTemplate("goodEffect", true);
  self.prefabBadEffect = EffectTemplate("badEffect", false);
  // Covers the whole popup, above everything built before it, and starts switched off.
  self.goDark = ui::Image(root, "goDark", ui::Fill(), nullptr, kDark).node();
  self.goDark->SetActive(false);
  self.prefabDialogOK = DialogOKTemplate();
  return self;
}

}  // namespace

engine::Template<PelmanismSmall> PelmanismSmallTemplate() {
  return {"PelmanismSmall", [](engine::Node& root) -> PelmanismSmall& {
            return Build<PelmanismSmall>(root, "絵合わせ", 480);
          }};
}

// Five places across 520 leave at most 104 each, less than the 150 of the card template, while
// three cards of 150 fit in the small board's 480.
engine::Template<PelmanismLarge> PelmanismLargeTemplate() {
  return {"PelmanismLarge", [](engine::Node& root) -> PelmanismLarge& {
            return Build<PelmanismLarge>(root, "絵合わせ", 520);
          }};
}

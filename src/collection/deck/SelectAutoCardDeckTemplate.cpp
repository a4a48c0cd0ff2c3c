/*
 * Builds the node tree of the automatic-deck popup: a window with a title, a column for the
 * proposal rows, two previews in one place, and the OK and cancel buttons. The previews are built
 * with the popup, while the rows come later from a stored template, one per proposal in the reply.
 * Every builder adds its component first and then fills in the references the component works
 * through. Row taps reach the popup through the callback given to SetConfData; the two lower
 * buttons call it directly.
 */
#include "collection/deck/CardDeckItemUI.h"
#include "collection/deck/SelectAutoCardDeck.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/LayoutGroup.h"
#include "engine/canvas/Selectable.h"
#include "engine/canvas/Text.h"
#include "engine/math/Color.h"
#include "engine/scene/Node.h"
#include "ui/Layout.h"

// Placeholder art: plain rectangles with captions until the popup's
// pictures are drawn.

namespace {

using engine::Color;

const Color kWindow = Color::FromRGBA8(0x2E, 0x22, 0x3E);
const Color kPlate = Color::FromRGBA8(0x1C, 0x14, 0x28);
const Color kButton = Color::FromRGBA8(0xC8, 0x5A, 0x9A);
const Color kGrey = Color::FromRGBA8(0x70, 0x68, 0x78);
const Color kOver = Color::FromRGBA8(0xFF, 0xD8, 0x40);
constexpr float kSlotStep = 114;

// isNormal only chooses the node's name. Both kinds share one layout, which is why the builder
// captures nothing.
engine::Template<AutoDeck> AutoDeckTemplate(bool isNormal) {
  return {isNormal ? "deckNormal" : "deckSec", [](engine::Node& root) -> AutoDeck& {
            ui::Rect{.pos = {0, -40}, .size = {580, 420}}.ApplyTo(root.rect());
            ui::Image(root, "bg", ui::Fill(), nullptr, kPlate);
            auto& self = root.AddComponent<AutoDeck>();
            engine::Node& num = ui::Box(
                root, "deckNum", {.pos = {-200, -26}, .size = {160, 44}, .anchor = ui::kTop});
            ui::Label(num, "caption", {.pos = {-50, 0}, .size = {70, 44}}, 18, "デッキ");
            self.deckNum.now = ui::Label(num, "now", {.pos = {10, 0}, .size = {40, 44}}, 26);
            ui::Label(num, "slash", {.pos = {34, 0}, .size = {16, 44}}, 26, "/");
            self.deckNum.max = ui::Label(num, "max", {.pos = {58, 0}, .size = {40, 44}}, 26);
            self.txtOshiMemberName =
                ui::PlainLabel(root, "txtOshiMemberName",
                               {.pos = {90, -26}, .size = {340, 44}, .anchor = ui::kTop}, 24);
            engine::Node& slots = ui::Box(root, "slots", {.pos = {0, 30}, .size = {580, 200}});
            // Centres run from -228 to 228 in steps of 114, so slots 112 wide are 2 apart and end
            // at 284 either side, inside the 580 box. Index i here matches card i of the proposal.
            // SetData destroys all children of these nodes before adding cells, so fixed art must
            // not be placed in them.
            for (int i = 0; i < 5; ++i) {
              self.nodeCards[static_cast<std::size_t>(i)] =
                  ui::ListItem(slots, i, {.pos = {(i - 2) * kSlotStep, 0}, .size = {112, 200}});
            }
            engine::Node& total =
                ui::Box(root, "total", {.pos = {0, 44}, .size = {420, 70}, .anchor = ui::kBottom});
            ui::Label(total, "caption", {.pos = {-140, 0}, .size = {130, 60}}, 20, "特攻合計");
            self.totalPctg.txt = ui::Label(total, "txt", {.pos = {50, 0}, .size = {220, 64}}, 40);
            self.totalPctg.percent =
                ui::Label(total, "percent", {.pos = {180, -6}, .size = {40, 50}}, 28, "％");
            self.totalPctg.normal = Color::white();
            self.totalPctg.over = kOver;
            engine::Image& crown =
                ui::Image(total, "crown", {.pos = {-200, 0}, .size = {60, 40}}, nullptr, kOver);
            ui::Label(crown.node(), "caption", ui::Fill(), 18, "王冠");
            crown.node().SetActive(false);
            self.totalPctg.crown = crown.node();
            // Without this template SetData skips the cells and fills only the texts and the
            // total.
            self.prefabCardDeckItemUI = CardDeckItemUITemplate();
            // Hidden until SetData has filled it and switches it on.
            root.SetActive(false);
            return self;
          }};
}

engine::Template<SelectAutoCardDeckItem> SelectAutoCardDeckItemTemplate() {
  return {"SelectAutoCardDeckItem", [](engine::Node& root) -> SelectAutoCardDeckItem& {
            ui::Rect{.size = {540, 64}}.ApplyTo(root.rect());
            auto& self = root.AddComponent<SelectAutoCardDeckItem>();
            // Both colours are white by default, so unless they are set here a selected row would
            // look like the others.
            self.colorDefault = kGrey;
            self.colorSelected = kButton;
            engine::Button& button = ui::Button(root, "btnSelect", ui::Fill(), nullptr);
            button.onClick.AddListener([&self] { self.OnSelectConf(); });
            // InSelected tints the button's own image, which spans the whole row.
            self.imgBack = button.node().GetComponent<engine::Image>();
            self.txtSelectTitle = ui::PlainLabel(button.node(), "txtSelectTitle", ui::Fill(), 26);
            return self;
          }};
}

}  // namespace

engine::Template<SelectAutoCardDeck> SelectAutoCardDeckTemplate() {
  return {
      "SelectAutoCardDeck", [](engine::Node& root) -> SelectAutoCardDeck& {
        ui::Fill().ApplyTo(root.rect());
        auto& self = root.AddComponent<SelectAutoCardDeck>();
        engine::Node& window =
            ui::Image(root, "window", {.pos = {0, 0}, .size = {620, 960}}, nullptr, kWindow).node();
        ui::Label(window, "txtTitle", {.pos = {0, -40}, .size = {560, 56}, .anchor = ui::kTop}, 32,
                  "おまかせ編成");
        // With its pivot at the top the list hangs down from 90 below the window's top edge and
        // ends at 300. The previews begin at 310.
        engine::Node& list =
            ui::Box(window, "content",
                    {.pos = {0, -90}, .size = {560, 210}, .anchor = ui::kTop, .pivot = ui::kTop});
        // Three rows of 64 with two gaps of 8 take 208 of the 210 available.
        auto& column = list.AddComponent<engine::VerticalLayoutGroup>();
        column.spacing = 8;
        column.childAlignment = engine::TextAnchor::UpperCenter;
        self.content = list;
        self.prefabSelectAutoCardDeckItem = SelectAutoCardDeckItemTemplate();
        // Both previews cover the same rectangle, so only one may be active. ShowSelectedDeck
        // hides the other kind before it fills the one it needs.
        for (bool normal : {true, false}) {
          AutoDeck& preview = engine::Instantiate(AutoDeckTemplate(normal), window);
          (normal ? self.deckNormal : self.deckSec) = preview;
        }
        // OK and cancel sit 20 apart around the centre line: this one spans x = 10 to 230, the
        // other -230 to -10.
        ui::CaptionButton(window, "btnOk",
                          {.pos = {120, 70}, .size = {220, 80}, .anchor = ui::kBottom}, "決定",
                          kButton, {.fontSize = 28})
            .onClick.AddListener([&self] { self.OnOk(); });
        ui::CaptionButton(window, "btnCancel",
                          {.pos = {-120, 70}, .size = {220, 80}, .anchor = ui::kBottom},
                          "キャンセル", kGrey, {.fontSize = 28})
            .onClick.AddListener([&self] { self.OnCancel(); });
        return self;
      }};
}

/*
 * Builds the popup's node tree in code and hands its parts to the GrandPrix component on the root.
 * Nodes the component changes later are stored in its fields; the rest are plain decoration or
 * buttons that only need a listener. The record's texts and the class pictures stay blank here and
 * are filled when the popup is shown.
 */
#include "collection/deck/CardDeckGP.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Selectable.h"
#include "engine/canvas/Text.h"
#include "engine/math/Color.h"
#include "engine/scene/Node.h"
#include "home/grandprix/GrandPrix.h"
#include "services/BuiltinResources.h"
#include "ui/Layout.h"
#include "ui/PopupWidgets.h"

// The popup top to bottom: the cheering message, the period and standing on
// a dark band, the class with its gauge, the charms, the deck tabs over the
// two deck panels (one shown at a time) and the buttons.

namespace {

using engine::Color;

const Color kBand = Color::FromRGBA8(0x4A, 0x2E, 0x5A);
// The same colour LightTabs uses for a lit tab, so both tabs look lit until its first run.
const Color kTab = Color::FromRGBA8(0xC8, 0x5A, 0x9A);

engine::SpritePtr Art(const std::string& name) {
  return BuiltinResources::LoadSprite("gp/" + name);
}

// Both panels get the same place, as one shows at a time. With positions as centres, the top edge
// is -190 + 260 = 70, which is also the lower edge of the tabs (96 - 26), so moving one means
// moving the other.
CardDeckGP& DeckPanel(engine::Node& root, bool isNormal) {
  CardDeckGP& deck = engine::Instantiate(CardDeckGPTemplate(isNormal), root);
  ui::Rect{.pos = {0, -190}, .size = {620, 520}}.ApplyTo(deck.node().rect());
  return deck;
}

}  // namespace

engine::Template<GrandPrix> GrandPrixTemplate() {
  return {
      "GrandPrix", [](engine::Node& root) -> GrandPrix& {
        auto& self = root.AddComponent<GrandPrix>();
        popupui::Panel(root, {628, 1110});
        self.txtTitle = popupui::Text(root, "txtTitle", {.pos = {0, 510}, .size = {580, 56}}, 30);
        // The period's colour is a pale yellow: its texts stand on a dark band.
        ui::Image(root, "detailsBack", {.pos = {0, 415}, .size = {580, 118}}, nullptr, kBand);
        // Made after the band, so it draws on top of it.
        engine::Text& details =
            popupui::Text(root, "txtDetails", {.pos = {0, 415}, .size = {560, 110}}, 22);
        details.SetColor(Color::white());
        self.txtDetails = details;

        // The class and its progress.
        engine::Node& cls = ui::Box(root, "gpClass", {.pos = {-190, 285}, .size = {180, 150}});
        self.gpClass.imgIcon = ui::Image(cls, "imgIcon", {.pos = {0, 20}, .size = {104, 104}},
                                         nullptr, Color::white());
        self.gpClass.imgTxt =
            ui::Image(cls, "imgTxt", {.pos = {0, -52}, .size = {150, 38}}, nullptr, Color::white());
        // Slot i holds the pictures of class i + 1, so class 1 is slot 0; SetGrandPrixInfo
        // subtracts 1 from classType to match. Raising kClassCount makes this load art for the new
        // numbers too.
        for (int i = 0; i < GrandPrix::kClassCount; ++i) {
          const std::string n = std::to_string(i + 1);
          self.spClasses[static_cast<std::size_t>(i)] = {Art("class_icon_" + n),
                                                         Art("class_txt_" + n)};
        }
        // A box of its own beside the class, so hiding it for the highest class leaves the class
        // pictures in place.
        engine::Node& exp = ui::Box(root, "goExp", {.pos = {90, 285}, .size = {340, 110}});
        self.goExp = exp;
        popupui::Text(exp, "caption", {.pos = {0, 34}, .size = {340, 34}}, 20, "次のクラスまで");
        ui::Image(exp, "gaugeBack", {.pos = {0, 0}, .size = {320, 28}}, Art("gauge_back"));
        engine::Image& gauge =
            ui::Image(exp, "imgExpGauge", {.pos = {0, 0}, .size = {312, 20}}, Art("gauge_fill"));
        // The fill amount cuts the picture only in the Filled type; filled horizontally, 0.5 shows
        // half the width. It stays at 0 until a record is drawn.
        gauge.SetType(engine::Image::Type::Filled);
        gauge.SetFillMethod(engine::Image::FillMethod::Horizontal);
        gauge.SetFillAmount(0);
        self.imgExpGauge = gauge;
        self.txtExp = popupui::Text(exp, "txtExp", {.pos = {0, -36}, .size = {340, 34}}, 22);

        // The charms: the stock, the running charm's time under the use
        // button (which covers it while no charm runs) and the exchange.
        engine::Node& item = ui::Box(root, "item", {.pos = {0, 160}, .size = {580, 80}});
        ui::Image(item, "imgItem", {.pos = {-250, 0}, .size = {68, 68}},
                  BuiltinResources::LoadSprite("iconItem/icon_amulet"));
        popupui::Text(item, "caption", {.pos = {-120, 14}, .size = {180, 30}}, 20, "栄光のお守り");
        self.txtItemCnt =
            popupui::Text(item, "txtItemCnt", {.pos = {-120, -18}, .size = {180, 34}}, 26);
        self.txtImteUseTime =
            popupui::Text(item, "txtImteUseTime", {.pos = {90, 0}, .size = {180, 60}}, 24);
        // Made after the time text and at the same place, so it covers the text while active. It
        // spans 0 to 180 across, and the exchange button starts right there (230 - 50).
        engine::Button& use = popupui::CaptionButton(
            item, "btnUseItem", {.pos = {90, 0}, .size = {180, 64}}, "使用する");
        use.onClick.AddListener([&self] { self.OnUseItem(); });
        self.btnUseItem = use;
        engine::Button& exchange =
            popupui::CaptionButton(item, "btnExchange", {.pos = {230, 0}, .size = {100, 64}},
                                   "交換所", popupui::kButtonQuiet);
        exchange.onClick.AddListener([&self] { self.OnExchange(); });
        self.btnExchange = exchange;

        // The deck tabs and panels.
        engine::Button& tabNormal =
            ui::CaptionButton(root, "tabNormal", {.pos = {-150, 96}, .size = {280, 52}},
                              "通常デッキ", kTab, {.fontSize = 24});
        tabNormal.onClick.AddListener([&self] { self.OnChangeDeckType(true); });
        // LightTabs tints the button's own picture, so the Image on its node is kept instead of
        // the button.
        self.tabNormal = tabNormal.node().GetComponent<engine::Image>();
        engine::Button& tabSec =
            ui::CaptionButton(root, "tabSec", {.pos = {150, 96}, .size = {280, 52}},
                              "セカンドデッキ", kTab, {.fontSize = 24});
        tabSec.onClick.AddListener([&self] { self.OnChangeDeckType(false); });
        self.tabSec = tabSec.node().GetComponent<engine::Image>();
        self.deckNormal = DeckPanel(root, true);
        self.deckSec = DeckPanel(root, false);

        // Not stored, since the component never changes these three buttons.
        popupui::CaptionButton(root, "btnRanking", {.pos = {-200, -505}, .size = {180, 68}},
                               "ランキング", popupui::kButtonQuiet)
            .onClick.AddListener([&self] { self.OnRanking(); });
        popupui::CaptionButton(root, "btnInfo", {.pos = {0, -505}, .size = {180, 68}},
                               "イベント詳細", popupui::kButtonQuiet)
            .onClick.AddListener([&self] { self.OnGrandPrixInfo(); });
        popupui::CaptionButton(root, "btnClose", {.pos = {200, -505}, .size = {180, 68}}, "閉じる")
            .onClick.AddListener([&self] { self.OnClose(); });
        return self;
      }};
}

/*
 * Builds the whole match screen in code and wires it to the scene component. A single template
 * creates the backgrounds, views, badges, rule icons and toggles as child nodes and stores a
 * reference to each in the scene's fields, which is how the scene reaches them later. Pictures are
 * looked up by path, and a coloured box takes the place of one that cannot be loaded, so the
 * screen works without art. BuildDaifugoScene runs the template first, then adds the card table,
 * which needs the finished scene, and last the popup layer and the scene changer.
 */
#include "ingame/DaifugoSceneTemplate.h"

#include <string>

#include "app/SceneChanger.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Toggle.h"
#include "engine/scene/Node.h"
#include "engine/text/Text.h"
#include "ingame/BgControl.h"
#include "ingame/CardTableTemplate.h"
#include "ingame/DaifugoScene.h"
#include "ingame/IngameAssets.h"
#include "ingame/IngameSound.h"
#include "ingame/views/DeckView.h"
#include "ingame/views/FxView.h"
#include "ingame/views/Introduction/IntroductionView.h"
#include "ingame/views/MemberInfoView.h"
#include "ingame/views/NavigationView.h"
#include "ingame/views/Result1/Result1.h"
#include "ingame/views/Result2/Result2.h"
#include "ingame/views/ResultGP/Result_gp.h"
#include "ingame/views/ShutampSelect.h"
#include "ingame/views/TimerView.h"
#include "services/BuiltinResources.h"
#include "ui/Layout.h"
#include "ui/PopupLayer.h"

namespace mallowfen::daifugo {

namespace {

// Fallback fills, seen when a picture is absent. kPanel's fourth byte is its opacity: 0xD0 is 208
// of 255, about 82 percent, so the table shows through.
const engine::Color kFelt = engine::Color::FromRGBA8(0x1E, 0x5A, 0x3C);
const engine::Color kRevolution = engine::Color::FromRGBA8(0x6A, 0x1E, 0x2A);
const engine::Color kPanel = engine::Color::FromRGBA8(0x20, 0x18, 0x30, 0xD0);
const engine::Color kOn = engine::Color::FromRGBA8(0xF0, 0xC0, 0x40);
const engine::Color kOff = engine::Color::FromRGBA8(0x50, 0x50, 0x58);

engine::SpritePtr Art(const char* path) {
  return BuiltinResources::LoadSprite(path);
}

// A picture of the built-in art, else a plain rectangle of `color`.
engine::Image& ArtImage(engine::Node& parent, const char* name, const ui::Rect& rect,
                        const char* art, engine::Color color) {
  engine::SpritePtr sprite = Art(art);
  // White as tint leaves the picture's own colours unchanged; `color` is applied to the bare
  // rectangle alone.
  return ui::Image(parent, name, rect, sprite, sprite ? engine::Color::white() : color);
}

// A labelled box: the built-in picture when there is one, else a plain
// rectangle with its caption.
engine::Node& Badge(engine::Node& parent, const char* name, const ui::Rect& rect, const char* art,
                    engine::Color color, const char* caption) {
  engine::SpritePtr sprite = Art(art);
  engine::Image& image =
      ui::Image(parent, name, rect, sprite, sprite ? engine::Color::white() : color);
  if (!sprite) ui::Label(image.node(), "txt", ui::Fill(), 20, caption);
  return image.node();
}

// The caption is drawn whether or not there is a picture, unlike in Badge. The check image is a
// child of the background, inset by 4, and both must exist before the toggle is given them as its
// two graphics.
engine::Toggle& MakeToggle(engine::Node& parent, const char* name, const ui::Rect& rect,
                           const char* caption) {
  engine::Image& bg = ArtImage(parent, name, rect, "ingame/toggle_off", kOff);
  engine::Image& check = ArtImage(bg.node(), "check", ui::Fill(4), "ingame/toggle_on", kOn);
  ui::Label(bg.node(), "txt", ui::Fill(), 19, caption);
  auto& toggle = bg.node().AddComponent<engine::Toggle>();
  toggle.targetGraphic = bg;
  toggle.graphic = check;
  return toggle;
}

}  // namespace

// The template carries a function, so no node is made until it is instantiated. The function must
// return the scene component it added to the root.
engine::Template<DaifugoScene> DaifugoSceneTemplate() {
  return {
      "Daifugo", [](engine::Node& root) -> DaifugoScene& {
        ui::Fill().ApplyTo(root.rect());
        root.AddComponent<IngameAssets>();
        IngameSound& sound = root.AddComponent<IngameSound>();
        sound.LoadBuiltinSlots();
        auto& self = root.AddComponent<DaifugoScene>();

        // Backgrounds.
        engine::Node& bgRoot = ui::Stretch(root, "bg");
        BgControl& bg = bgRoot.AddComponent<BgControl>();
        bg.bg_normal = ArtImage(bgRoot, "bg_normal", ui::Fill(), "ingame/bg_normal", kFelt).node();
        bg.bg_revolution =
            ArtImage(bgRoot, "bg_revolution", ui::Fill(), "ingame/bg_revolution", kRevolution)
                .node();
        // Both backgrounds fill the same area, so one has to start hidden. The kakumei routines
        // switch them later through BgControl.
        bg.bg_revolution->SetActive(false);
        self.bgControl = bg;

        // Views.
        self.deckView = ui::Stretch(root, "DeckView").AddComponent<DeckView>();
        self.memberInfoView = engine::Instantiate(MemberInfoViewTemplate(), root);
        self.fxView = engine::Instantiate(FxViewTemplate(), root);
        self.navigationView = engine::Instantiate(NavigationViewTemplate(), root);
        self.timerView = ui::Box(root, "TimerView", {.pos = {0, -187}, .size = {200, 40}})
                             .AddComponent<TimerView>();
        self.shutampSelect = engine::Instantiate(ShutampSelectTemplate(), root);

        // Displays.
        self.exchangeView = Badge(root, "exchangeView", {.pos = {0, 120}, .size = {360, 80}},
                                  "ingame/exchange", kPanel, "カード交換");
        // This box and the exchange box are left active here. The scene hides this one when cards
        // are dealt, and shows or hides the other around the card trade.
        self.waitingView = Badge(root, "waitingView", {.pos = {0, 0}, .size = {400, 120}},
                                 "ingame/waiting", kPanel, "対戦相手を待っています");
        self.bonusTime = Badge(root, "bonusTime", {.pos = {220, 500}, .size = {180, 60}},
                               "ingame/bonus_time", kOn, "BONUS TIME");

        // Rule icons, top left.
        struct Icon {
          // A pointer to member lets one loop fill differently named scene fields, so an icon is
          // added by a table row and not by another block of code.
          engine::Ref<engine::Node> DaifugoScene::*field;
          const char* name;
          const char* caption;
        };
        // The order matters to the loop below: the first eight rows are on and off pairs, and the
        // last four are the suits.
        const Icon icons[] = {
            {&DaifugoScene::rule_kakumei_on, "rule_kakumei_on", "革命"},
            {&DaifugoScene::rule_kakumei_off, "rule_kakumei_off", "革命"},
            {&DaifugoScene::rule_kaidan_on, "rule_kaidan_on", "階段"},
            {&DaifugoScene::rule_kaidan_off, "rule_kaidan_off", "階段"},
            {&DaifugoScene::rule_sibari_suuji_on, "rule_sibari_suuji_on", "数字"},
            {&DaifugoScene::rule_sibari_suuji_off, "rule_sibari_suuji_off", "数字"},
            {&DaifugoScene::rule_sibari_suite_on, "rule_sibari_suite_on", "マーク"},
            {&DaifugoScene::rule_sibari_suite_off, "rule_sibari_suite_off", "マーク"},
            {&DaifugoScene::rule_sibari_suite_spade, "rule_sibari_suite_spade", "♠"},
            {&DaifugoScene::rule_sibari_suite_diamond, "rule_sibari_suite_diamond", "♦"},
            {&DaifugoScene::rule_sibari_suite_heart, "rule_sibari_suite_heart", "♥"},
            {&DaifugoScene::rule_sibari_suite_club, "rule_sibari_suite_club", "♣"},
        };
        engine::Node& rules = ui::Box(root, "rules", {.pos = {-200, 500}, .size = {240, 120}});
        // The bound has to match the number of table rows, and the 8 used inside marks where the
        // pairs end.
        for (int i = 0; i < 12; ++i) {
          const Icon& icon = icons[i];
          const bool on = i % 2 == 0 || i >= 8;
          // Integer division puts both halves of a pair in one place: rows 4 and 5 give 4 / 2 = 5
          // / 2 = 2, so x = -90 + 120 = 30. Suits get a place each in the lower row: row 9 gives
          // -90 + 60 = -30.
          const float x = i < 8 ? -90.0f + 60.0f * static_cast<float>(i / 2)
                                : -90.0f + 60.0f * static_cast<float>(i - 8);
          const float y = i < 8 ? 30.0f : -30.0f;
          // The node name doubles as the picture's file name, so renaming one of these icons also
          // changes which picture is loaded.
          const std::string art = std::string("ingame/") + icon.name;
          self.*(icon.field) = Badge(rules, icon.name, {.pos = {x, y}, .size = {56, 50}},
                                     art.c_str(), on ? kOn : kOff, icon.caption);
        }

        // Toggles, top right, in two columns beside the opposite seat, so
        // that the four shown without the guide cover neither the hand nor
        // a panel; the guide's own toggle stays at the corner.
        engine::Node& toggles = ui::Box(root, "toggles", {.pos = {200, 485}, .size = {240, 140}});
        // Centres 120 apart and a width of 116 leave a gap of 4 between the columns; rows 45 apart
        // with a height of 40 leave 5. A larger toggle would overlap its neighbour.
        self.toggleNavi =
            MakeToggle(toggles, "toggleNavi", {.pos = {60, 45}, .size = {116, 40}}, "ガイド");
        self.toggleShutamp =
            MakeToggle(toggles, "toggleShutamp", {.pos = {-60, 45}, .size = {116, 40}}, "スタンプ");
        self.toggleAuto =
            MakeToggle(toggles, "toggleAuto", {.pos = {60, 0}, .size = {116, 40}}, "オート");
        self.toggleAutoPass = MakeToggle(toggles, "toggleAutoPass",
                                         {.pos = {-60, 0}, .size = {116, 40}}, "オートパス");
        self.toggleProfile =
            MakeToggle(toggles, "toggleProfile", {.pos = {60, -45}, .size = {116, 40}}, "詳細");

        self.popup_node = ui::Stretch(root, "popup_node");
        // These four are kept as templates, not as nodes: nothing of them is in the tree until the
        // scene instantiates one.
        self.prefabIntroduction = IntroductionViewTemplate();
        self.prefabResult1 = Result1Template();
        self.prefabResult2 = Result2Template();
        self.prefabResultGP = Result_gpTemplate();
        return self;
      }};
}

// The popup layer and the scene changer are attached to the canvas and not to the scene's node, so
// they are not part of the scene's own subtree.
void BuildDaifugoScene(engine::Node& canvas) {
  DaifugoScene& scene = engine::Instantiate(DaifugoSceneTemplate(), canvas);
  BuildCardTable(scene, scene.node());
  PopupLayer::Build(canvas);
  engine::Instantiate(SceneChangerTemplate(), canvas);
}

}  // namespace mallowfen::daifugo

// The grand-prix result's template with placeholder art: plain panels,
// labelled effects and a badge whose class-up pops it and changes its
// pictures half-way.
#include <memory>
#include <string>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/LayoutGroup.h"
#include "engine/canvas/Selectable.h"
#include "engine/canvas/Text.h"
#include "engine/math/Color.h"
#include "engine/scene/Node.h"
#include "ingame/views/FxBadge.h"
#include "ingame/views/ResultGP/Result_gp.h"
#include "ingame/views/ResultGP/Result_gp_classup.h"
#include "ingame/views/ResultGP/Result_gp_reward.h"
#include "services/BuiltinResources.h"
#include "services/audio/AudioManager.h"
#include "ui/Layout.h"
#include "ui/number/ImageNumber.h"

namespace mallowfen::daifugo {

namespace {

using engine::Color;

// The background of each block on the screen; an alpha of 0xE0 is 224 of 255, about 88% opaque.
const Color kPanel = Color::FromRGBA8(0x20, 0x18, 0x30, 0xE0);
const Color kGold = Color::FromRGBA8(0xF0, 0xC0, 0x40);

// Adds a number display with its ten digit sprites, ready to take a value.
ImageNumber& Digits(engine::Node& parent, const std::string& name, const ui::Rect& rect) {
  auto& n = ui::Box(parent, name, rect).AddComponent<ImageNumber>();
  // The index in spr_numbers is the digit itself, so the picture ending in 7 has to land in slot
  // 7.
  for (int i = 0; i < 10; ++i)
    n.spr_numbers[static_cast<std::size_t>(i)] =
        BuiltinResources::LoadSprite("ui/number_gold_" + std::to_string(i));
  // The spacing follows the sprite for zero, and all digits share it: a sprite 40 wide gives 40 *
  // 0.85 = 34, a slight overlap. Without that sprite the spacing is 24.
  n.pitch = n.spr_numbers[0] ? n.spr_numbers[0]->rect.width * 0.85f : 24;
  n.SetValue(0);
  return n;
}

// Fixes the font size and the name of the caption node for this screen's buttons, and returns the
// button so that the caller can attach its listener.
engine::Button& ColorButton(engine::Node& parent, const char* name, const ui::Rect& rect,
                            Color color, const char* caption) {
  return ui::CaptionButton(parent, name, rect, caption, color, {.fontSize = 22, .textName = "txt"});
}

// A caption and the value text beside it.
engine::Text& Line(engine::Node& parent, const char* name, float y, const char* caption) {
  // Caption and value are each 260 wide with centres 280 apart, which leaves a gap of 20 between
  // them.
  ui::Label(parent, std::string(name) + "_title", {.pos = {-150, y}, .size = {260, 36}}, 22,
            caption);
  // Only the value text is returned; the caption is written once here and does not change with the
  // result.
  return ui::Label(parent, name, {.pos = {130, y}, .size = {260, 36}}, 24);
}

// Builds the badge's images, fills its picture lists and sets up the animator that DoClassup
// triggers. It returns the component so that the screen can start it.
Result_gp_classup& Badge(engine::Node& parent) {
  engine::Node& root = ui::Box(parent, "result_gp_classup", {.pos = {-200, 0}, .size = {160, 160}});
  auto& self = root.AddComponent<Result_gp_classup>();
  self.icon_class_ef = ui::Image(root, "icon_class_ef", {.size = {160, 160}}, nullptr,
                                 Color::FromRGBA8(0xF0, 0xC0, 0x40, 0x60));
  self.icon_class = ui::Image(root, "icon_class", {.size = {120, 120}}, nullptr,
                              Color::FromRGBA8(0x8A, 0x5C, 0xD0));
  self.icon_class_tx_ef = ui::Image(root, "icon_class_tx_ef", {.pos = {0, -70}, .size = {130, 40}},
                                    nullptr, Color::FromRGBA8(0xF0, 0xC0, 0x40, 0x60));
  self.icon_class_tx = ui::Image(root, "icon_class_tx", {.pos = {0, -70}, .size = {120, 34}},
                                 nullptr, Color::FromRGBA8(0x30, 0x20, 0x50));
  // Seven classes, 1 the highest: the pictures by the badge's index table.
  for (int i = 0; i < 7; ++i)
    self.sprite_class.push_back(
        BuiltinResources::LoadSprite("ingame/gp_class_" + std::to_string(i)));
  // Three glows for the second number of ImageIndex, which runs from 0 to 2.
  for (int i = 0; i < 3; ++i)
    self.sprite_class_ef.push_back(
        BuiltinResources::LoadSprite("ingame/gp_class_ef_" + std::to_string(i)));
  auto idle = std::make_shared<engine::AnimationClip>("idle", 0.1f);
  // A single key holds the badge at its normal size while no class-up plays.
  idle->Scale("", {{0, {1, 1, 1}}});
  auto up = std::make_shared<engine::AnimationClip>("classup", 1.0f);
  // The badge grows to 1.4 times its size in the first half second and settles back to 1 in the
  // second half.
  up->Scale("",
            {{0, {1, 1, 1}}, {0.5f, {1.4f, 1.4f, 1}}, {1.0f, {1, 1, 1}, engine::Ease::OutBack}});
  // The event sits on the key where the badge is largest, so the picture changes at the peak of
  // the pop. Its name must match the one given to OnEvent below, or the badge keeps its old class.
  up->Event(0.5f, "DoChangeImage");
  auto& a = root.AddComponent<engine::Animator>();
  a.AddTrigger("classup");
  a.AddState("idle", idle);
  a.AddState("classup", up);
  a.SetEntryState("idle");
  // With canTransitionToSelf a trigger that comes while the clip is still playing starts it again,
  // which matters when one result passes through several classes in a row.
  a.AddTransition({.from = "",
                   .to = "classup",
                   .conditions = {{.parameter = "classup"}},
                   .canTransitionToSelf = true});
  // Has no condition: the badge goes back to idle once the clip has played to its end.
  a.AddTransition({.from = "classup", .to = "idle", .conditions = {}, .exitTime = 1});
  // The reference stays valid because the animator and the badge component sit on the same node.
  a.OnEvent("DoChangeImage", [&self] { self.DoChangeImage(); });
  self.animator = a;
  return self;
}

}  // namespace

// The build function creates the blocks from top to bottom, stores each part that changes in its
// field on the component, and hands the screen back switched off.
engine::Template<Result_gp> Result_gpTemplate() {
  return {
      "Result_gp", [](engine::Node& root) -> Result_gp& {
        ui::Fill().ApplyTo(root.rect());
        ui::Image(root, "bg", ui::Fill(), nullptr, Color::FromRGBA8(0, 0, 0, 0xE0));
        auto& self = root.AddComponent<Result_gp>();
        // Without an audio manager or a jingle of this name the sound keeps its default, empty
        // clip, and the rest of the screen is built all the same.
        if (AudioManager* audio = AudioManager::Instance())
          if (AudioClipInfoPtr jingle = audio->FindJingle("se_classup")) {
            self.se_classup.clip = jingle->audioClip;
            self.se_classup.volume = jingle->volume;
          }
        self.se_classup_delay = 0.3f;

        // The event.
        engine::Node& head = ui::Box(root, "event", {.pos = {0, 440}, .size = {600, 140}});
        ui::Image(head, "bg", ui::Fill(), nullptr, kPanel);
        self.eventTitle =
            ui::PlainLabel(head, "eventTitle", {.pos = {0, 36}, .size = {560, 44}}, 28);
        ui::Label(head, "tokkou_title", {.pos = {-120, -30}, .size = {240, 36}}, 22, "GP特攻 合計");
        self.textTotalGpTokkou =
            ui::Label(head, "textTotalGpTokkou", {.pos = {120, -30}, .size = {200, 36}}, 24);

        // Ranking, charms, points.
        engine::Node& info = ui::Box(root, "info", {.pos = {0, 180}, .size = {600, 340}});
        ui::Image(info, "bg", ui::Fill(), nullptr, kPanel);
        // Each of these lines gives its value node the name of the field it is stored in.
        self.text_ranking = Line(info, "text_ranking", 130, "順位");
        self.text_shojisu = Line(info, "text_shojisu", 80, "GPアイテム所持数");
        self.text_remaining = Line(info, "text_remaining", 40, "効果残り時間");
        self.text_get_gp_point = Line(info, "text_get_gp_point", -10, "獲得GPポイント");
        self.text_rensho_bonus = Line(info, "text_rensho_bonus", -55, "連勝ボーナス");
        self.text_total_gp_point = Line(info, "text_total_gp_point", -100, "合計GPポイント");
        // The listeners on this screen capture the component by reference; their buttons are
        // children of the node that owns it, so they do not outlast it.
        ColorButton(info, "btnUseItem", {.pos = {-150, -145}, .size = {200, 44}},
                    Color::FromRGBA8(0x40, 0x80, 0x60), "アイテム使用")
            .onClick.AddListener([&self] { self.OnUseItem(); });
        ColorButton(info, "btnExchange", {.pos = {150, -145}, .size = {200, 44}},
                    Color::FromRGBA8(0x60, 0x60, 0x80), "交換所へ")
            .onClick.AddListener([&self] { self.OnMoveToExchange(); });
        // Shares the height of 130 with the ranking line, so the climb appears beside the rank it
        // belongs to.
        engine::Node& rankup = ArtBox(info, "fx_rankup", {.pos = {220, 130}, .size = {150, 44}},
                                      "ingame/gp_rankup", kGold, "UP");
        self.fx_rankup = rankup;
        // The shadow is made before the number and lies 2 to the right and 2 below it. The two are
        // separate displays, so both need the same value whenever it changes.
        self.number_fx_rankup_shadow =
            Digits(rankup, "number_fx_rankup_shadow", {.pos = {-18, -2}, .size = {80, 40}});
        self.number_fx_rankup =
            Digits(rankup, "number_fx_rankup", {.pos = {-20, 0}, .size = {80, 40}});
        // Placed at the height of the streak bonus line, -55, with the same pair of number and
        // shadow as the climb.
        engine::Node& rensho = ArtBox(info, "fx_rensho", {.pos = {220, -55}, .size = {150, 44}},
                                      "ingame/gp_rensho", kGold, "連勝");
        self.fx_rensho = rensho;
        self.number_fx_rensho_shadow =
            Digits(rensho, "number_fx_rensho_shadow", {.pos = {-18, -2}, .size = {80, 40}});
        self.number_fx_rensho =
            Digits(rensho, "number_fx_rensho", {.pos = {-20, 0}, .size = {80, 40}});

        // The class badge and its gauge.
        engine::Node& cls = ui::Box(root, "class", {.pos = {0, -110}, .size = {600, 200}});
        ui::Image(cls, "bg", ui::Fill(), nullptr, kPanel);
        self.result_gp_classup = Badge(cls);
        engine::Node& gauge = ui::Box(cls, "obj_exp_base", {.pos = {80, 0}, .size = {380, 80}});
        self.obj_exp_base = gauge;
        ui::Image(gauge, "bar_bg", {.pos = {0, 12}, .size = {360, 22}}, nullptr,
                  Color::FromRGBA8(0x30, 0x30, 0x38));
        // Has the same position and size as bar_bg, so the filled part covers the background
        // exactly.
        engine::Image& bar = ui::Image(gauge, "bar_class_exp", {.pos = {0, 12}, .size = {360, 22}},
                                       nullptr, Color::FromRGBA8(0xE0, 0x80, 0xF0));
        // As a horizontally filled image the bar shows a fraction of its width: a fill amount of
        // 0.25 shows 90 of the 360. It starts empty.
        bar.SetType(engine::Image::Type::Filled);
        bar.SetFillMethod(engine::Image::FillMethod::Horizontal);
        bar.SetFillAmount(0);
        self.bar_class_exp = bar;
        self.text_class_exp =
            ui::Label(gauge, "text_class_exp", {.pos = {0, -22}, .size = {360, 32}}, 22);
        self.fx_classup = ArtBox(cls, "fx_classup", {.pos = {80, 60}, .size = {200, 44}},
                                 "ingame/gp_classup", kGold, "CLASS UP!");

        // The rewards of the next class-up.
        engine::Node& rw = ui::Box(root, "rewards", {.pos = {0, -330}, .size = {600, 220}});
        ui::Image(rw, "bg", ui::Fill(), nullptr, kPanel);
        self.text_reward_title =
            ui::Label(rw, "text_reward_title", {.pos = {0, 84}, .size = {560, 36}}, 22);
        self.reward_none =
            ui::Label(rw, "reward_none", {.pos = {0, 0}, .size = {560, 40}}, 22, "報酬はありません")
                .node();
        // Reward items are 100 wide and the spacing is 10, so five take 5 * 100 + 4 * 10 = 540 of
        // the 560. A sixth would need 650 and run past the area.
        engine::Node& area = ui::Box(rw, "reward_area", {.pos = {0, -6}, .size = {560, 120}});
        auto& layout = area.AddComponent<engine::HorizontalLayoutGroup>();
        layout.spacing = 10;
        // Each item keeps its own size.
        layout.childControlWidth = layout.childControlHeight = false;
        // Keeps spare width from being shared out among the items, which would pull a short row
        // apart.
        layout.childForceExpandWidth = layout.childForceExpandHeight = false;
        self.reward_area = area;
        // Stores the template only; no reward item is created while the screen is being built.
        self.prefab_reward = Result_gp_rewardTemplate();
        self.text_reward_comment =
            ui::Label(rw, "text_reward_comment", {.pos = {0, -88}, .size = {560, 30}}, 20,
                      "報酬はプレゼントボックスに送られました");

        engine::Button& ok = ColorButton(root, "buttonOk", {.pos = {0, -490}, .size = {240, 80}},
                                         Color::FromRGBA8(0x40, 0x80, 0xD0), "OK");
        ok.onClick.AddListener([&self] { self.OnOK(); });
        self.buttonOk = ok;
        // Comes last, when the whole tree is in place; the screen has to be activated before it
        // can be seen.
        root.SetActive(false);
        return self;
      }};
}

}  // namespace mallowfen::daifugo

// The first result screen's template with placeholder art: plain panels and
// labelled marks where the pictures are not built in.
#include <string>

#include "engine/canvas/Image.h"
#include "engine/canvas/LayoutGroup.h"
#include "engine/canvas/Selectable.h"
#include "engine/canvas/Text.h"
#include "engine/math/Color.h"
#include "engine/scene/Node.h"
#include "ingame/views/FxBadge.h"
#include "ingame/views/Result1/Result1.h"
#include "ingame/views/Result1/Result1_item.h"
#include "ingame/views/Result1/Result1_member.h"
#include "services/BuiltinResources.h"
#include "services/audio/AudioManager.h"
#include "ui/Layout.h"
#include "ui/card/Common_Card.h"
#include "ui/number/ImageNumber.h"
#include "ui/syougou/SyougouUI.h"

namespace mallowfen::daifugo {

namespace {

using engine::Color;

// The alpha of 0xE0 is about 88 percent, so a panel lets a little of what lies behind it through.
const Color kPanel = Color::FromRGBA8(0x20, 0x18, 0x30, 0xE0);
const Color kPanelMine = Color::FromRGBA8(0x5A, 0x30, 0x70, 0xF0);
const Color kMark = Color::FromRGBA8(0xF0, 0xC0, 0x40);
const Color kHeart = Color::FromRGBA8(0xFF, 0x6A, 0x9A);

// Builds a number display from ten digit sprites named by style, such as ui/number_gold_0 to
// ui/number_gold_9. The value is set last, once the sprites and the pitch are in place.
ImageNumber& Digits(engine::Node& parent, const std::string& name, const ui::Rect& rect,
                    const char* style) {
  auto& n = ui::Box(parent, name, rect).AddComponent<ImageNumber>();
  for (int i = 0; i < 10; ++i)
    n.spr_numbers[static_cast<std::size_t>(i)] =
        BuiltinResources::LoadSprite(std::string("ui/number_") + style + "_" + std::to_string(i));
  // The spacing comes from digit 0 and serves all ten digits, so they are expected to be equally
  // wide. A sprite 40 wide gives a pitch of 34, a slight overlap; without the sprite the pitch is
  // 24.
  n.pitch = n.spr_numbers[0] ? n.spr_numbers[0]->rect.width * 0.85f : 24;
  n.SetValue(0);
  return n;
}

// The node name doubles as the picture name under "ingame/", so renaming a mark also changes which
// art it looks for. The joined path is a temporary that lasts only until the call returns.
engine::Node& Mark(engine::Node& parent, const char* name, const ui::Rect& rect, Color color,
                   const char* caption) {
  return FxBadge(parent, name, rect, (std::string("ingame/") + name).c_str(), color, caption);
}

engine::Button& ColorButton(engine::Node& parent, const char* name, const ui::Rect& rect,
                            Color color, const char* caption, float fontSize) {
  return ui::CaptionButton(parent, name, rect, caption, color,
                           {.fontSize = fontSize, .textName = "txt"});
}

// A sound slot holding the built-in effect of that name (empty without it).
SoundClip Effect(const char* name) {
  // With no audio manager or no clip of that name the slot goes back without a clip. Sequence
  // tests the clip before playing, so the screen then runs without that sound.
  SoundClip slot;
  AudioManager* audio = AudioManager::Instance();
  if (AudioClipInfoPtr info = audio ? audio->FindSEClip(name) : nullptr) {
    slot.clip = info->audioClip;
    slot.volume = info->volume;
  }
  return slot;
}

// Builds the row for one finishing place, counted from 0. The rows step down by 125 from y 330,
// giving 330, 205, 80 and -45, and a height of 116 leaves a gap of 9 between them. Their x of 0 is
// also where Update's slide ends.
Result1_member& Row(engine::Node& parent, int place) {
  engine::Node& root =
      ui::ListItem(parent, place, {.pos = {0, 330.0f - 125.0f * place}, .size = {600, 116}});
  auto& self = root.AddComponent<Result1_member>();
  self.color_panel_normal = kPanel;
  self.color_panel_myself = kPanelMine;
  self.color_name_normal = Color::white();
  self.color_name_honnin = Color::FromRGBA8(0xFF, 0x8A, 0xC0);
  self.color_name_geinin = Color::FromRGBA8(0x8A, 0xD0, 0xFF);
  self.panel = ui::Image(root, "panel", ui::Fill(), nullptr, kPanel);
  self.icon_class = ui::Image(root, "icon_class", {.pos = {-245, 0}, .size = {100, 36}}, nullptr);
  self.icon_face = ui::Image(root, "icon_face", {.pos = {-150, 0}, .size = {80, 80}}, nullptr);
  self.text_name = ui::PlainLabel(root, "text_name", {.pos = {0, 22}, .size = {200, 40}}, 24);
  engine::Node& plate = ui::Box(root, "node_syogo", {.pos = {0, -24}, .size = {190, 40}});
  SyougouUI& syougou = engine::Instantiate(SyougouUITemplate(), plate);
  // Scaling the whole plate shrinks its contents with it, which changing the size of its box alone
  // need not do.
  syougou.node().transform().localScale = {0.6f, 0.6f, 1};
  self.instance_syogo = syougou;
  engine::Node& cardPlace = ui::Box(root, "node_card", {.pos = {135, 0}, .size = {60, 84}});
  // The card gets the same 60 by 84 as the box that holds it; change both together.
  self.instance_card = engine::Instantiate(
      Common_CardTemplate(Common_Card_Base::card_small, {.size = {60, 84}}), cardPlace);
  // This icon and the next share one position, so a row that showed both would draw them over each
  // other. Each caption is a child of its icon and appears and disappears with it.
  self.icon_hansoku = ui::Image(root, "icon_hansoku", {.pos = {-60, 36}, .size = {70, 30}}, nullptr,
                                Color::FromRGBA8(0xC0, 0x30, 0x30));
  ui::Label(self.icon_hansoku->node(), "txt", ui::Fill(), 18, "反則");
  self.icon_miyakoochi = ui::Image(root, "icon_miyakoochi", {.pos = {-60, 36}, .size = {70, 30}},
                                   nullptr, Color::FromRGBA8(0x30, 0x60, 0xC0));
  ui::Label(self.icon_miyakoochi->node(), "txt", ui::Fill(), 18, "都落ち");
  // The three friend states occupy the same 96 by 60 area, so only one should be active at a time.
  // This one is a real button; the other two are plain images with no tap handler.
  engine::Button& on = ColorButton(root, "btn_friend_on", {.pos = {240, 0}, .size = {96, 60}},
                                   Color::FromRGBA8(0x40, 0xA0, 0x60), "フレンド申請", 18);
  // The capture refers to the row component itself, not to a local copy, so it is still good after
  // Row returns. The button sits under the same row node as that component.
  on.onClick.AddListener([&self] { self.OnButtonFriend(); });
  self.btn_friend_on = on;
  self.btn_friend_off = ui::Image(root, "btn_friend_off", {.pos = {240, 0}, .size = {96, 60}},
                                  nullptr, Color::FromRGBA8(0x50, 0x50, 0x58));
  ui::Label(self.btn_friend_off->node(), "txt", ui::Fill(), 18, "申請済み");
  self.btn_friend_req = ui::Image(root, "btn_friend_req", {.pos = {240, 0}, .size = {96, 60}},
                                  nullptr, Color::FromRGBA8(0x50, 0x70, 0xA0));
  ui::Label(self.btn_friend_req->node(), "txt", ui::Fill(), 18, "申請あり");
  return self;
}

}  // namespace

// Pairs the name with a function that builds the whole node tree and wires its parts into the
// Result1 fields. Sequence and Show reach the nodes through those fields alone, so a part built
// here but not assigned would stay out of their control.
engine::Template<Result1> Result1Template() {
  return {
      "Result1", [](engine::Node& root) -> Result1& {
        ui::Fill().ApplyTo(root.rect());
        // Black at about 88 percent over the full area, which darkens whatever is behind the
        // screen.
        ui::Image(root, "bg", ui::Fill(), nullptr, Color::FromRGBA8(0, 0, 0, 0xE0));
        auto& self = root.AddComponent<Result1>();
        self.se_kansei = Effect("se_010_04");
        self.se_panel = Effect("se_010_01");

        engine::Node& rows = ui::Box(root, "members", {.pos = {0, 60}, .size = {600, 800}});
        // Both lists grow in the same pass, so one index means the same place in each: index 0 is
        // first place with ui/class_1, index 3 is fourth with ui/class_4. Show relies on that
        // match.
        for (int place = 0; place < 4; ++place) {
          self.members.emplace_back(Row(rows, place));
          self.sprite_classes.push_back(
              BuiltinResources::LoadSprite("ui/class_" + std::to_string(place + 1)));
        }

        // Experience and coins gained, each with its marks.
        engine::Node& exp = ui::Box(root, "obj_get_exp", {.pos = {-150, -170}, .size = {300, 60}});
        self.obj_get_exp = exp;
        ui::Label(exp, "title", {.pos = {-100, 0}, .size = {100, 40}}, 22, "EXP");
        // The field is a list, and Show and Sequence write the same total to each entry, so
        // further displays can be added without changing them.
        self.number_get_exp.emplace_back(
            Digits(exp, "number_get_exp", {.pos = {20, 0}, .size = {160, 44}}, "gold"));
        // Marks stand 74 apart and are 70 wide, leaving a gap of 4. From left to right they follow
        // the order in which Sequence lights them.
        self.icon_result_goldpass =
            Mark(exp, "icon_result_goldpass", {.pos = {-110, 48}, .size = {70, 32}}, kMark, "GOLD");
        self.icon_result_bonustime =
            Mark(exp, "icon_result_bonustime", {.pos = {-36, 48}, .size = {70, 32}}, kMark, "TIME");
        // The x2 and x3 hearts share one spot. That works because Sequence compares a single
        // factor against 2 and 3, so at most one of them lights.
        self.icon_result_exp_heart_x2 = Mark(exp, "icon_result_exp_heart_x2",
                                             {.pos = {38, 48}, .size = {70, 32}}, kHeart, "♥x2");
        self.icon_result_exp_heart_x3 = Mark(exp, "icon_result_exp_heart_x3",
                                             {.pos = {38, 48}, .size = {70, 32}}, kHeart, "♥x3");

        engine::Node& coin = ui::Box(root, "obj_get_coin", {.pos = {150, -170}, .size = {300, 60}});
        self.obj_get_coin = coin;
        ui::Label(coin, "title", {.pos = {-100, 0}, .size = {100, 40}}, 22, "COIN");
        self.number_get_coin.emplace_back(
            Digits(coin, "number_get_coin", {.pos = {20, 0}, .size = {160, 44}}, "gold"));
        // One line of the table below: which field to fill, and how its mark is named, placed and
        // captioned.
        struct CoinMark {
          // A pointer to a member, which lets one loop assign a different field of Result1 on each
          // pass.
          engine::Ref<engine::Node> Result1::*field;
          const char* name;
          float x;
          Color color;
          const char* caption;
        };
        // Listed in the order Sequence lights them. The two hearts again share an x, here 112, the
        // fourth step of 74 counted from -110.
        const CoinMark coinMarks[] = {
            {&Result1::icon_result_coin_honnin, "icon_result_coin_honnin", -110, kMark, "本人"},
            {&Result1::icon_result_coin_gekokujo, "icon_result_coin_gekokujo", -36, kMark,
             "下剋上"},
            {&Result1::icon_result_coin_friend, "icon_result_coin_friend", 38, kMark, "友達"},
            {&Result1::icon_result_coin_heart_x2, "icon_result_coin_heart_x2", 112, kHeart, "♥x2"},
            {&Result1::icon_result_coin_heart_x3, "icon_result_coin_heart_x3", 112, kHeart, "♥x3"},
        };
        for (const CoinMark& m : coinMarks)
          self.*(m.field) =
              Mark(coin, m.name, {.pos = {m.x, 48}, .size = {70, 32}}, m.color, m.caption);
        // The three ticket marks lie on top of one another below the number, while the other coin
        // marks are above it. They too depend on a single factor, so at most one is lit.
        self.icon_result_coin_x2 =
            Mark(coin, "icon_result_coin_x2", {.pos = {112, -44}, .size = {70, 32}}, kMark, "x2");
        self.icon_result_coin_x3 =
            Mark(coin, "icon_result_coin_x3", {.pos = {112, -44}, .size = {70, 32}}, kMark, "x3");
        self.icon_result_coin_x10 =
            Mark(coin, "icon_result_coin_x10", {.pos = {112, -44}, .size = {70, 32}}, kMark, "x10");

        // Items won.
        engine::Node& block = ui::Box(root, "obj_get_item", {.pos = {0, -290}, .size = {600, 110}});
        self.obj_get_item = block;
        ui::Image(block, "bg", ui::Fill(), nullptr, kPanel);
        self.icon_result_item_heart_x2 = Mark(block, "icon_result_item_heart_x2",
                                              {.pos = {-250, 40}, .size = {70, 32}}, kHeart, "♥x2");
        self.icon_result_item_heart_x3 = Mark(block, "icon_result_item_heart_x3",
                                              {.pos = {-250, 40}, .size = {70, 32}}, kHeart, "♥x3");
        engine::Node& list = ui::Box(block, "items", {.pos = {30, -6}, .size = {520, 96}});
        auto& layout = list.AddComponent<engine::HorizontalLayoutGroup>();
        // Items are placed by the group, so MakeItem only has to add them under this node and sets
        // no positions.
        layout.spacing = 8;
        // Each item keeps its own size.
        layout.childControlWidth = layout.childControlHeight = false;
        layout.childForceExpandWidth = layout.childForceExpandHeight = false;
        self.items = list;
        // MakeItem needs both this template and the items node; if either were left unset, no tile
        // would be made.
        self.prefabItem = Result1_itemTemplate();
        // The field refers to a node while the helper returns an image, hence the step to its
        // node.
        self.obj_separator = ui::Image(root, "obj_separator", {.pos = {0, -290}, .size = {560, 4}},
                                       nullptr, Color::FromRGBA8(0x80, 0x80, 0x90))
                                 .node();

        // The player rank and its bar.
        engine::Node& bar = ui::Box(root, "rank", {.pos = {0, -400}, .size = {600, 70}});
        ui::Label(bar, "title", {.pos = {-250, 0}, .size = {90, 40}}, 22, "RANK");
        self.number_rank =
            Digits(bar, "number_rank", {.pos = {-170, 0}, .size = {80, 44}}, "silver");
        // The track has the same rectangle as the fill created after it, so the part not yet
        // earned shows as the dark colour. Move or resize the two together.
        ui::Image(bar, "bar_bg", {.pos = {80, 10}, .size = {360, 20}}, nullptr,
                  Color::FromRGBA8(0x30, 0x30, 0x38));
        engine::Image& fill = ui::Image(bar, "image_exp_bar", {.pos = {80, 10}, .size = {360, 20}},
                                        nullptr, Color::FromRGBA8(0x60, 0xD0, 0x80));
        // Draw moves the bar by its fill amount, which applies to the Filled type. At 150 of 300
        // the amount is 0.5, covering 180 of the 360 units.
        fill.SetType(engine::Image::Type::Filled);
        fill.SetFillMethod(engine::Image::FillMethod::Horizontal);
        fill.SetFillAmount(0);
        self.image_exp_bar = fill;
        self.text_exp_bar =
            ui::Label(bar, "text_exp_bar", {.pos = {80, -20}, .size = {360, 30}}, 20);
        // Shares its x of -170 with the rank number, so the badge pops up directly above it. Show
        // hides it, and Sequence turns it on at each rank-up.
        self.fx_rankup = ArtBox(bar, "fx_rankup", {.pos = {-170, 44}, .size = {120, 36}},
                                "ingame/fx_rankup", kMark, "RANK UP!");

        // Active as built. Show hides it, and Sequence brings it back once the bar has finished,
        // so the player cannot leave in the middle of the count.
        engine::Button& next = ColorButton(root, "btn_next", {.pos = {0, -500}, .size = {240, 80}},
                                           Color::FromRGBA8(0x40, 0x80, 0xD0), "次へ", 26);
        next.onClick.AddListener([&self] { self.OnNext(); });
        self.btn_next = next;
        // The finished tree stays inactive until Show has filled it and switches it on, so the
        // placeholder zeros are not seen.
        root.SetActive(false);
        return self;
      }};
}

}  // namespace mallowfen::daifugo

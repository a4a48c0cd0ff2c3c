// The templates of the second result screen, its blocks, the bonus detail
// and the reward notice, with the built-in placeholder art.
#include <memory>
#include <string>

#include "collection/deck/CardDeckResult.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/LayoutElement.h"
#include "engine/canvas/LayoutGroup.h"
#include "engine/canvas/ScrollView.h"
#include "engine/canvas/Selectable.h"
#include "engine/canvas/Text.h"
#include "engine/math/Color.h"
#include "engine/scene/Node.h"
#include "ingame/views/FxBadge.h"
#include "ingame/views/Result2/Result2.h"
#include "ingame/views/Result2/Result2_Detail.h"
#include "ingame/views/Result2/Result2_Element_Battle.h"
#include "ingame/views/Result2/Result2_Element_Carddeck.h"
#include "ingame/views/Result2/Result2_Element_Hayauchi.h"
#include "ingame/views/Result2/Result2_Element_Oshimen.h"
#include "ingame/views/Result2/Result2_Element_OshimenItem.h"
#include "ingame/views/Result2/Result2_Element_Rensho.h"
#include "ingame/views/Result2/Result2_Element_Top.h"
#include "ingame/views/Result2/ResultItemGet.h"
#include "services/BuiltinResources.h"
#include "services/audio/AudioManager.h"
#include "ui/Layout.h"
#include "ui/number/ImageNumber.h"

namespace mallowfen::daifugo {

namespace {

using engine::Color;

// Built-in colours for when there is no art. The fourth byte is the alpha: 0xE8 is 232 of 255,
// about 91 percent, so a little of what lies behind the screen shows through, and 0xF0 is about 94
// percent.
const Color kScreen = Color::FromRGBA8(0x20, 0x18, 0x30, 0xE8);
const Color kBlock = Color::FromRGBA8(0x3A, 0x2C, 0x52, 0xF0);
const Color kMark = Color::FromRGBA8(0xF0, 0xC0, 0x40);
const Color kRed = Color::FromRGBA8(0xE0, 0x40, 0x50);
const Color kGrey = Color::FromRGBA8(0x80, 0x80, 0x88);
// The width of a block in the scroll column: the 600 wide list less the 10 of padding that
// Result2Template sets on each side. Change the three together.
constexpr float kWidth = 580;
// The number of lines built in advance, which also sets the height of their block: 3 times 150 is
// 450.
constexpr int kOshimenLines = 3;
constexpr float kOshimenLineHeight = 150;

// Takes the name without its folder. The result can be null when the sprite is not found, so
// callers test it and fall back to a colour or a text caption.
engine::SpritePtr Art(const std::string& name) {
  return BuiltinResources::LoadSprite("ingame/" + name);
}

// A sound of the effect table, none when the service or the row is missing.
SoundClip Effect(const char* name) {
  // The slot starts out without a clip and is filled only when both lookups succeed, so callers
  // can assign the result without testing it.
  SoundClip slot;
  if (AudioManager* audio = AudioManager::Instance())
    if (AudioClipInfoPtr info = audio->FindSEClip(name)) slot.clip = info->audioClip;
  return slot;
}

// Builds a picture that starts hidden and is switched on later by the component that holds it.
// Pass the art name without "ingame/", which is added here. The joined path is a temporary that
// lives until the end of the ArtBox statement, so its pointer must not be kept beyond that call.
engine::Node& Mark(engine::Node& parent, const char* name, const ui::Rect& rect, const char* art,
                   Color color, const char* caption) {
  engine::Node& n =
      ArtBox(parent, name, rect, (std::string("ingame/") + art).c_str(), color, caption);
  n.SetActive(false);
  return n;
}

ImageNumber& Number(engine::Node& parent, const char* name, const ui::Rect& rect,
                    const char* style) {
  auto& n = ui::Box(parent, name, rect).AddComponent<ImageNumber>();
  // The digit sheet: 0-9, then separator, plus, minus and the other signs.
  n.spr_numbers.resize(17);
  // The style and the index form the name: "gold" with 12 loads "ui/number_gold_12". A sign's
  // index in this sheet is also what fields such as indexOfMinus refer to, so the order of the
  // pictures must not change.
  for (int i = 0; i < 17; ++i)
    n.spr_numbers[static_cast<std::size_t>(i)] =
        BuiltinResources::LoadSprite(std::string("ui/number_") + style + "_" + std::to_string(i));
  // Digits are set at 85 percent of the width of the zero, so they overlap slightly: a 40 wide
  // zero gives a pitch of 34. Without that sprite there is no width to measure and 24 is used.
  n.pitch = n.spr_numbers[0] ? n.spr_numbers[0]->rect.width * 0.85f : 24;
  n.SetValue(0);
  return n;
}

// Uses the art alone when it loads and a text button otherwise, so the caption argument matters
// only in the second case. Both ways return the button, and the caller adds the listener.
engine::Button& CaptionButton(engine::Node& parent, const char* name, const ui::Rect& rect,
                              const char* art, const char* caption) {
  engine::SpritePtr sprite = Art(art);
  // The art has its caption drawn in.
  if (sprite) return ui::Button(parent, name, rect, sprite);
  return ui::CaptionButton(parent, name, rect, caption, Color::white(), {.textName = "txt"});
}

// A block's panel, sized for the scroll column.
engine::Node& BlockRoot(engine::Node& root, float height) {
  // The size is given twice: to the rectangle itself and, as preferred size, to the layout element
  // that the scroll column reads. Both come from the same two values so that they cannot drift
  // apart.
  ui::Rect{.size = {kWidth, height}}.ApplyTo(root.rect());
  auto& le = root.AddComponent<engine::LayoutElement>();
  le.preferredWidthValue = kWidth;
  le.preferredHeightValue = height;
  engine::SpritePtr sprite = Art("result2_block");
  // White leaves the art's own colours as they are. Without art the same image becomes a plain
  // panel in the block colour.
  ui::Image(root, "bg", ui::Fill(), sprite, sprite ? Color::white() : kBlock);
  return root;
}

engine::Text& Caption(engine::Node& parent, const char* name, const ui::Rect& rect,
                      const char* text) {
  engine::Text& t = ui::Label(parent, name, rect, 20, text);
  t.SetColor(Color::FromRGBA8(0xD8, 0xC8, 0xF0));
  return t;
}

// The rank count-up's texts and effect, at the bottom of a block or line.
void RankParts(engine::Node& root, Result2_RankCount& self, float y) {
  // Every part is placed relative to y, which lets a tall block and a short line share this code:
  // PointsBlock passes -40 and OshimenLine -35. The component must derive from Result2_RankCount,
  // whose references are filled here.
  Caption(root, "cap_ranking", {.pos = {-200, y}, .size = {140, 36}}, "順位");
  self.text_ranking_value =
      ui::Label(root, "text_ranking_value", {.pos = {-40, y}, .size = {180, 50}}, 30);
  // The shadow is a second copy of the number, 2 units to the right and 2 down, in black at 60
  // percent. Whoever sets the value has to set it on both, or the shadow shows a different number.
  self.fx_rankup_num_sdw =
      Number(root, "fx_rankup_num_sdw", {.pos = {122, y - 2}, .size = {120, 32}}, "white");
  self.fx_rankup_num_sdw->SetColor(Color(0, 0, 0, 0.6f));
  self.fx_rankup_num = Number(root, "fx_rankup_num", {.pos = {120, y}, .size = {120, 32}}, "white");
  // A better rank is a smaller number: the change reads negative.
  for (ImageNumber* n : {self.fx_rankup_num.get(), self.fx_rankup_num_sdw.get()}) {
    // Both copies need the same sign settings, or the digits and their shadow would be laid out
    // differently. Counting on from the ten digits, the separator is 10, plus is 11 and minus is
    // 12.
    n->minus = true;
    n->indexOfMinus = 12;
    n->pitchOfMinus = n->pitch;
  }
  self.fx_rankup = Mark(root, "fx_rankup", {.pos = {220, y}, .size = {110, 44}}, "result2_rankup",
                        kRed, "RANK UP");
}

// Shared by the battle and top blocks, which have the same layout. T must derive from
// Result2_RankCount for RankParts and have the title, gained points and total points labels
// assigned here.
template <class T>
T& PointsBlock(engine::Node& root) {
  BlockRoot(root, 200);
  auto& self = root.AddComponent<T>();
  self.text_event_title =
      ui::PlainLabel(root, "text_event_title", {.pos = {0, 70}, .size = {540, 46}}, 26);
  Caption(root, "cap_getpt", {.pos = {-200, 20}, .size = {140, 36}}, "獲得");
  self.text_getpt_value =
      ui::Label(root, "text_getpt_value", {.pos = {-40, 20}, .size = {180, 48}}, 28);
  Caption(root, "cap_totalpt", {.pos = {110, 20}, .size = {100, 36}}, "累計");
  self.text_totalpt_value =
      ui::Label(root, "text_totalpt_value", {.pos = {210, 20}, .size = {140, 48}}, 28);
  RankParts(root, self, -40);
  // Built inactive, so creating the block does not by itself make it appear in the list.
  root.SetActive(false);
  return self;
}

// Builds one line of the favourite-member block. The layout element repeats the line's size
// because the column that holds the lines works from preferred sizes.
Result2_Element_OshimenItem& OshimenLine(engine::Node& parent, int index) {
  engine::Node& root = ui::ListItem(parent, index, {.size = {kWidth, kOshimenLineHeight}});
  auto& le = root.AddComponent<engine::LayoutElement>();
  le.preferredWidthValue = kWidth;
  le.preferredHeightValue = kOshimenLineHeight;
  auto& self = root.AddComponent<Result2_Element_OshimenItem>();
  self.text_event_title =
      ui::PlainLabel(root, "text_event_title", {.pos = {-130, 50}, .size = {300, 42}}, 24);
  self.text_getpt_value =
      ui::Label(root, "text_getpt_value", {.pos = {-150, 10}, .size = {180, 42}}, 24);
  self.text_totalpt_value =
      ui::Label(root, "text_totalpt_value", {.pos = {100, 10}, .size = {220, 42}}, 24);
  RankParts(root, self, -35);
  // The red and gold badges both fill this one box, so they lie exactly on top of each other and
  // only one should be on at a time. Each number is a child of its badge and disappears with it.
  engine::Node& badges = ui::Box(root, "badges", {.pos = {250, 50}, .size = {80, 40}});
  self.gbt_red = Mark(badges, "gbt_red", ui::Fill(), "result2_gbt_red", kRed, "GBT");
  self.gbt_red_num =
      Number(*self.gbt_red, "gbt_red_num", {.pos = {30, 0}, .size = {40, 32}}, "white");
  self.gbt_gold = Mark(badges, "gbt_gold", ui::Fill(), "result2_gbt_gold", kMark, "GBT");
  self.gbt_gold_num =
      Number(*self.gbt_gold, "gbt_gold_num", {.pos = {30, 0}, .size = {40, 32}}, "gold");
  // The two hearts share one position, which is also the centre of the badge box above; showing
  // more than one of these at once would stack them.
  self.icon_bonus_heart_x2 = Mark(root, "icon_bonus_heart_x2", {.pos = {250, 50}, .size = {56, 36}},
                                  "result2_heart_x2", kRed, "x2");
  self.icon_bonus_heart_x3 = Mark(root, "icon_bonus_heart_x3", {.pos = {250, 50}, .size = {56, 36}},
                                  "result2_heart_x3", kRed, "x3");
  // These three marks stand at 160, 100 and 40. At 56 wide and 60 apart they leave a gap of 4, so
  // they can be visible together.
  self.icon_bonus_gekokujo = Mark(root, "icon_bonus_gekokujo", {.pos = {160, 50}, .size = {56, 36}},
                                  "result2_gekokujo", kMark, "下剋上");
  self.icon_bonus_ichioshi = Mark(root, "icon_bonus_ichioshi", {.pos = {100, 50}, .size = {56, 36}},
                                  "result2_ichioshi", kMark, "推し");
  self.icon_bonus_cyalume = Mark(root, "icon_bonus_cyalume", {.pos = {40, 50}, .size = {56, 36}},
                                 "result2_cyalume", kMark, "ライト");
  // A child of the mark, 20 below its centre, so it needs no switching of its own.
  self.number_bonus_cyalume = Number(*self.icon_bonus_cyalume, "number_bonus_cyalume",
                                     {.pos = {0, -20}, .size = {40, 24}}, "white");
  return self;
}

// A label of the experience build-up, hidden until its step.
engine::Ref<engine::Node> BonusLabel(engine::Node& parent, const char* name, float x, float y,
                                     const char* caption) {
  // The node name doubles as the art name: "tx_honnin" becomes "result2_tx_honnin" here and
  // "ingame/result2_tx_honnin" in Mark. Renaming a label therefore also changes the picture it
  // looks for.
  return Mark(parent, name, {.pos = {x, y}, .size = {150, 40}},
              (std::string("result2_") + name).c_str(), kMark, caption);
}

}  // namespace

// A template pairs a name with a build function, and nothing is created until it is instantiated.
// Result2::Block tests the function before use and puts the name in its log message when building
// fails.
engine::Template<Result2_Element_Battle> Result2_Element_BattleTemplate() {
  return {"Result2_Element_Battle", [](engine::Node& root) -> Result2_Element_Battle& {
            return PointsBlock<Result2_Element_Battle>(root);
          }};
}

engine::Template<Result2_Element_Top> Result2_Element_TopTemplate() {
  return {"Result2_Element_Top", [](engine::Node& root) -> Result2_Element_Top& {
            return PointsBlock<Result2_Element_Top>(root);
          }};
}

engine::Template<Result2_Element_Rensho> Result2_Element_RenshoTemplate() {
  return {"Result2_Element_Rensho", [](engine::Node& root) -> Result2_Element_Rensho& {
            // Laid out by hand instead of through PointsBlock, because this block has no rank
            // count-up and needs a line for the next reward.
            BlockRoot(root, 220);
            auto& self = root.AddComponent<Result2_Element_Rensho>();
            self.text_event_title =
                ui::PlainLabel(root, "text_event_title", {.pos = {0, 80}, .size = {540, 46}}, 26);
            // The field names match those of the points blocks, but the captions differ: the first
            // value stands beside "rank" and the second beside "winning streak".
            Caption(root, "cap_getpt", {.pos = {-200, 30}, .size = {140, 36}}, "順位");
            self.text_getpt_value =
                ui::Label(root, "text_getpt_value", {.pos = {-40, 30}, .size = {180, 48}}, 28);
            Caption(root, "cap_totalpt", {.pos = {-200, -20}, .size = {140, 36}}, "連勝");
            self.text_totalpt_value =
                ui::Label(root, "text_totalpt_value", {.pos = {-40, -20}, .size = {180, 48}}, 28);
            Caption(root, "cap_remain", {.pos = {-200, -70}, .size = {140, 36}}, "次の報酬まで");
            // Centred at 60 and 380 wide, the label starts at -130, exactly where its caption
            // ends, and leaves room for a longer text than the values above.
            self.text_remain_value =
                ui::Label(root, "text_remain_value", {.pos = {60, -70}, .size = {380, 40}}, 24);
            self.complete_efx = Mark(root, "complete_efx", {.pos = {180, 10}, .size = {180, 60}},
                                     "result2_complete", kMark, "COMPLETE");
            // Only the template is stored, so the reward notice is not built along with the block.
            self.prefabResultItemGet = ResultItemGetTemplate();
            root.SetActive(false);
            return self;
          }};
}

engine::Template<Result2_Element_Hayauchi> Result2_Element_HayauchiTemplate() {
  return {"Result2_Element_Hayauchi", [](engine::Node& root) -> Result2_Element_Hayauchi& {
            BlockRoot(root, 220);
            auto& self = root.AddComponent<Result2_Element_Hayauchi>();
            self.text_event_title =
                ui::PlainLabel(root, "text_event_title", {.pos = {0, 80}, .size = {540, 46}}, 26);
            Caption(root, "cap_coin_get", {.pos = {-200, 30}, .size = {140, 36}}, "早打ち");
            self.text_coin_get =
                ui::Label(root, "text_coin_get", {.pos = {-40, 30}, .size = {180, 48}}, 28);
            self.text_coin_rate =
                ui::Label(root, "text_coin_rate", {.pos = {160, 30}, .size = {220, 46}}, 26);
            // Covers the same area as obj_no_get below; the two are alternatives, and both start
            // hidden. The caption is empty because the two numbers, children of this node, take
            // its place.
            self.obj_get = Mark(root, "obj_get", {.pos = {0, -50}, .size = {400, 80}},
                                "result2_get", kMark, "");
            self.number_get0 =
                Number(*self.obj_get, "number_get0", {.pos = {-60, 0}, .size = {200, 48}}, "gold");
            self.number_get1 =
                Number(*self.obj_get, "number_get1", {.pos = {120, 0}, .size = {120, 32}}, "white");
            self.obj_no_get = Mark(root, "obj_no_get", {.pos = {0, -50}, .size = {400, 80}},
                                   "result2_no_get", kGrey, "獲得なし");
            root.SetActive(false);
            return self;
          }};
}

engine::Template<Result2_Element_Oshimen> Result2_Element_OshimenTemplate() {
  return {"Result2_Element_Oshimen", [](engine::Node& root) -> Result2_Element_Oshimen& {
            BlockRoot(root, kOshimenLineHeight * kOshimenLines);
            auto& self = root.AddComponent<Result2_Element_Oshimen>();
            // Anchor and pivot are both at the top, so when the fitter changes the height the
            // upper edge stays put and the box grows or shrinks downwards.
            engine::Node& contents = ui::Box(root, "contents",
                                             {.size = {kWidth, kOshimenLineHeight * kOshimenLines},
                                              .anchor = ui::kTop,
                                              .pivot = ui::kTop});
            auto& column = contents.AddComponent<engine::VerticalLayoutGroup>();
            // Keeps each line at its preferred 150 instead of stretching the lines to share out
            // spare height.
            column.childForceExpandHeight = false;
            contents.AddComponent<engine::ContentSizeFitter>().verticalFit =
                engine::ContentSizeFitter::FitMode::PreferredSize;
            self.rectContents = contents;
            // The position in mid_list is the line's index in the column, so the first entry is
            // the first line built.
            for (int i = 0; i < kOshimenLines; ++i)
              self.mid_list.emplace_back(&OshimenLine(contents, i));
            root.SetActive(false);
            return self;
          }};
}

engine::Template<Result2_Detail> Result2_DetailTemplate() {
  return {
      "Result2_Detail", [](engine::Node& root) -> Result2_Detail& {
        ui::Fill().ApplyTo(root.rect());
        // A black layer at 60 percent over the whole area sets the panel off from the screen
        // behind it.
        ui::Image(root, "dark", ui::Fill(), nullptr, Color(0, 0, 0, 0.6f));
        engine::SpritePtr panelArt = Art("result2_detail");
        engine::Node& panel = ui::Image(root, "panel", {.size = {560, 600}}, panelArt,
                                        panelArt ? Color::white() : kBlock)
                                  .node();
        auto& self = root.AddComponent<Result2_Detail>();
        // Two colour pairs for the rows: an enabled row has a white title and a golden value, a
        // disabled one is grey in both.
        self.color_title_enable = Color::white();
        self.color_value_enable = kMark;
        self.color_title_disable = kGrey;
        self.color_value_disable = kGrey;
        ui::Label(panel, "txtTitle", {.pos = {0, 250}, .size = {500, 50}}, 30, "獲得経験値の内訳");
        // Pointers to members let one loop fill twelve fields. A new row needs two references in
        // Result2_Detail and one entry in the table below; the name gives the nodes their "title_"
        // and "value_" names.
        struct Row {
          engine::Ref<engine::Text> Result2_Detail::*title;
          engine::Ref<engine::Text> Result2_Detail::*value;
          const char* name;
          const char* caption;
        };
        const Row rows[] = {
            {&Result2_Detail::title_kihon, &Result2_Detail::value_kihon, "kihon", "基本経験値"},
            {&Result2_Detail::title_ikusei_ticket, &Result2_Detail::value_ikusei_ticket,
             "ikusei_ticket", "育成チケット"},
            {&Result2_Detail::title_bonus_honnin, &Result2_Detail::value_bonus_honnin,
             "bonus_honnin", "本人ボーナス"},
            {&Result2_Detail::title_bonus_time, &Result2_Detail::value_bonus_time, "bonus_time",
             "ボーナスタイム"},
            {&Result2_Detail::title_bonus_rank, &Result2_Detail::value_bonus_rank, "bonus_rank",
             "ランクボーナス"},
            {&Result2_Detail::title_bonus_campaign, &Result2_Detail::value_bonus_campaign,
             "bonus_campaign", "キャンペーン"},
        };
        // Rows step down by 66, from 170 to -160 for the sixth, whose lower edge is at -182. The
        // close button starts at -215, so a seventh row at -226 would run into it; make room
        // before adding one.
        float y = 170;
        for (const Row& row : rows) {
          self.*(row.title) = ui::Label(panel, std::string("title_") + row.name,
                                        {.pos = {-110, y}, .size = {280, 44}}, 24, row.caption);
          self.*(row.value) = ui::Label(panel, std::string("value_") + row.name,
                                        {.pos = {150, y}, .size = {200, 44}}, 26);
          y -= 66;
        }
        // The listener keeps a reference to the component itself, not to a local copy. Component
        // and button belong to the same tree under root, so the reference holds as long as that
        // tree stays together.
        CaptionButton(panel, "btn_close", {.pos = {0, -250}, .size = {220, 70}},
                      "result2_btn_close", "閉じる")
            .onClick.AddListener([&self] { self.OnClose(); });
        return self;
      }};
}

engine::Template<Result2_Element_Carddeck> Result2_Element_CarddeckTemplate() {
  return {"Result2_Element_Carddeck", [](engine::Node& root) -> Result2_Element_Carddeck& {
            // Unlike the event blocks, this root is left active at the end, and
            // Result2::HideBlocks does not touch it either.
            BlockRoot(root, 430);
            auto& self = root.AddComponent<Result2_Element_Carddeck>();
            Caption(root, "cap_get_pt", {.pos = {-190, 180}, .size = {180, 36}}, "カード経験値");
            self.number_get_pt =
                Number(root, "number_get_pt", {.pos = {0, 180}, .size = {200, 48}}, "gold");
            // All seven labels sit at the centre of this box and start hidden. They are shown step
            // by step, and the previous one has to go off before the next comes on, or their texts
            // overlap.
            engine::Node& labels = ui::Box(root, "labels", {.pos = {180, 180}, .size = {150, 40}});
            self.tx_bonustime = BonusLabel(labels, "tx_bonustime", 0, 0, "ボーナスタイム");
            self.tx_ikusei1 = BonusLabel(labels, "tx_ikusei1", 0, 0, "育成 x2");
            self.tx_ikusei2 = BonusLabel(labels, "tx_ikusei2", 0, 0, "育成 x3");
            self.tx_ikusei3 = BonusLabel(labels, "tx_ikusei3", 0, 0, "育成 x10");
            self.tx_honnin = BonusLabel(labels, "tx_honnin", 0, 0, "本人ボーナス");
            self.tx_rankbonus = BonusLabel(labels, "tx_rankbonus", 0, 0, "ランクボーナス");
            self.tx_campaign = BonusLabel(labels, "tx_campaign", 0, 0, "キャンペーン");
            // The deck is built at once, as a part of this block. Its rectangle is set afterwards
            // so that the position and size given here replace those from its own template.
            CardDeckResult& deck = engine::Instantiate(CardDeckResultTemplate(), root);
            ui::Rect{.pos = {0, 40}, .size = {600, 190}}.ApplyTo(deck.node().rect());
            self.cardDeckResult = deck;

            // The basic line and the bonus line share their horizontal position, and both put the
            // points at 170, so the two amounts stand one above the other.
            engine::Node& normal =
                ui::Box(root, "intimacyNormal", {.pos = {-40, -100}, .size = {480, 40}});
            self.intimacyNormal = normal;
            self.intimacyNormal_Desc =
                ui::Label(normal, "intimacyNormal_Desc", {.pos = {-60, 0}, .size = {340, 40}}, 22);
            self.intimacyNormal_Point =
                ui::Label(normal, "intimacyNormal_Point", {.pos = {170, 0}, .size = {140, 40}}, 22);
            engine::Node& bonus =
                ui::Box(root, "intimacyBonus", {.pos = {-40, -150}, .size = {480, 40}});
            self.intimacyBonus = bonus;
            // At 64 wide and 70 apart the three marks do not touch, so several bonuses can be
            // shown side by side, unlike the labels at the top.
            self.intimacyBonus_Honnin =
                Mark(bonus, "intimacyBonus_Honnin", {.pos = {-200, 0}, .size = {64, 36}},
                     "result2_intimacy_honnin", kMark, "本人");
            self.intimacyBonus_Birthday =
                Mark(bonus, "intimacyBonus_Birthday", {.pos = {-130, 0}, .size = {64, 36}},
                     "result2_intimacy_birthday", kMark, "誕生日");
            self.intimacyBonus_Campaign =
                Mark(bonus, "intimacyBonus_Campaign", {.pos = {-60, 0}, .size = {64, 36}},
                     "result2_intimacy_campaign", kMark, "CP");
            self.intimacyBonus_Point =
                ui::Label(bonus, "intimacyBonus_Point", {.pos = {170, 0}, .size = {140, 40}}, 22);
            // Only the bonus line starts hidden; the basic line above it is visible from the
            // start.
            bonus.SetActive(false);

            engine::Button& detail =
                CaptionButton(root, "btn_detail", {.pos = {210, -180}, .size = {140, 56}},
                              "result2_btn_detail", "詳細");
            detail.onClick.AddListener([&self] { self.OnDetail(); });
            // Kept so that the button can be switched later: Result2::Present calls
            // EnableDetailBtn(true) once all blocks have played.
            self.btn_detail = detail;
            self.prefabResultItemGet = ResultItemGetTemplate();
            self.prefabTarvoResultView2_Detail = Result2_DetailTemplate();
            return self;
          }};
}

engine::Template<ResultItemGet> ResultItemGetTemplate() {
  return {"ResultItemGet", [](engine::Node& root) -> ResultItemGet& {
            ui::Fill().ApplyTo(root.rect());
            ui::Image(root, "dark", ui::Fill(), nullptr, Color(0, 0, 0, 0.6f));
            engine::SpritePtr panelArt = Art("result2_item_get");
            engine::Node& panel = ui::Image(root, "panel", {.size = {480, 380}}, panelArt,
                                            panelArt ? Color::white() : kBlock)
                                      .node();
            auto& self = root.AddComponent<ResultItemGet>();
            // No picture yet: the sprite is null until the notice is filled with a reward.
            self.icon_item =
                ui::Image(panel, "icon_item", {.pos = {0, 80}, .size = {120, 120}}, nullptr);
            // The server's message as it was written: no markup of ours applies.
            self.text_body =
                ui::PlainLabel(panel, "text_body", {.pos = {0, -40}, .size = {440, 100}}, 24);
            // The clip is looked up once, while the notice is being built. If the audio service is
            // not there at that moment, the notice keeps an empty slot.
            self.se_get = Effect("se_010_03");
            CaptionButton(panel, "btn_ok", {.pos = {0, -140}, .size = {200, 70}}, "result2_btn_ok",
                          "OK")
                .onClick.AddListener([&self] { self.OnOk(); });
            // The notice starts hidden, dark layer included, and has to be activated to appear.
            root.SetActive(false);
            return self;
          }};
}

engine::Template<Result2> Result2Template() {
  return {"Result2", [](engine::Node& root) -> Result2& {
            ui::Fill().ApplyTo(root.rect());
            ui::Image(root, "bg", ui::Fill(), nullptr, kScreen);
            auto& self = root.AddComponent<Result2>();
            // ArtBox takes the full path, so the folder is written out here, whereas Mark adds it.
            // The title is always visible and needs no reference.
            ArtBox(root, "title", {.pos = {0, 500}, .size = {400, 70}}, "ingame/result2_title",
                   kBlock, "RESULT");
            // At 860 high and centred on 20, the list reaches from -410 to 450. That leaves 15
            // below the title and 30 above the OK button, so a change to one of the three has to
            // respect the others.
            ui::ScrollList list =
                ui::VerticalScrollView(root, "scroll_view", {.pos = {0, 20}, .size = {600, 860}});
            engine::ScrollView& scroll = list.scroll;
            engine::Node& content = list.content;
            auto& column = content.AddComponent<engine::VerticalLayoutGroup>();
            // Blocks differ in height, from 200 to 450, and each keeps its own preferred height
            // instead of being stretched.
            column.childForceExpandHeight = false;
            column.spacing = 16;
            column.padding.left = 10;
            column.padding.right = 10;
            self.scroll_view = scroll;
            engine::Button& ok = CaptionButton(
                root, "btn_ok", {.pos = {0, -480}, .size = {240, 80}}, "result2_btn_ok", "OK");
            // Result2::Show hides this button and Present brings it back, so the listener can be
            // attached once here.
            ok.onClick.AddListener([&self] { self.OnOK(); });
            self.btn_ok = ok;
            // The picture for a result that contains a grand prix event. If it is missing,
            // Result2::Show leaves the button as it was built.
            self.sprite_btn_next = Art("result2_btn_next");
            self.se_panel_in = Effect("se_010_01");
            // The blocks are handed over as templates and none is built here. Result2::Block makes
            // each one when a result first needs it, and a template left empty would merely leave
            // its block out.
            self.prefab_element_carddeck = Result2_Element_CarddeckTemplate();
            self.prefab_element_basic_battle = Result2_Element_BattleTemplate();
            self.prefab_element_basic_top = Result2_Element_TopTemplate();
            self.prefab_element_basic_rensho = Result2_Element_RenshoTemplate();
            self.prefab_element_basic_hayauchi = Result2_Element_HayauchiTemplate();
            self.prefab_element_oshimen = Result2_Element_OshimenTemplate();
            return self;
          }};
}

}  // namespace mallowfen::daifugo

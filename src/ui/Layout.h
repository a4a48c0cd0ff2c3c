#pragma once

#include <string>
#include <string_view>

#include "engine/canvas/Image.h"
#include "engine/canvas/LayoutGroup.h"
#include "engine/canvas/ScrollView.h"
#include "engine/canvas/Selectable.h"
#include "engine/canvas/Text.h"
#include "engine/math/Color.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"
#include "ui/Rect.h"

// The words a screen's template is written in: each makes one child node at
// a ui::Rect, gives it what it shows and returns the part the screen keeps or
// wires, so a template reads top to bottom like the screen:
//
//   self.txtDetails = &ui::Label(root, "txtDetails", {.pos = {0, 240}, .size = {560, 120}}, 26);
//   self.txtName = &ui::PlainLabel(root, "txtName", {.pos = {0, 400}, .size = {560, 40}}, 24);
//   ui::Button(root, "btnHigh", {.pos = {-150, -320}, .size = {240, 96}}, highSprite)
//       .onClick.AddListener([&self] { self.OnHighAndLow(true); });
//   for (int i = 0; i < n; ++i) ui::ListItem(content, i);   // "item0", "item1", ...
//
// Node names are the game's field names; they make the paths that screen
// tests tap ("Canvas/HighAndLow/btnHigh"). Sprites are handles: the screen
// gets them from whatever holds the pictures (built in code today, the asset
// service later) and passes them in; nullptr draws a plain rectangle of the
// image's colour.
namespace ui {

// An empty node at `rect`.
engine::Node& Box(engine::Node& parent, std::string name, const Rect& rect);
// An empty node over the whole parent less `inset` on every side.
engine::Node& Stretch(engine::Node& parent, std::string name, float inset = 0);
engine::Node& Stretch(engine::Node& parent, std::string name, const Insets& insets);

// A text of the game's own (its texts, numbers), with the rich-text tags
// (<color>, <size>, <b>) applied. Centred, white; it lets taps through to
// what is behind it.
engine::Text& Label(engine::Node& parent, std::string name, const Rect& rect, float fontSize,
                    std::string_view text = {});
// A text that comes from a player or a peer (names, comments, messages):
// always plain, so "<color=red>" in a name shows as typed and cannot restyle
// the screen. Use it for every such text, even where the value is ours today.
engine::Text& PlainLabel(engine::Node& parent, std::string name, const Rect& rect, float fontSize,
                         std::string_view text = {});

// A picture. A sprite with a nine-slice border is drawn sliced, as it was
// cut for; others stretched.
engine::Image& Image(engine::Node& parent, std::string name, const Rect& rect,
                     engine::SpritePtr sprite, engine::Color color = engine::Color::white());

// A button showing `sprite` (see Image); bind its handler in place with
// `.onClick.AddListener(...)`. A caption is a Label child of `.node()`.
engine::Button& Button(engine::Node& parent, std::string name, const Rect& rect,
                       engine::SpritePtr sprite);

// How a captioned button draws: its caption's size and node name ("Text" on
// most screens, "txt" on the match's, whose walks read that path), and the
// sprite under it (nullptr: a plain rectangle of the button's colour).
struct CaptionStyle {
  float fontSize = 26;
  const char* textName = "Text";
  engine::SpritePtr sprite = nullptr;
};
// A Button of `color` with `caption` as a Label child over it all, the one
// captioned button of the screens:
//   ui::CaptionButton(root, "btnOK", {.pos = {0, -230}, .size = {220, 72}}, "OK", kPink)
//   ui::CaptionButton(root, "btn_ok", rect, "OK", kBlue, {.fontSize = 30, .textName = "txt"})
engine::Button& CaptionButton(engine::Node& parent, std::string name, const Rect& rect,
                              std::string_view caption, engine::Color color,
                              const CaptionStyle& style = {});

// Lays out `node`'s active children side by side, `spacing` apart, each at
// its own size, the row centred in `node`: dots under a carousel, stars.
engine::HorizontalLayoutGroup& Row(engine::Node& node, float spacing);

// A list that scrolls up and down inside a masked view at `rect` (a nearly
// clear image that takes the drags): `content`, named `contentName`, spans
// the view's width from its top and grows to the height its layout group
// prefers. The caller gives `content` that group (a column, a grid) and
// fills it:
//   auto list = ui::VerticalScrollView(root, "scroll", rect);
//   list.content.AddComponent<engine::VerticalLayoutGroup>().spacing = 12;
struct ScrollList {
  engine::Image& frame;
  engine::ScrollView& scroll;
  engine::Node& content;
};
ScrollList VerticalScrollView(engine::Node& parent, std::string name, const Rect& rect,
                              std::string contentName = "content");

// "item{index}": the name of a list's index-th row, so that rows made from
// the same template have paths of their own ("List/Content/item3").
std::string ItemName(int index);
// A list row named ItemName(index), for a layout group to place.
engine::Node& ListItem(engine::Node& parent, int index);
// A list row named ItemName(index) at `rect` (rows placed by hand).
engine::Node& ListItem(engine::Node& parent, int index, const Rect& rect);

}  // namespace ui

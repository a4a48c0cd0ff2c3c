#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/scene/Ref.h"
#include "ui/Rect.h"

namespace engine {
class Component;
class Image;
class Node;
class ScrollView;
class Text;
class Toggle;
}  // namespace engine

// What the ranking views and rows share: the vertical scroll list their rows
// go into, the medal-or-number of a place, member faces and panels loaded
// for a row that may be gone by the time they arrive, and the built-in
// pictures of the views.
namespace rankingparts {

// Player icon id of a member's face.
inline constexpr int iconIdBase = 10000000;

struct ScrollList {
  engine::ScrollView* scroll = nullptr;
  engine::Node* content = nullptr;
};
// A masked vertical scroll view at `rect` whose content stacks its rows top
// down at their own heights, `spacing` apart.
ScrollList MakeScrollList(engine::Node& parent, std::string name, const ui::Rect& rect,
                          float spacing = 6);

// A page tab: a quiet plate, the popups' colour over it while on, and its
// caption on top.
engine::Toggle& PageToggle(engine::Node& parent, std::string name, const ui::Rect& rect,
                           std::string_view caption);

// Place `ranking` as medal `ranking` - 1 when 1 <= ranking <= limit and a
// medal sprite exists for it, else as a decimal number.
void SetRank(engine::Image* imgRank, engine::Text* txtRank,
             const std::vector<engine::SpritePtr>& medals, int ranking, int limit);

// The player icon `iconId` into `image`, shown when it arrives; an id of
// 0 or less asks for nothing. A row destroyed meanwhile takes nothing.
void LoadIcon(engine::Component& owner, engine::Ref<engine::Image> image, int iconId);
// Ranking panel `panel` into `image` (hidden until a sprite arrives):
// "rankingPanel_{0:D4}" of the package "rankingPanel", or the built-in
// "rankingPanel_0000" when package downloads are off. 0 or less: hidden.
void LoadPanel(engine::Component& owner, engine::Ref<engine::Image> image, int panel);
std::string PanelName(int panel);

// The team sprite of `teamType` from the four (teams 1, 2, 3, trainees 99);
// none for any other team.
engine::SpritePtr TeamIcon(const std::vector<engine::SpritePtr>& icons, int teamType);

// A built-in picture of the views ("ui/ranking/..."), none when missing.
engine::SpritePtr Art(std::string_view path);
// The medal sprites (three places).
std::vector<engine::SpritePtr> Medals();
// The four team sprites, in TeamIcon's order.
std::vector<engine::SpritePtr> TeamIcons();

// Every child of `node` from index `keep` on, taken out of layout at once
// (hidden) and destroyed at the end of the frame.
void DestroyChildren(engine::Node& node, std::size_t keep = 0);

}  // namespace rankingparts

/*
 * Supplies the building blocks the ranking views and rows share: scroll lists, page tabs, place
 * display, sprite lookup and asynchronous picture loading. A view makes its list here and adds
 * rows to the returned content node, and each row calls SetRank and the loaders to fill its
 * images. The loaders hide the image first and show it only when a sprite arrives and both owner
 * and image still exist. DestroyChildren empties a list before it is filled again.
 */
#include "social/ranking/RankingParts.h"

#include <utility>

#include "data/GameData.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/LayoutGroup.h"
#include "engine/canvas/ScrollView.h"
#include "engine/canvas/Text.h"
#include "engine/canvas/Toggle.h"
#include "engine/scene/Node.h"
#include "foundation/TextFormat.h"
#include "services/BuiltinResources.h"
#include "services/icons/IconManager.h"
#include "services/image/ImageLoder.h"
#include "ui/Layout.h"
#include "ui/PopupWidgets.h"

namespace rankingparts {

ScrollList MakeScrollList(engine::Node& parent, std::string name, const ui::Rect& rect,
                          float spacing) {
  engine::Node& view = ui::Box(parent, std::move(name), rect);
  // A faint back so the list's area reads as one, and a hit target for drags.
  ui::Image(view, "bg", ui::Fill(), nullptr, engine::Color::FromRGBA8(0xF4, 0xE8, 0xD8));
  view.AddComponent<engine::Mask>();
  auto& scroll = view.AddComponent<engine::ScrollView>();
  scroll.horizontal = false;
  // Anchored across the top edge with a top pivot, the content takes the view's width and grows
  // downwards as rows are added.
  engine::Node& content = ui::Box(
      view, "content",
      {.size = {0, 0}, .anchor = ui::kTopLeft, .pivot = ui::kTop, .anchorMax = ui::kTopRight});
  auto& column = content.AddComponent<engine::VerticalLayoutGroup>();
  // The column only places the rows. Their sizes stay as their own templates set them, which is
  // why those must give an explicit size.
  column.childControlHeight = false;
  column.childControlWidth = false;
  column.childForceExpandHeight = false;
  column.childForceExpandWidth = false;
  column.childAlignment = engine::TextAnchor::UpperCenter;
  column.spacing = spacing;
  column.padding.top = 6;
  column.padding.bottom = 6;
  // The height follows the rows, which gives the scroll view its range. Three rows of 120 with
  // spacing 6 and padding 6 at each end make 384.
  content.AddComponent<engine::ContentSizeFitter>().verticalFit =
      engine::ContentSizeFitter::FitMode::PreferredSize;
  scroll.content = &content;
  return {&scroll, &content};
}

engine::Toggle& PageToggle(engine::Node& parent, std::string name, const ui::Rect& rect,
                           std::string_view caption) {
  engine::Image& off = ui::Image(parent, std::move(name), rect, nullptr, popupui::kButtonQuiet);
  engine::Node& tab = off.node();
  auto& toggle = tab.AddComponent<engine::Toggle>();
  engine::Image& on = ui::Image(tab, "on", ui::Fill(), nullptr, popupui::kButton);
  ui::Label(tab, "Text", ui::Fill(), 26, caption);
  // The toggle shows and hides only the upper plate; the plate below stays visible and is the one
  // that reacts to touches.
  toggle.graphic = &on;
  toggle.targetGraphic = &off;
  return toggle;
}

void SetRank(engine::Image* imgRank, engine::Text* txtRank,
             const std::vector<engine::SpritePtr>& medals, int ranking, int limit) {
  // The limit, the number of sprites and a non-null sprite must all allow the medal. With limit 10
  // and three sprites, place 2 uses medals[1] and place 5 falls back to the number 5. The lower
  // bound keeps place 0 from indexing at -1.
  const bool medal = ranking >= 1 && ranking <= limit &&
                     ranking <= static_cast<int>(medals.size()) && medals[ranking - 1];
  if (imgRank) {
    if (medal) imgRank->SetSprite(medals[ranking - 1]);
    // Image and text are switched in opposite directions on each call, so filling the same row
    // again leaves no trace of the previous place.
    imgRank->node().SetActive(medal);
  }
  if (txtRank) {
    txtRank->text = medal ? std::string() : mallowfen::Format("{0}", ranking);
    txtRank->node().SetActive(!medal);
  }
}

void LoadIcon(engine::Component& owner, engine::Ref<engine::Image> image, int iconId) {
  // Hides before asking, so an old face is not shown while the new one loads, and a request
  // answered at once can still turn the image on.
  if (image) image->node().SetActive(false);
  if (iconId <= 0) return;
  engine::Ref<engine::Component> self(&owner);
  IconManager::GetPlayerIcon(iconId, [self, image](engine::SpritePtr sp) {
    // The row may have been destroyed while the icon loaded, in which case the Refs test false. A
    // null sprite leaves the image hidden.
    if (!self || !image || !sp) return;
    image->SetSprite(std::move(sp));
    image->node().SetActive(true);
  });
}

// The number is padded to four digits, so panel 3 becomes rankingPanel_0003.
std::string PanelName(int panel) {
  return mallowfen::Format("rankingPanel_{0:D4}", panel);
}

void LoadPanel(engine::Component& owner, engine::Ref<engine::Image> image, int panel) {
  if (image) image->node().SetActive(false);
  if (panel <= 0 || !image) return;
  ImageLoder* loader = ImageLoder::Instance();
  if (!loader) return;
  engine::Ref<engine::Component> self(&owner);
  auto onLoad = [self, image](engine::SpritePtr sp) {
    if (!self || !image || !sp) return;
    image->SetSprite(std::move(sp));
    image->node().SetActive(true);
  };
  // With downloads off, the one built-in picture stands for every panel number above 0.
  if (GameData::Instance().enableDownloadBundle)
    loader->LoadSprite("rankingPanel", PanelName(panel), onLoad, true);
  else
    loader->LoadLocalSprite("defalut", "rankingPanel_0000", onLoad, true);
}

// Teams 1 to 3 map to indices 0 to 2 and team 99 to index 3. Team 4 keeps index -1 and gets null,
// as does a team whose index lies past the end of a shorter list.
engine::SpritePtr TeamIcon(const std::vector<engine::SpritePtr>& icons, int teamType) {
  int index = -1;
  if (teamType >= 1 && teamType <= 3) index = teamType - 1;
  if (teamType == 99) index = 3;
  if (index < 0 || index >= static_cast<int>(icons.size())) return nullptr;
  return icons[index];
}

engine::SpritePtr Art(std::string_view path) {
  return BuiltinResources::LoadSprite("ui/ranking/" + std::string(path));
}

std::vector<engine::SpritePtr> Medals() {
  return {Art("medal_1"), Art("medal_2"), Art("medal_3")};
}

std::vector<engine::SpritePtr> TeamIcons() {
  return {BuiltinResources::LoadSprite("ui/member/team_1"),
          BuiltinResources::LoadSprite("ui/member/team_2"),
          BuiltinResources::LoadSprite("ui/member/team_3"),
          BuiltinResources::LoadSprite("ui/member/team_99")};
}

void DestroyChildren(engine::Node& node, std::size_t keep) {
  // Destruction waits for the end of the frame, so the child count does not shrink during the loop
  // and the index can simply advance. Hiding each child at once keeps it from taking space beside
  // rows added in the same frame.
  for (std::size_t i = keep; i < node.childCount(); ++i) {
    engine::Node* child = node.GetChild(i);
    if (!child) continue;
    child->SetActive(false);
    child->Destroy();
  }
}

}  // namespace rankingparts

/*
 * Builds one collapsible team section of the collection tab and keeps its bar, arrow and tiles in
 * step with one flag. SetCollectionItem is the entry: it stores the team and click handler,
 * chooses between emblem and name text, has SetTeamMembers create the tiles, then applies the
 * expanded state read from GameData. Later taps on the bar go through OnClickTitle to
 * IsShowMembers, and a tapped tile reaches whatever onClick the group holds at that moment. The
 * template fills the refs, sprites and tile prefab first.
 */
#include "collection/CollectionItemGroup.h"

#include <utility>

#include "data/GameData.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/LayoutElement.h"
#include "engine/canvas/LayoutGroup.h"
#include "engine/canvas/Selectable.h"
#include "engine/canvas/Text.h"
#include "engine/math/Quaternion.h"
#include "engine/scene/Node.h"
#include "foundation/TextFormat.h"
#include "services/BuiltinResources.h"
#include "services/audio/AudioManager.h"
#include "ui/Layout.h"

namespace {
// Maps a team to its slot in spTeams: 1, 2 and 3 go to 0, 1 and 2, and any other number, 99
// included, shares slot 3. The index therefore stays inside the four-element array whatever team
// is passed.
std::size_t EmblemIndex(int team) {
  return team >= 1 && team <= 3 ? static_cast<std::size_t>(team - 1) : 3;
}
}  // namespace

// An unlisted team gives an empty string, not null, so the result can be assigned to a text
// directly.
const char* CollectionItemGroup::TeamName(int team) {
  switch (team) {
    case 1:
      return "Sorrel";
    case 2:
      return "Tansy";
    case 3:
      return "Yarrow";
    case 99:
      return "TRAINEE";
    default:
      return "";
  }
}

// Tiles are appended to lstItems, which is not cleared, so one list can gather the tiles of
// several groups.
void CollectionItemGroup::SetCollectionItem(
    int t, const std::vector<std::shared_ptr<userCollection>>& collections,
    std::vector<engine::Ref<CollectionItemBase>>& lstItems, CollectionItem::OnClickDelegate click) {
  team = t;
  // Stored on the group, because the tiles' callbacks look onClick up here when tapped and keep no
  // copy of their own.
  onClick = std::move(click);
  // Without its emblem the plate shows the team's name alone.
  if (engine::Image* image = imgTeam.get()) {
    const engine::SpritePtr& sprite = spTeams[EmblemIndex(team)];
    if (sprite) image->SetSprite(sprite);
    image->node().SetActive(sprite != nullptr);
  }
  // The emblem plate carries the name; the text stands in without it.
  if (engine::Text* text = txtTeam.get()) {
    text->text = TeamName(team);
    text->node().SetActive(spTeams[EmblemIndex(team)] == nullptr);
  }
  SetTeamMembers(collections, lstItems);
  IsShowMembers(GameData::Instance().IsShowMembers(team));
}

void CollectionItemGroup::SetTeamMembers(
    const std::vector<std::shared_ptr<userCollection>>& collections,
    std::vector<engine::Ref<CollectionItemBase>>& lstItems) {
  // Without a parent node or a usable tile template the group has its title bar alone, and
  // lstItems is left as it was.
  if (!itemParent || !prefabCollectionItem.build) return;
  // The tiles hold a Ref and not a bare pointer, so a tap that arrives after the group is gone
  // finds null and does nothing.
  engine::Ref<CollectionItemGroup> self(this);
  int index = 0;
  for (const auto& record : collections) {
    CollectionItem& tile = engine::Instantiate(prefabCollectionItem, *itemParent);
    tile.node().SetName(mallowfen::Format("item{0}", index++));
    tile.SetData(record, [self](std::shared_ptr<MstIdolMember> idol) {
      if (CollectionItemGroup* group = self.get(); group && group->onClick)
        group->onClick(std::move(idol));
    });
    lstItems.emplace_back(tile);
  }
}

// Sets the state rather than asking for it. The flag, the tiles' parent and the arrow change
// together here, so OnClickTitle can rely on the flag to know what is on screen.
void CollectionItemGroup::IsShowMembers(bool show) {
  isShowMembers = show;
  if (engine::Node* parent = itemParent.get()) parent->SetActive(show);
  if (engine::Node* arrow = goArrow.get())
    arrow->transform().localRotation = engine::Quaternion::Euler(0, 0, show ? 90.0f : 270.0f);
}

void CollectionItemGroup::OnClickTitle() {
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayButtonSE();
  IsShowMembers(!isShowMembers);
}

engine::Template<CollectionItemGroup> CollectionItemGroupTemplate() {
  return {"CollectionItemGroup", [](engine::Node& root) -> CollectionItemGroup& {
            ui::Rect{.size = {600, 80}}.ApplyTo(root.rect());
            auto& self = root.AddComponent<CollectionItemGroup>();
            self.prefabCollectionItem = CollectionItemTemplate();
            auto& column = root.AddComponent<engine::VerticalLayoutGroup>();
            // The column sets the height of its children without stretching them, so the bar
            // states its own preferred height of 70 further down.
            column.childControlWidth = true;
            column.childControlHeight = true;
            column.childForceExpandHeight = false;
            column.childForceExpandWidth = true;
            column.spacing = 10;
            engine::SpritePtr plate = BuiltinResources::LoadSprite("ui/collection/team_bar");
            engine::Button& bar = ui::Button(root, "btnTitle", {.size = {600, 70}}, plate);
            if (!plate)
              bar.node().GetComponent<engine::Image>()->SetColor(
                  engine::Color::FromRGBA8(0xB0, 0x6C, 0xD0));
            // Fills the slots in the order EmblemIndex expects: i = 0, 1, 2 load team_1 to team_3
            // and i = 3 loads team_99. A null slot makes SetCollectionItem fall back to the text.
            for (std::size_t i = 0; i < self.spTeams.size(); ++i)
              self.spTeams[i] = BuiltinResources::LoadSprite(
                  mallowfen::Format("iconTeam/team_{0}", i < 3 ? static_cast<int>(i) + 1 : 99));
            bar.node().AddComponent<engine::LayoutElement>().preferredHeightValue = 70;
            bar.onClick.AddListener([&self] { self.OnClickTitle(); });
            engine::Image& emblem = ui::Image(bar.node(), "imgTeam", {.size = {240, 56}}, nullptr);
            // Emblem, name and arrow lie on the bar and take no raycasts, so a tap on them still
            // reaches the button.
            emblem.raycastTarget = false;
            self.imgTeam = emblem;
            engine::Text& name =
                ui::Label(bar.node(), "txtTeam", {.pos = {0, 0}, .size = {360, 56}}, 32);
            name.raycastTarget = false;
            self.txtTeam = name;
            // A left-pointing arrow: turned 90 degrees it points down (expanded),
            // 270 up (collapsed).
            engine::SpritePtr arrowSprite = BuiltinResources::LoadSprite("ui/collection/arrow");
            // Without a sprite the image is clear but its node stays, because IsShowMembers
            // rotates that node. The "<" label is its child and turns with it.
            engine::Image& arrow = ui::Image(
                bar.node(), "goArrow", {.pos = {-40, 0}, .size = {40, 40}, .anchor = ui::kRight},
                arrowSprite, arrowSprite ? engine::Color::white() : engine::Color::clear());
            arrow.raycastTarget = false;
            if (!arrowSprite)
              ui::Label(arrow.node(), "txt", ui::Fill(), 30, "<").raycastTarget = false;
            self.goArrow = arrow.node();
            engine::Node& items = ui::Box(root, "itemParent", {.size = {600, 260}});
            auto& grid = items.AddComponent<engine::GridLayoutGroup>();
            // Three cells of 190 and two gaps of 15 make 570 + 30 = 600, the width of the group,
            // so these numbers have to change together.
            grid.cellSize = {190, 260};
            grid.spacing = {15, 15};
            grid.constraint = engine::GridLayoutGroup::Constraint::FixedColumnCount;
            grid.constraintCount = 3;
            self.itemParent = items;
            return self;
          }};
}

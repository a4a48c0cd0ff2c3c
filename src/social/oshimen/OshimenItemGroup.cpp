/*
 * Builds one team's block of tiles from the master list. The template creates the team image and
 * the tiles' parent and requests the four team sprites. SetOshimenItem then chooses the sprite,
 * filters the members and lays out their tiles. Taps travel from a tile through the group's
 * onClick to the caller.
 */
#include "social/oshimen/OshimenItemGroup.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "data/GameData.h"
#include "data/master/MasterData.h"
#include "data/master/MstIdolMember.h"
#include "engine/canvas/Image.h"
#include "services/image/ImageLoder.h"
#include "ui/Layout.h"

int OshimenItemGroup::TeamIndex(int team) {
  // Codes outside 1 to 3, such as 99, share index 3, so the result is always a valid index into
  // spTeams.
  if (team >= 1 && team <= 3) return team - 1;
  return 3;
}

void OshimenItemGroup::SetOshimenItem(int teamCode, std::vector<engine::Ref<OshimenItem>>& lstItems,
                                      OshimenItem::OnClickDelegate click) {
  team = teamCode;
  onClick = std::move(click);
  if (imgTeam) imgTeam->SetSprite(spTeams[static_cast<std::size_t>(TeamIndex(team))]);
  MasterData* master = MasterData::Instance();
  if (!master || !master->mstIdolMemberList || !itemParent) return;
  // The exclusion list may be null, in which case nobody is excluded.
  const auto& hidden = GameData::Instance().notDispOshiMemberIdList;
  std::vector<std::shared_ptr<MstIdolMember>> shown;
  for (const auto& member : *master->mstIdolMemberList) {
    if (!member || member->teamType != team || member->isGraduate) continue;
    if (hidden && std::find(hidden->begin(), hidden->end(), member->memberId) != hidden->end())
      continue;
    shown.push_back(member);
  }
  // Rows of up to four tiles, each row centred under the team's heading.
  constexpr int kPerRow = 4;
  const int count = static_cast<int>(shown.size());
  for (int index = 0; index < count; ++index) {
    const std::shared_ptr<MstIdolMember>& member = shown[static_cast<std::size_t>(index)];
    const int row = index / kPerRow;
    // The last row may be short: with 6 members, row 0 holds min(4, 6) = 4 and row 1 holds min(4,
    // 6 - 4) = 2.
    const int inRow = std::min(kPerRow, count - row * kPerRow);
    // Columns are 140 apart around 0. A full row stands at -210, -70, 70 and 210, a row of two at
    // -70 and 70. Dividing by 2.0f keeps the half step that centres an even row.
    const float x = 140.0f * (static_cast<float>(index % kPerRow) - (inRow - 1) / 2.0f);
    engine::Node& cell = ui::ListItem(
        *itemParent, index, {.pos = {x, -170.0f * static_cast<float>(row)}, .size = {124, 160}});
    OshimenItem& item = engine::Instantiate(OshimenItemTemplate(), cell);
    // The tile looks up the group's onClick at the time of the tap, so replacing that delegate
    // also affects tiles already made.
    item.SetMemberData(member, [this](std::shared_ptr<MstIdolMember> m) {
      if (onClick) onClick(std::move(m));
    });
    // Appended without clearing, so that one list can collect the tiles of several groups.
    lstItems.emplace_back(&item);
  }
}

engine::Template<OshimenItemGroup> OshimenItemGroupTemplate() {
  return {
      "OshimenItemGroup", [](engine::Node& root) -> OshimenItemGroup& {
        auto& self = root.AddComponent<OshimenItemGroup>();
        for (int i = 0; i < 4; ++i) {
          static const char* kNames[] = {"team_1", "team_2", "team_3", "team_99"};
          ImageLoder::Ensure().LoadLocalSprite(
              "iconTeam", kNames[i],
              [&self, i](engine::SpritePtr sp) { self.spTeams[static_cast<std::size_t>(i)] = sp; },
              true);
        }
        self.imgTeam = &ui::Image(root, "imgTeam", {.pos = {0, 100}, .size = {200, 32}}, nullptr);
        self.itemParent = &ui::Box(root, "itemParent", {.pos = {0, 0}, .size = {600, 160}});
        return self;
      }};
}

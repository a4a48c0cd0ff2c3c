/*
 * Fills and builds one member's row of a member ranking. SetData first looks the member up in the
 * master data, since the name, team and face come from there and not from the ranking entry, then
 * adds the entry's place and points. PanelOf turns the entry's qualifying flag and the caller's
 * withinType into the number of the panel to load. The template leaves the row inactive until
 * SetData succeeds.
 */
#include "social/ranking/RankingMemberItem.h"

#include <memory>

#include "data/master/MasterData.h"
#include "data/master/MstIdolMember.h"
#include "data/model/top100.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Text.h"
#include "social/ranking/RankingParts.h"
#include "ui/Layout.h"
#include "ui/PopupWidgets.h"
#include "ui/header/HeaderArt.h"
#include "ui/number/ImageNumber.h"

// A row outside the places gets 0 whatever the type. Inside them types 0 and 1 give panel 3 and
// type 2 gives panel 1; an unknown type falls back to 0, as if the row were outside.
int RankingMemberItem::PanelOf(bool isWithin, int withinType) {
  if (!isWithin) return 0;
  if (withinType == 0 || withinType == 1) return 3;
  if (withinType == 2) return 1;
  return 0;
}

bool RankingMemberItem::SetData(const OnlyIdolRanking& row, bool isDetails, int withinType,
                                const std::vector<engine::SpritePtr>& medals,
                                const std::vector<engine::SpritePtr>& teamIcons,
                                const std::vector<engine::SpritePtr>& themes) {
  std::shared_ptr<MstIdolMember> member;
  if (MasterData* master = MasterData::Instance(); master && master->mstIdolMemberList)
    member = master->mstIdolMemberList->FindById(row.memberId);
  // Returns before any part is touched, so a new row for an unknown member stays hidden.
  if (!member) return false;
  rankingparts::SetRank(imgRank.get(), txtRank.get(), medals, row.ranking,
                        static_cast<int>(medals.size()));
  if (imgTeamIcon) {
    engine::SpritePtr team = rankingparts::TeamIcon(teamIcons, member->teamType);
    // A null icon hides the image, so a team without one leaves no blank square.
    imgTeamIcon->SetSprite(team);
    imgTeamIcon->node().SetActive(team != nullptr);
  }
  if (txtMemberName) txtMemberName->text = member->memberName;
  // Faces are loaded by icon id, which for a member is the member id shifted by iconIdBase.
  rankingparts::LoadIcon(*this, imgFace, member->memberId + rankingparts::iconIdBase);
  const std::size_t theme = isDetails ? 0 : 1;
  // A theme list that is too short leaves the background's sprite as it was.
  if (imgTheme && theme < themes.size()) imgTheme->SetSprite(themes[theme]);
  rankingparts::LoadPanel(*this, imgEvent, PanelOf(row.isWithin, withinType));
  if (point) point->SetValue(row.point);
  node().SetActive(true);
  return true;
}

engine::Template<RankingMemberItem> RankingMemberItemTemplate() {
  return {
      "RankingMemberItem", [](engine::Node& root) -> RankingMemberItem& {
        root.rect().sizeDelta = {540, 120};
        auto& self = root.AddComponent<RankingMemberItem>();
        // Theme first and panel second, so that both lie behind the face, the texts and the
        // number.
        self.imgTheme = ui::Image(root, "imgTheme", ui::Fill(), nullptr);
        self.imgEvent = ui::Image(root, "imgEvent", {.pos = {60, 0}, .size = {300, 52}}, nullptr);
        self.imgEvent->node().SetActive(false);
        self.imgRank = ui::Image(root, "imgRank", {.pos = {-235, 0}, .size = {56, 56}}, nullptr);
        self.txtRank = popupui::Text(root, "txtRank", {.pos = {-235, 0}, .size = {64, 40}}, 28);
        self.imgFace = ui::Image(root, "imgFace", {.pos = {-160, 0}, .size = {84, 84}}, nullptr);
        self.imgFace->node().SetActive(false);
        self.imgTeamIcon =
            ui::Image(root, "imgTeamIcon", {.pos = {-100, 30}, .size = {36, 36}}, nullptr);
        engine::Text& name =
            popupui::Text(root, "txtMemberName", {.pos = {0, 30}, .size = {160, 36}}, 22);
        name.alignment = engine::TextAnchor::MiddleLeft;
        self.txtMemberName = name;
        auto& number = ui::Box(root, "point", {.pos = {150, -30}, .size = {220, 30}})
                           .AddComponent<ImageNumber>();
        // The digit sprites are given before the first SetValue, which needs them to draw with.
        number.spr_numbers = headerart::Digits();
        number.pitch = 20;
        number.SetColor(popupui::kInk);
        number.alignment = ImageNumber::ALIGNMENT::RIGHT;
        number.SetValue(0);
        self.point = number;
        root.SetActive(false);
        return self;
      }};
}

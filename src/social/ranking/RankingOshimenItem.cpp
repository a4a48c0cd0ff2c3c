/*
 * Builds one tappable row for a ranked member and fills it from a ranking entry joined with the
 * master data. The template creates the row hidden, and SetData shows it only once the member is
 * found. Face and panel arrive later through the rankingparts loaders, which reveal their own
 * images. A tap on the clear button over the row goes through OnSelect to the stored callback with
 * the member's id.
 */
#include "social/ranking/RankingOshimenItem.h"

#include <memory>
#include <utility>

#include "data/master/MasterData.h"
#include "data/master/MstIdolMember.h"
#include "data/model/top100.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Selectable.h"
#include "engine/canvas/Text.h"
#include "social/ranking/RankingParts.h"
#include "ui/Layout.h"
#include "ui/PopupWidgets.h"
#include "ui/header/HeaderArt.h"
#include "ui/number/ImageNumber.h"

// The result is a panel number for LoadPanel. An SNS member with senbatsuType 1 gives 2 and with 0
// gives 3, while another member with senbatsuType 1 gives 1 and with 0 gives 0, which leaves the
// panel hidden.
int RankingOshimenItem::PanelOf(const IdolRnking& row) {
  if (row.isSnsMember) return row.senbatsuType >= 1 ? 2 : 3;
  return row.senbatsuType >= 1 ? row.senbatsuType : 0;
}

bool RankingOshimenItem::SetData(const IdolRnking& row,
                                 const std::vector<engine::SpritePtr>& medals,
                                 const std::vector<engine::SpritePtr>& teamIcons,
                                 OnSelectDelegate select) {
  std::shared_ptr<MstIdolMember> member;
  if (MasterData* master = MasterData::Instance(); master && master->mstIdolMemberList)
    member = master->mstIdolMemberList->FindById(row.memberId);
  // Returns before anything is stored or shown, so a fresh row stays hidden and its memberId stays
  // 0. A missing MasterData or member list ends here too.
  if (!member) return false;
  memberId = row.memberId;
  onSelect = std::move(select);
  // The limit is the number of medal sprites, so each loaded medal can be used. With three
  // sprites, place 3 shows the third medal and place 4 the number 4.
  rankingparts::SetRank(imgRank.get(), txtRank.get(), medals, row.ranking,
                        static_cast<int>(medals.size()));
  if (imgTeamIcon) {
    // A team without a sprite gives null, and the node is then hidden so no blank image remains
    // beside the name.
    engine::SpritePtr team = rankingparts::TeamIcon(teamIcons, member->teamType);
    imgTeamIcon->SetSprite(team);
    imgTeamIcon->node().SetActive(team != nullptr);
  }
  if (txtMemberName) txtMemberName->text = member->memberName;
  // Member ids are shifted into the range of the player icon ids: member 12 asks for icon
  // 10000012. The image stays hidden until the icon arrives.
  rankingparts::LoadIcon(*this, imgFace, member->memberId + rankingparts::iconIdBase);
  if (imgQualify) imgQualify->node().SetActive(row.isPreSenbatsuMember);
  rankingparts::LoadPanel(*this, imgEvent, PanelOf(row));
  if (point) point->SetValue(row.point);
  node().SetActive(true);
  return true;
}

// The id is above 0 only after SetData has found a member, so a row that was never filled reports
// nothing.
void RankingOshimenItem::OnSelect() {
  if (onSelect && memberId > 0) onSelect(memberId);
}

engine::Template<RankingOshimenItem> RankingOshimenItemTemplate() {
  return {
      "RankingOshimenItem", [](engine::Node& root) -> RankingOshimenItem& {
        root.rect().sizeDelta = {540, 120};
        auto& self = root.AddComponent<RankingOshimenItem>();
        ui::Image(root, "bg", ui::Fill(), nullptr, engine::Color::white());
        self.imgEvent = ui::Image(root, "imgEvent", {.pos = {60, 0}, .size = {300, 52}}, nullptr);
        // Hidden until LoadPanel delivers a sprite, since an image without one has nothing to
        // show. The face below starts hidden for the same reason.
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
        self.imgQualify = ui::Image(root, "imgQualify", {.pos = {-70, -30}, .size = {72, 28}},
                                    rankingparts::Art("qualify"));
        self.imgQualify->node().SetActive(false);
        auto& number = ui::Box(root, "point", {.pos = {150, -30}, .size = {220, 30}})
                           .AddComponent<ImageNumber>();
        number.spr_numbers = headerart::Digits();
        number.pitch = 20;
        number.SetColor(popupui::kInk);
        number.alignment = ImageNumber::ALIGNMENT::RIGHT;
        number.SetValue(0);
        self.point = number;
        // Over the whole row, clear: a tap anywhere on it counts.
        engine::Button& select = ui::Button(root, "btnSelect", ui::Fill(), nullptr);
        select.node().GetComponent<engine::Image>()->SetColor(
            engine::Color::FromRGBA8(0xFF, 0xFF, 0xFF, 0));
        select.onClick.AddListener([&self] { self.OnSelect(); });
        // SetData turns the row on, so one whose member is unknown never appears in the list.
        root.SetActive(false);
        return self;
      }};
}

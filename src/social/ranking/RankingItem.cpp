/*
 * Fills and builds one player's row of a ranking. The template makes the row inactive, with its
 * optional parts hidden and its three name colours set; SetData then fills each part from a
 * RankingLine, shows or hides the optional ones, and activates the row as its last step. The
 * caller chooses the point sprite and title, so the row itself knows nothing of point types.
 */
#include "social/ranking/RankingItem.h"

#include <string>

#include "data/master/MasterData.h"
#include "data/master/MstIdolMember.h"
#include "data/model/top100.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Text.h"
#include "engine/scene/Node.h"
#include "foundation/TextFormat.h"
#include "social/ranking/RankingParts.h"
#include "ui/Layout.h"
#include "ui/PopupWidgets.h"
#include "ui/syougou/SyougouUI.h"

// Expects a freshly instantiated row: the title plate is added as a new child and an earlier one
// is not removed, so a second call with a title would stack two plates.
void RankingItem::SetData(const RankingLine& line, const std::vector<engine::SpritePtr>& medals,
                          engine::SpritePtr pointSprite, const char* pointTitle) {
  rankingparts::SetRank(imgRank.get(), txtRank.get(), medals, line.ranking,
                        static_cast<int>(medals.size()));
  if (txtpoint) txtpoint->text = mallowfen::Format("{0}", line.point);
  if (imgPt) {
    imgPt->SetSprite(pointSprite);
    imgPt->node().SetActive(pointSprite != nullptr);
  }
  if (txtPtTitle) {
    // Null and "" both count as no title. The null test must come first, as the second test reads
    // the character.
    const bool titled = pointTitle && *pointTitle;
    txtPtTitle->text = titled ? pointTitle : "";
    txtPtTitle->node().SetActive(titled);
  }
  // The template hides the face and nothing else in this class shows it, so that is left to
  // LoadIcon.
  rankingparts::LoadIcon(*this, imgFace, line.iconId);
  if (goSyougouNode) goSyougouNode->SetActive(line.syogoId > 0);
  if (line.syogoId > 0 && goSyougouNode) {
    SyougouUI& plate = engine::Instantiate(SyougouUITemplate(), *goSyougouNode);
    plate.SetData(line.syogoId, line.syogoCnt);
  }
  if (txtUserName) {
    // A peer's name: plain text, the colour on the label.
    txtUserName->text = line.playerName;
    // Type 3 takes nameColorGeininn, type 2 nameColoridol, and any other value falls back to the
    // ordinary user colour.
    txtUserName->SetColor(line.userType == 3   ? nameColorGeininn
                          : line.userType == 2 ? nameColoridol
                                               : nameColorUser);
  }
  if (txtMemberName) {
    // Stays null when the master data or its member list is not there or has no such id; the label
    // is then emptied rather than left with its former text.
    std::shared_ptr<MstIdolMember> member;
    if (MasterData* master = MasterData::Instance(); master && master->mstIdolMemberList)
      member = master->mstIdolMemberList->FindById(line.memberId);
    txtMemberName->text = member ? member->memberName : "";
  }
  if (goOwn) goOwn->SetActive(line.isSelf);
  node().SetActive(true);
}

engine::Template<RankingItem> RankingItemTemplate() {
  return {
      "RankingItem", [](engine::Node& root) -> RankingItem& {
        root.rect().sizeDelta = {540, 120};
        // Made first, so that it lies behind everything else in the row.
        ui::Image(root, "bg", ui::Fill(), nullptr, engine::Color::white());
        auto& self = root.AddComponent<RankingItem>();
        self.nameColorUser = popupui::kInk;
        self.nameColoridol = engine::Color::FromRGBA8(0xE0, 0x3C, 0x8A);
        self.nameColorGeininn = engine::Color::FromRGBA8(0x2A, 0x7A, 0xC8);
        self.imgRank = ui::Image(root, "imgRank", {.pos = {-235, 0}, .size = {56, 56}}, nullptr);
        self.txtRank = popupui::Text(root, "txtRank", {.pos = {-235, 0}, .size = {64, 40}}, 28);
        self.imgFace = ui::Image(root, "imgFace", {.pos = {-160, 0}, .size = {84, 84}}, nullptr);
        self.imgFace->node().SetActive(false);
        engine::Text& name =
            ui::PlainLabel(root, "txtUserName", {.pos = {-10, 34}, .size = {210, 36}}, 22);
        name.alignment = engine::TextAnchor::MiddleLeft;
        self.txtUserName = name;
        engine::Node& plate = ui::Box(root, "goSyougouNode", {.pos = {-10, -4}, .size = {210, 42}});
        // The plate is laid out at its own larger size and scaled to the row: the 330 x 66 back
        // comes to about 205 x 41, which fits the 210 x 42 box.
        plate.transform().localScale = {0.62f, 0.62f, 1};
        // A dark plate under the title, whose own background may not load.
        ui::Image(plate, "back", {.size = {330, 66}}, nullptr,
                  engine::Color::FromRGBA8(0x6A, 0x4A, 0x7A));
        self.goSyougouNode = &plate;
        engine::Text& member =
            popupui::Text(root, "txtMemberName", {.pos = {-10, -40}, .size = {210, 28}}, 18);
        member.alignment = engine::TextAnchor::MiddleLeft;
        self.txtMemberName = member;
        self.txtPtTitle =
            popupui::Text(root, "txtPtTitle", {.pos = {175, 24}, .size = {170, 28}}, 16);
        self.txtPtTitle->node().SetActive(false);
        self.imgPt = ui::Image(root, "imgPt", {.pos = {126, -14}, .size = {40, 28}}, nullptr);
        self.imgPt->node().SetActive(false);
        engine::Text& points =
            popupui::Text(root, "txtpoint", {.pos = {200, -14}, .size = {110, 36}}, 22);
        // Right-aligned so that the last digits line up from row to row, whatever the length of
        // the number.
        points.alignment = engine::TextAnchor::MiddleRight;
        self.txtpoint = points;
        engine::Image& own = ui::Image(root, "goOwn", {.pos = {236, 42}, .size = {56, 28}},
                                       rankingparts::Art("own"));
        self.goOwn = &own.node();
        own.node().SetActive(false);
        root.SetActive(false);
        return self;
      }};
}

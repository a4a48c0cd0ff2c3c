/*
 * Shows a ranking of teams as a banner followed by one row per team, with a button that opens a
 * details text. Show resets the view through Hide, stores what the rows and the details popup
 * need, adds the rows and then requests the banner. The banner arrives later and is shown only if
 * the view still exists. Row taps and the return button go out through the callbacks given to
 * Show.
 */
#include "social/ranking/RankingTeam.h"

#include <utility>

#include "data/model/top100.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Selectable.h"
#include "engine/canvas/Text.h"
#include "engine/scene/Node.h"
#include "services/image/WebImageLoader.h"
#include "social/ranking/RankingParts.h"
#include "social/ranking/RankingTeamDetails.h"
#include "social/ranking/RankingTeamItem.h"
#include "ui/Layout.h"
#include "ui/MenuPopup.h"
#include "ui/PopupSounds.h"
#include "ui/PopupWidgets.h"
#include "ui/ServerText.h"

void RankingTeam::Show(std::shared_ptr<TeamRankingList> list, int rankingType,
                       const std::string& title, const std::string& bannerUrl,
                       const std::string& text, int medals, OnTeam team, OnReturn back) {
  // Cancels a banner still loading for the previous ranking and removes its rows, so neither can
  // mix with the new content.
  Hide();
  onTeam = std::move(team);
  onReturn = std::move(back);
  msg = text;
  // The ranking type and the medal count must be set before the rows are added, because
  // SetItemData reads them for each row's colour and place.
  teamRankingType = rankingType;
  medal = medals;
  if (txtEventName) txtEventName->text = CutServerText(title);
  if (list) {
    int index = 0;
    for (const auto& row : *list)
      if (row) SetItemData(index++, *row);
  }
  node().SetActive(true);
  // The view is already visible here, so without a banner address it simply keeps the banner
  // hidden and the rows start at the top.
  if (bannerUrl.empty() || !imgBanner) return;
  // The banner answers this Show only: a later one voids it.
  engine::Ref<RankingTeam> self(this);
  // Passing this view as the owner lets Hide cancel the request by the same key.
  WebImageLoader::Ensure().Load(bannerUrl, *this, [self](engine::SpritePtr sprite) {
    if (!self || !sprite || !self->imgBanner) return;
    self->imgBanner->SetSprite(std::move(sprite));
    self->imgBanner->node().SetActive(true);
  });
}

// Team colours apply only when the ranking type is 1. For type 1, team 2 gives colorTeamTansy and
// an unlisted team such as 4 gives colorDefault; for type 0, each team gives colorDefault.
engine::Color RankingTeam::ColorOf(int teamType) const {
  if (teamRankingType != 1) return colorDefault;
  switch (teamType) {
    case 1:
      return colorTeamSorrel;
    case 2:
      return colorTeamTansy;
    case 3:
      return colorTeamYarrow;
    case 99:
      return colorTeamD;
    default:
      return colorDefault;
  }
}

void RankingTeam::SetItemData(int index, const TeamRanking& row) {
  if (!scrollNode) return;
  RankingTeamItem& item = engine::Instantiate(RankingTeamItemTemplate(), *scrollNode);
  item.node().SetName(ui::ItemName(index));
  engine::Ref<RankingTeam> self(this);
  // The stored medal count limits which places get a medal. With a count of 1, place 1 shows the
  // medal and place 2 its number, even though three sprites are loaded.
  item.SetData(row, ColorOf(row.teamType), medal, spr_rank_icon, [self](int teamType) {
    if (self && self->onTeam) self->onTeam(teamType);
  });
}

void RankingTeam::Hide() {
  // Instance may be null, and then there is no request to cancel.
  if (WebImageLoader* loader = WebImageLoader::Instance()) loader->Cancel(*this);
  if (imgBanner) imgBanner->node().SetActive(false);
  // Keeps child 0, the banner, which is made once by the template and reused by each Show.
  if (scrollNode) rankingparts::DestroyChildren(*scrollNode, 1);
  node().SetActive(false);
}

void RankingTeam::OnClickReturn() {
  popupsound::Button();
  if (onReturn) onReturn();
}

void RankingTeam::OnRankingTeamDetails() {
  popupsound::Button();
  MenuPopup* manager = MenuPopup::Instance();
  if (!manager) return;
  // The text kept by Show is handed over only if the popup was created. With no MenuPopup the
  // button just makes its sound.
  if (RankingTeamDetails* details = manager->AddChild(nullptr, RankingTeamDetailsTemplate()))
    details->SetMessage(msg);
}

engine::Template<RankingTeam> RankingTeamTemplate() {
  return {"RankingTeam", [](engine::Node& root) -> RankingTeam& {
            ui::Fill().ApplyTo(root.rect());
            auto& self = root.AddComponent<RankingTeam>();
            self.spr_rank_icon = rankingparts::Medals();
            self.colorDefault = popupui::kInk;
            self.colorTeamSorrel = engine::Color::FromRGBA8(0xB8, 0x4A, 0x2A);
            self.colorTeamTansy = engine::Color::FromRGBA8(0xC8, 0x9A, 0x10);
            self.colorTeamYarrow = engine::Color::FromRGBA8(0x3A, 0x8A, 0x4A);
            self.colorTeamD = engine::Color::FromRGBA8(0x6A, 0x5A, 0xB8);
            self.txtEventName =
                popupui::Text(root, "txtEventName", {.pos = {0, 400}, .size = {360, 50}}, 26);
            popupui::CaptionButton(root, "btnReturn", {.pos = {-235, 400}, .size = {90, 50}},
                                   "戻る", popupui::kButtonQuiet)
                .onClick.AddListener([&self] { self.OnClickReturn(); });
            popupui::CaptionButton(root, "btnDetails", {.pos = {235, 400}, .size = {90, 50}},
                                   "詳細")
                .onClick.AddListener([&self] { self.OnRankingTeamDetails(); });
            rankingparts::ScrollList list =
                rankingparts::MakeScrollList(root, "scroll", {.pos = {0, -30}, .size = {560, 820}});
            self.scrollNode = list.content;
            // The banner must be the first child of the content, since Hide destroys everything
            // from index 1 on. It also places the banner above the rows.
            self.imgBanner = ui::Image(*list.content, "imgBanner", {.size = {540, 150}}, nullptr);
            self.imgBanner->node().SetActive(false);
            return self;
          }};
}

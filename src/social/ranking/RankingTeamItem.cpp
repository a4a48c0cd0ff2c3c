/*
 * Displays one team's place, name and points, and reports a tap with the team's type. The template
 * builds the row hidden with a clear button over it. SetData stores the team and callback, fills
 * the texts in the given colour and then shows the row, and OnClick later uses those stored
 * values.
 */
#include "social/ranking/RankingTeamItem.h"

#include <utility>

#include "data/model/top100.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Selectable.h"
#include "engine/canvas/Text.h"
#include "foundation/TextFormat.h"
#include "social/ranking/RankingParts.h"
#include "ui/Layout.h"
#include "ui/PopupWidgets.h"
#include "ui/ServerText.h"

// Copies byte by byte and adds a line break after each ampersand, so A&B&C becomes three lines and
// a name ending in an ampersand gets an empty last line. In UTF-8 that byte never occurs inside a
// longer character, so no character is split. An empty name stays empty.
std::string RankingTeamItem::SplitName(const std::string& name) {
  std::string out;
  for (char c : name) {
    out += c;
    if (c == '&') out += '\n';
  }
  return out;
}

void RankingTeamItem::SetData(const TeamRanking& row, engine::Color color, int medal,
                              const std::vector<engine::SpritePtr>& medals, OnClickTeam onClick) {
  teamType = row.teamType;
  onClickTeam = std::move(onClick);
  // The medal argument is the number of places that earn a medal, while medals holds the sprites;
  // SetRank needs both to agree. With medal 2, place 3 is written as a number.
  rankingparts::SetRank(imgRank.get(), txtRank.get(), medals, row.ranking, medal);
  if (txtPoint) {
    // The unit is joined to the number, so 1500 points read 1500Pt.
    txtPoint->text = mallowfen::Format("{0}Pt", row.point);
    txtPoint->SetColor(color);
  }
  if (txtTeamName) {
    // A server text: the rich-text subset, cut before the split.
    txtTeamName->text = SplitName(CutServerText(row.teamTypeName));
    txtTeamName->SetColor(color);
  }
  node().SetActive(true);
}

void RankingTeamItem::OnClick() {
  // The callback may be empty, and a tap then does nothing.
  if (onClickTeam) onClickTeam(teamType);
}

engine::Template<RankingTeamItem> RankingTeamItemTemplate() {
  return {
      "RankingTeamItem", [](engine::Node& root) -> RankingTeamItem& {
        root.rect().sizeDelta = {540, 120};
        auto& self = root.AddComponent<RankingTeamItem>();
        ui::Image(root, "bg", ui::Fill(), nullptr, engine::Color::white());
        self.imgRank = ui::Image(root, "imgRank", {.pos = {-225, 0}, .size = {64, 64}}, nullptr);
        self.txtRank = popupui::Text(root, "txtRank", {.pos = {-225, 0}, .size = {70, 44}}, 30);
        engine::Text& name =
            ui::Label(root, "txtTeamName", {.pos = {-30, 0}, .size = {260, 100}}, 26);
        name.alignment = engine::TextAnchor::MiddleLeft;
        self.txtTeamName = name;
        engine::Text& points =
            ui::Label(root, "txtPoint", {.pos = {175, 0}, .size = {170, 44}}, 24);
        points.alignment = engine::TextAnchor::MiddleRight;
        self.txtPoint = points;
        // Over the whole row, clear: a tap anywhere on it counts.
        engine::Button& team = ui::Button(root, "btnTeam", ui::Fill(), nullptr);
        team.node().GetComponent<engine::Image>()->SetColor(
            engine::Color::FromRGBA8(0xFF, 0xFF, 0xFF, 0));
        team.onClick.AddListener([&self] { self.OnClick(); });
        // Stays hidden until SetData has filled it, so an empty row is never seen.
        root.SetActive(false);
        return self;
      }};
}

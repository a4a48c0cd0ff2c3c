/*
 * Shows the details of one gacha as a scrolling column of titled sections with a group of featured
 * cards or icons among them. Show keeps the data and the type, fills the featured group first and
 * the plain sections after it. The group is hidden until there is something to list, and its
 * height is computed from the number of items actually placed. Text from the server goes through
 * Put, which tolerates a missing text node and applies CutServerText.
 */
#include "shop/gacha/GachaInformation.h"

#include <string>

#include "data/master/GachaRecords.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/LayoutElement.h"
#include "engine/canvas/LayoutGroup.h"
#include "engine/canvas/ScrollView.h"
#include "engine/canvas/Text.h"
#include "shop/gacha/GachaInformationCardItem.h"
#include "shop/gacha/GachaInformationIconItem.h"
#include "ui/Layout.h"
#include "ui/PopupSounds.h"
#include "ui/PopupWidgets.h"
#include "ui/ServerText.h"

namespace {

// True for an empty string as well as for one of ASCII whitespace only, since neither has a
// character outside the set.
bool Blank(const std::string& s) {
  return s.find_first_not_of(" \t\r\n\f\v") == std::string::npos;
}

void Put(engine::Text* t, const std::string& s) {
  if (t) t->text = CutServerText(s);
}

// The title height is used three times, for the title box, for the offset of the items below it
// and in FitItems, so the three stay in step. The cell heights likewise serve both the grid and
// the height sum.
constexpr float kTitleHeight = 48;
constexpr float kCardCell = 240;
constexpr float kIconCell = 200;

}  // namespace

// Only type_icon takes the icon path; every other value, including ones the enum doesn't list, is
// shown as cards. The type is stored first because SetCardData hands it on to each card item.
void GachaInformation::Show(std::shared_ptr<gachaDetail> d, int type) {
  detail = std::move(d);
  gachaType = type;
  if (gachaType == type_icon)
    SetIconData();
  else
    SetCardData();
  SetDetail();
}

void GachaInformation::OnClose() {
  popupsound::Button();
  Close();
}

// Without a detail the texts stay as they were.
void GachaInformation::SetDetail() {
  if (!detail) return;
  Put(txtTitel, detail->gachaTitle);
  Put(txtContens_Title, detail->contentsTitle);
  Put(txtContens, detail->contentsBody);
  Put(txtSpan_Title, detail->spanTitle);
  Put(txtSpan, detail->spanBody);
  Put(txtProbability_Title, detail->probabilityTitle);
  Put(txtProbability, detail->probabilityBody);
  Put(txtList_Title, detail->goodsTitle);
  Put(txtList, detail->goodsBody);
  Put(txtAttention_Title, detail->attentionTitle);
  Put(txtAttention, detail->attentionBody);
}

// The group is hidden first, so an early return leaves it hidden. A blank title drops the whole
// group. Unlike with cards, a null or empty list still shows the title, with no rows under it.
void GachaInformation::SetIconData() {
  if (cardGroup) cardGroup->SetActive(false);
  if (!detail || Blank(detail->keyGoodsTitle)) return;
  Put(txtItem_Title, detail->keyGoodsTitle);
  int n = 0;
  if (detail->keyGoodsList && itemParent && iconItem.build)
    for (const auto& goods : *detail->keyGoodsList) {
      // Null entries are skipped before n grows, so list positions have no gaps and n counts only
      // the icons placed.
      if (!goods) continue;
      engine::Instantiate(iconItem, ui::ListItem(*itemParent, n)).SetData(goods->keyGoodsId);
      ++n;
    }
  // Rounds up to full rows of three, the grid's column count: 7 icons give (7 + 2) / 3 = 3 rows
  // and a height of 48 + 3 * 200 + 8 = 656. A change to the column count must be made here too.
  FitItems((n + 2) / 3, kIconCell);
  if (cardGroup) cardGroup->SetActive(true);
}

// Needs a title and a non-empty list; otherwise the group stays hidden.
void GachaInformation::SetCardData() {
  if (cardGroup) cardGroup->SetActive(false);
  if (!detail || Blank(detail->keyGoodsTitle)) return;
  if (!detail->keyGoodsList || detail->keyGoodsList->empty()) return;
  Put(txtItem_Title, detail->keyGoodsTitle);
  if (itemParent)
    if (auto* grid = itemParent->GetComponent<engine::GridLayoutGroup>()) {
      // The template sets the grid up for icons, three narrow columns. Cards need one wide column,
      // whose cell matches the 540 by 240 root of the card item.
      grid->cellSize = {540, kCardCell};
      grid->constraintCount = 1;
    }
  int n = 0;
  if (itemParent && cardItem.build)
    for (const auto& goods : *detail->keyGoodsList) {
      if (!goods) continue;
      engine::Instantiate(cardItem, ui::ListItem(*itemParent, n))
          .SetData(goods->keyGoodsId, gachaType);
      ++n;
    }
  // One card per row, so the count is the number of rows: 3 cards give 48 + 3 * 240 + 8 = 776.
  FitItems(n, kCardCell);
  if (cardGroup) cardGroup->SetActive(true);
}

// Writes the group's height into its LayoutElement: the title, the rows and 8 units of margin. The
// first argument is a number of rows, not of items, so callers with several columns divide first.
void GachaInformation::FitItems(int rows, float cellHeight) {
  if (!cardGroup) return;
  if (auto* e = cardGroup->GetComponent<engine::LayoutElement>())
    e->preferredHeightValue = kTitleHeight + rows * cellHeight + 8;
}

namespace {

// Titles are coloured and centred vertically; bodies start at the top and may overflow their box,
// so long text keeps its last lines.
engine::Text& SectionText(engine::Node& parent, const char* name, float size, bool title) {
  engine::Text& t = popupui::Text(parent, name, ui::Fill(), size);
  t.alignment = title ? engine::TextAnchor::MiddleLeft : engine::TextAnchor::UpperLeft;
  t.verticalOverflow = engine::VerticalWrapMode::Overflow;
  if (title) t.SetColor(engine::Color::FromRGBA8(0xC8, 0x3C, 0x8C));
  return t;
}

}  // namespace

engine::Template<GachaInformation> GachaInformationTemplate() {
  return {
      "GachaInformation", [](engine::Node& root) -> GachaInformation& {
        popupui::Panel(root, {620, 1040});
        auto& self = root.AddComponent<GachaInformation>();
        self.cardItem = GachaInformationCardItemTemplate();
        self.iconItem = GachaInformationIconItemTemplate();
        self.txtTitel = &popupui::Text(root, "txtTitel", {.pos = {0, 470}, .size = {580, 64}}, 30);

        // The sections scroll in a masked view; each grows with its lines.
        ui::ScrollList list =
            ui::VerticalScrollView(root, "scroll", {.pos = {0, 10}, .size = {580, 840}});
        engine::Node& content = list.content;
        auto& column = content.AddComponent<engine::VerticalLayoutGroup>();
        // The sections aren't stretched to fill spare height; each keeps the height it asks for.
        column.childForceExpandHeight = false;
        column.spacing = 6;
        column.padding.left = 10;
        column.padding.right = 10;

        self.txtContens_Title = &SectionText(content, "txtContens_Title", 26, true);
        self.txtContens = &SectionText(content, "txtContens", 22, false);
        self.txtSpan_Title = &SectionText(content, "txtSpan_Title", 26, true);
        self.txtSpan = &SectionText(content, "txtSpan", 22, false);

        engine::Node& group = ui::Box(content, "cardGroup", {.size = {560, 100}});
        group.AddComponent<engine::LayoutElement>().preferredHeightValue = 100;
        self.cardGroup = &group;
        self.txtItem_Title = &popupui::Text(group, "txtItem_Title",
                                            {.pos = {0, 0},
                                             .size = {0, kTitleHeight},
                                             .anchor = ui::kTopLeft,
                                             .pivot = ui::kTop,
                                             .anchorMax = ui::kTopRight},
                                            26);
        self.txtItem_Title->alignment = engine::TextAnchor::MiddleLeft;
        self.txtItem_Title->SetColor(engine::Color::FromRGBA8(0xC8, 0x3C, 0x8C));
        // Starts right below the title with no height of its own. The pivot at the top makes it
        // grow downwards when the size fitter below adapts it to the grid.
        engine::Node& items = ui::Box(group, "itemParent",
                                      {.pos = {0, -kTitleHeight},
                                       .size = {0, 0},
                                       .anchor = ui::kTopLeft,
                                       .pivot = ui::kTop,
                                       .anchorMax = ui::kTopRight});
        auto& grid = items.AddComponent<engine::GridLayoutGroup>();
        grid.cellSize = {170, kIconCell};
        grid.constraint = engine::GridLayoutGroup::Constraint::FixedColumnCount;
        grid.constraintCount = 3;
        items.AddComponent<engine::ContentSizeFitter>().verticalFit =
            engine::ContentSizeFitter::FitMode::PreferredSize;
        self.itemParent = &items;
        // Hidden until SetIconData or SetCardData has content for it.
        group.SetActive(false);

        self.txtProbability_Title = &SectionText(content, "txtProbability_Title", 26, true);
        self.txtProbability = &SectionText(content, "txtProbability", 22, false);
        self.txtList_Title = &SectionText(content, "txtList_Title", 26, true);
        self.txtList = &SectionText(content, "txtList", 22, false);
        self.txtAttention_Title = &SectionText(content, "txtAttention_Title", 26, true);
        self.txtAttention = &SectionText(content, "txtAttention", 22, false);

        popupui::CaptionButton(root, "btnClose", {.pos = {0, -470}, .size = {240, 72}}, "閉じる")
            .onClick.AddListener([&self] { self.OnClose(); });
        return self;
      }};
}

/*
 * Fills and builds one row of the event list. SetData stores the ranking's type and the callback,
 * and a tap on the button hands that type back through OnSelect. The name label and the banner
 * share the button's area, so SetTexture decides which of them the player sees.
 */
#include "social/ranking/RankingEventItem.h"

#include <utility>

#include "engine/canvas/Image.h"
#include "engine/canvas/Selectable.h"
#include "engine/canvas/Text.h"
#include "social/ranking/RankingParts.h"
#include "ui/Layout.h"
#include "ui/PopupWidgets.h"
#include "ui/ServerText.h"

void RankingEventItem::SetData(const std::string& openDt, int type, bool isTallying,
                               engine::SpritePtr texture, OnSelectDelegate select) {
  onSelect = std::move(select);
  rankingType = type;
  // A ranking being tallied cannot be opened: the button is off exactly while the mark is shown.
  if (btnSelect) btnSelect->SetInteractable(!isTallying);
  if (goTallying) goTallying->SetActive(isTallying);
  if (txtOpenDt) txtOpenDt->text = CutServerText(openDt);
  SetTexture(std::move(texture));
}

void RankingEventItem::SetEventName(const std::string& eventName) {
  if (txtEventName) txtEventName->text = CutServerText(eventName);
}

// Can be called again whenever a banner arrives. A null texture hides the image, so that the name
// label stays readable instead of being covered by an empty picture.
void RankingEventItem::SetTexture(engine::SpritePtr texture) {
  if (!imgBanner) return;
  imgBanner->SetSprite(texture);
  imgBanner->node().SetActive(texture != nullptr);
}

void RankingEventItem::OnSelect() {
  // An empty std::function throws when called, so a row without a callback ignores the tap.
  if (onSelect) onSelect(rankingType);
}

engine::Template<RankingEventItem> RankingEventItemTemplate() {
  return {
      "RankingEventItem", [](engine::Node& root) -> RankingEventItem& {
        root.rect().sizeDelta = {540, 150};
        auto& self = root.AddComponent<RankingEventItem>();
        engine::Button& select =
            ui::Button(root, "btnSelect", {.pos = {0, 16}, .size = {520, 110}}, nullptr);
        select.node().GetComponent<engine::Image>()->SetColor(
            engine::Color::FromRGBA8(0x8C, 0x5A, 0xA8));
        select.onClick.AddListener([&self] { self.OnSelect(); });
        self.btnSelect = select;
        self.txtEventName = ui::Label(select.node(), "txtEventName", {.size = {500, 100}}, 28);
        // Made after the label and filling the same button, so a loaded banner covers the name.
        self.imgBanner = ui::Image(select.node(), "imgBanner", ui::Fill(), nullptr);
        self.imgBanner->node().SetActive(false);
        self.txtOpenDt = popupui::Text(root, "txtOpenDt", {.pos = {0, -58}, .size = {520, 30}}, 20);
        engine::Image& tallying = ui::Image(root, "goTallying", {.pos = {0, 16}, .size = {200, 48}},
                                            rankingparts::Art("tallying"));
        self.goTallying = &tallying.node();
        tallying.node().SetActive(false);
        return self;
      }};
}

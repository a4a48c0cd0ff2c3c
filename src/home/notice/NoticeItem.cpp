/*
 * Builds a row of the notice list and fills it in two steps: texts and header style come with the
 * record, the banner later, when the list's download delivers it. The row keeps the loaded
 * picture, so a tap can pass it with the record to the detail popup without loading it again.
 */
#include "home/notice/NoticeItem.h"

#include <utility>

#include "data/master/MstNotice.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/LayoutElement.h"
#include "engine/canvas/LayoutGroup.h"
#include "engine/canvas/Selectable.h"
#include "engine/canvas/Text.h"
#include "engine/scene/Node.h"
#include "home/notice/NoticeLayout.h"
#include "home/notice/NoticeSub.h"
#include "ui/Layout.h"
#include "ui/MenuPopup.h"
#include "ui/PopupSounds.h"
#include "ui/PopupWidgets.h"
#include "ui/header/HeaderArt.h"

// An empty imageUrl picks the plain band, any other the banner band, even though its picture is
// still to come. A null record leaves texts and headers as they were, and OnExpand then opens
// nothing.
void NoticeItem::SetData(std::shared_ptr<MstNotice> record, bool isNew) {
  notice = std::move(record);
  if (notice) {
    if (text_title) text_title->text = notice->title;
    if (text_postingDate) text_postingDate->text = notice->postingBeginDt;
    const bool plain = notice->imageUrl.empty();
    if (goHeader) goHeader->SetActive(plain);
    if (goBannerHeader) goBannerHeader->SetActive(!plain);
  }
  if (goNew) goNew->SetActive(isNew);
  // The template leaves the row inactive, so it first appears here, with its data in place.
  node().SetActive(true);
}

void NoticeItem::SetImage(const engine::SpritePtr& sprite) {
  // With no picture the banner band stays as it is and image_ keeps its earlier value.
  if (!sprite) return;
  image_ = sprite;
  // The row template puts its layout element on the band and not on the banner node, so SetBanner
  // gets null here and leaves the sizes alone.
  engine::LayoutElement* layout =
      banner ? banner->node().GetComponent<engine::LayoutElement>() : nullptr;
  noticeui::SetBanner(banner.get(), layout, sprite);
}

void NoticeItem::OnExpand() {
  popupsound::Button();
  MenuPopup* manager = MenuPopup::Instance();
  if (!manager || !notice) return;
  // image_ is still null when the tap comes before the banner, and the detail then opens without a
  // picture. AddChild can return null, in which case there is nothing to fill.
  if (NoticeSub* sub = manager->AddChild(nullptr, prefabSub)) sub->Show(notice, image_);
}

engine::Template<NoticeItem> NoticeItemTemplate() {
  return {
      "NoticeItem", [](engine::Node& root) -> NoticeItem& {
        ui::Rect{.size = {noticeui::kColumnWidth, 120}}.ApplyTo(root.rect());
        auto& self = root.AddComponent<NoticeItem>();
        self.prefabSub = NoticeSubTemplate();
        root.AddComponent<engine::Image>().SetColor(engine::Color::FromRGBA8(0xFF, 0xFF, 0xFF));
        auto& column = root.AddComponent<engine::VerticalLayoutGroup>();
        // Keeps the column from stretching its children, so each takes the height it asks for.
        column.childForceExpandHeight = false;
        column.padding = {.left = 12, .right = 12, .top = 0, .bottom = 10};
        column.spacing = 6;
        root.AddComponent<engine::Button>().onClick.AddListener([&self] { self.OnExpand(); });

        // The banner style: a band the banner fills once it has loaded.
        engine::Image& bannerBand =
            ui::Image(root, "goBannerHeader", {.size = {noticeui::kColumnWidth, 150}}, nullptr,
                      engine::Color::FromRGBA8(0xFC, 0xE3, 0xEE));
        bannerBand.node().AddComponent<engine::LayoutElement>().preferredHeightValue = 150;
        engine::Node& picture = ui::Stretch(bannerBand.node(), "banner");
        auto& banner = picture.AddComponent<engine::RawImage>();
        // The picture must not catch the tap, which belongs to the button on the row itself.
        banner.raycastTarget = false;
        // Hidden until SetBanner has a texture for it; until then the coloured band shows in its
        // place.
        picture.SetActive(false);
        self.banner = banner;
        self.goBannerHeader = bannerBand.node();
        // The plain style: a coloured band above the title.
        engine::Image& band = ui::Image(root, "goHeader", {.size = {noticeui::kColumnWidth, 10}},
                                        nullptr, popupui::kButton);
        band.node().AddComponent<engine::LayoutElement>().preferredHeightValue = 10;
        self.goHeader = band.node();

        self.text_title = noticeui::ColumnText(root, "text_title", 26);
        self.text_postingDate = noticeui::ColumnText(root, "text_postingDate", 20);
        // The new mark sits on the row's top right corner, outside the
        // column.
        engine::Image& mark = ui::Image(
            root, "goNew",
            {.pos = {-8, -8}, .size = {84, 36}, .anchor = ui::kTopRight, .pivot = ui::kTopRight},
            headerart::Load("home/mark_new"), engine::Color::white());
        mark.node().AddComponent<engine::LayoutElement>().ignoreLayout = true;
        engine::Text& newText = ui::Label(mark.node(), "txtNew", ui::Fill(), 22, "NEW");
        newText.alignment = engine::TextAnchor::MiddleCenter;
        self.goNew = mark.node();
        root.SetActive(false);
        return self;
      }};
}

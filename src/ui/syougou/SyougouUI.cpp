/*
 * Fills a canvas title plate, which may be drawn again for another title. SyougouUITemplate builds
 * the boxes and stores their pointers in the component; SetSyougouData first hides the extras,
 * then asks for the picture and writes the name, the colours and either stars or a number. The
 * name's box starts hidden and is opened by the picture callback, or straight away when downloads
 * are off. mstSyogo must be set before a draw.
 */
#include "ui/syougou/SyougouUI.h"

#include <string>

#include "data/GameData.h"
#include "data/master/MstSyogo.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Text.h"
#include "engine/scene/Node.h"
#include "services/BuiltinResources.h"
#include "ui/Layout.h"
#include "ui/number/ImageNumber.h"
#include "ui/syougou/SyougouManager.h"

namespace {

// Which number panel a title's background id asks for.
enum class Panel { None, Event, GrandPrix };

// Both ends of a range count: 30012 and 30014 give GrandPrix, 20013 gives Event, 30011 and 20014
// give None.
Panel PanelOf(int bgId) {
  if (bgId >= 30012 && bgId <= 30014) return Panel::GrandPrix;
  if (bgId == 20012 || bgId == 20013) return Panel::Event;
  return Panel::None;
}

}  // namespace

void SyougouUI::SetSyougouData() {
  // 1. Nothing of the last drawing's extras stays.
  for (EventNumber* p : {&eventNumber, &eventGPNumber})
    if (p->goPanel) p->goPanel->SetActive(false);
  if (goStars) goStars->SetActive(false);

  // 2. The background; it and the name show once it is there.
  engine::Ref<SyougouUI> self(this);
  RequestBackground([self](engine::SpritePtr sp) {
    if (self->imgSyougouBg) {
      // Tested before sp is moved away; a null picture hides the background node.
      const bool picture = sp != nullptr;
      self->imgSyougouBg->SetSprite(std::move(sp));
      self->imgSyougouBg->node().SetActive(picture);
    }
    // Outside the test for the image, and run for a null picture too, so a title whose picture
    // failed still gets its name shown.
    if (self->goSyougouText) self->goSyougouText->SetActive(true);
  });

  // 3. The name.
  if (txtSyougou) txtSyougou->text = mstSyogo->syogoName;

  // 4. Colours, and stars or a number by kind of title.
  if (scriptableInfo) {
    if (txtSyougou) txtSyougou->SetColor(scriptableInfo->colText);
    if (shadowSyougou) shadowSyougou->effectColor = scriptableInfo->colShadow;
    // Stars and number exclude each other: a starred title gets no panel even when its bgId is in
    // a panel's range.
    if (mstSyogo->syogoType == kTypeStarred) {
      std::array<engine::SpritePtr, 5> stars;
      SyougouManager::Ensure().GetStars(achieveCnt, stars);
      for (std::size_t i = 0; i < stars.size(); ++i)
        if (paradiseStars[i]) paradiseStars[i]->SetSprite(stars[i]);
      if (goStars) goStars->SetActive(true);
    } else {
      const Panel which = PanelOf(mstSyogo->bgId);
      EventNumber* p = which == Panel::GrandPrix ? &eventGPNumber
                       : which == Panel::Event   ? &eventNumber
                                                 : nullptr;
      if (p && p->goPanel) {
        p->goPanel->SetActive(true);
        if (p->imgNumber) p->imgNumber->SetValue(mstSyogo->eventNumber);
        if (p->imgNumberShadow) {
          p->imgNumberShadow->SetValue(mstSyogo->eventNumber);
          // The digits' shadow is tinted with the text colour; the digits in front keep their own.
          p->imgNumberShadow->SetColor(scriptableInfo->colText);
        }
      }
    }
  }

  // 5. Without downloads no picture comes: the name shows at once.
  if (!GameData::Instance().enableDownloadBundle) {
    // A picture set earlier stays visible; only an image with no sprite is hidden.
    if (imgSyougouBg) imgSyougouBg->node().SetActive(imgSyougouBg->sprite() != nullptr);
    if (goSyougouText) goSyougouText->SetActive(true);
  }
}

namespace {

// Fills slot i with the picture of digit i, then sets the pitch to 80% of the zero's width: 30
// wide gives 24, no picture gives 18.
void Digits(ImageNumber& n) {
  for (int i = 0; i < 10; ++i)
    n.spr_numbers[static_cast<std::size_t>(i)] =
        BuiltinResources::LoadSprite("ui/number_white_" + std::to_string(i));
  n.pitch = n.spr_numbers[0] ? n.spr_numbers[0]->rect.width * 0.8f : 18;
}

SyougouUI::EventNumber NumberPanel(engine::Node& root, const char* name) {
  SyougouUI::EventNumber p;
  // Anchor and pivot are both at the right, so the panel's right edge ends 8 inside the plate's.
  p.goPanel = &ui::Box(
      root, name, {.pos = {-8, 0}, .size = {72, 40}, .anchor = ui::kRight, .pivot = ui::kRight});
  p.imgNumberShadow = &ui::Box(*p.goPanel, "imgNumberShadow", {.pos = {2, -2}, .size = {72, 40}})
                           .AddComponent<ImageNumber>();
  p.imgNumber = &ui::Box(*p.goPanel, "imgNumber", {.size = {72, 40}}).AddComponent<ImageNumber>();
  for (ImageNumber* n : {p.imgNumberShadow, p.imgNumber}) {
    Digits(*n);
    n->SetValue(0);
  }
  p.goPanel->SetActive(false);
  return p;
}

}  // namespace

engine::Template<SyougouUI> SyougouUITemplate() {
  return {"SyougouUI", [](engine::Node& root) -> SyougouUI& {
            ui::Rect{.size = {320, 64}}.ApplyTo(root.rect());
            auto& self = root.AddComponent<SyougouUI>();
            self.imgSyougouBg = &ui::Image(root, "imgSyougouBg", ui::Fill(), nullptr);
            self.imgSyougouBg->node().SetActive(false);
            self.goSyougouText = &ui::Stretch(root, "goSyougouText", ui::Insets{16, 4, 16, 4});
            self.txtSyougou = &ui::PlainLabel(*self.goSyougouText, "txtSyougou", ui::Fill(), 26);
            self.shadowSyougou = &self.txtSyougou->node().AddComponent<engine::Shadow>();
            self.shadowSyougou->effectDistance = {2, -2};
            self.goSyougouText->SetActive(false);
            self.eventNumber = NumberPanel(root, "eventNumber");
            self.eventGPNumber = NumberPanel(root, "eventGPNumber");
            // The row's top edge hangs from the plate's bottom edge, 4 above it, so 20 of its 24
            // lie below the plate.
            self.goStars = &ui::Box(
                root, "goStars",
                {.pos = {0, 4}, .size = {130, 24}, .anchor = ui::kBottom, .pivot = ui::kTop});
            ui::Row(*self.goStars, 2);
            for (int i = 0; i < 5; ++i)
              self.paradiseStars[static_cast<std::size_t>(i)] = &ui::Image(
                  *self.goStars, "star" + std::to_string(i), {.size = {24, 24}}, nullptr);
            self.goStars->SetActive(false);
            return self;
          }};
}

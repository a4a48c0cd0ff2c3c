/*
 * Builds the world version of a title plate and fills it in. SyougouSpriteTemplate makes the node
 * tree and hands its parts to the component as plain pointers; SetSyougouData later writes the
 * title's picture, name, colours and extras into them. The picture comes through a callback, while
 * the rest is written at once. mstSyogo must be set before a draw, whereas a missing
 * scriptableInfo only shortens it.
 */
#include "ui/syougou/SyougouSprite.h"

#include <string>

#include "data/master/MstSyogo.h"
#include "engine/canvas/Text.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Node.h"
#include "services/BuiltinResources.h"
#include "ui/number/SpriteNumber.h"
#include "ui/syougou/SyougouManager.h"

void SyougouSprite::Awake() {
  // The number panels and the stars wait for a title that asks for them.
  for (EventNumber* p : {&eventNumber, &eventGPNumber})
    if (p->goPanel) p->goPanel->SetActive(false);
  if (goStars) goStars->SetActive(false);
}

void SyougouSprite::SetSyougouData() {
  engine::Ref<SyougouSprite> self(this);
  // The picture can come after this method has returned, so the callback holds a Ref to the plate
  // rather than a bare this.
  RequestBackground([self](engine::SpritePtr sp) {
    if (!self->imgSyougouBg) return;
    // Tested before the move, since sp can't be relied on afterwards; without a picture the
    // background node is switched off.
    const bool picture = sp != nullptr;
    self->imgSyougouBg->sprite = std::move(sp);
    self->imgSyougouBg->node().SetActive(picture);
  });
  for (engine::WorldText* t : {txtSyougou, txtShadowSyougou})
    if (t) t->text = mstSyogo->syogoName;
  // Without a style the stars and the number are left out too, not just the colours.
  if (!scriptableInfo) return;
  if (txtSyougou) txtSyougou->color = scriptableInfo->colText;
  if (txtShadowSyougou) txtShadowSyougou->color = scriptableInfo->colShadow;
  if (mstSyogo->syogoType == kTypeStarred) {
    std::array<engine::SpritePtr, 5> stars;
    SyougouManager::Ensure().GetStars(achieveCnt, stars);
    for (std::size_t i = 0; i < stars.size(); ++i)
      if (paradiseStars[i]) paradiseStars[i]->sprite = stars[i];
    if (goStars) goStars->SetActive(true);
    // A starred title never reaches the number panels, whatever its bgId.
    return;
  }
  const int bgId = mstSyogo->bgId;
  // 30012 to 30014 pick eventGPNumber, 20012 and 20013 pick eventNumber; 20014, for one, picks
  // neither and the draw ends here.
  EventNumber* p = bgId >= 30012 && bgId <= 30014   ? &eventGPNumber
                   : bgId == 20012 || bgId == 20013 ? &eventNumber
                                                    : nullptr;
  if (!p || !p->goPanel) return;
  p->goPanel->SetActive(true);
  if (p->imgNumber) p->imgNumber->SetValue(mstSyogo->eventNumber);
  if (p->imgNumberShadow) {
    p->imgNumberShadow->SetValue(mstSyogo->eventNumber);
    // The digits' shadow takes the text colour, not colShadow, which goes to the name's shadow
    // alone.
    p->imgNumberShadow->color = scriptableInfo->colText;
  }
}

namespace {

SyougouSprite::EventNumber NumberPanel(engine::Node& root, const char* name, int order) {
  SyougouSprite::EventNumber p;
  p.goPanel = &root.AddChild(name);
  p.goPanel->transform().localPosition = {1.2f, 0, 0};
  engine::Node& shadow = p.goPanel->AddChild("imgNumberShadow");
  shadow.transform().localPosition = {0.02f, -0.02f, 0};
  p.imgNumberShadow = &shadow.AddComponent<SpriteNumber>();
  p.imgNumber = &p.goPanel->AddChild("imgNumber").AddComponent<SpriteNumber>();
  for (SpriteNumber* n : {p.imgNumberShadow, p.imgNumber}) {
    for (int i = 0; i < 10; ++i)
      n->spr_numbers[static_cast<std::size_t>(i)] =
          BuiltinResources::LoadSprite("ui/number_white_" + std::to_string(i));
    // Digits stand 80% of the zero's width apart: a picture 25 wide gives 20, a missing one falls
    // back to 18.
    n->pitch = n->spr_numbers[0] ? n->spr_numbers[0]->rect.width * 0.8f : 18;
    n->SetValue(0);
  }
  // Called with order 3, this puts the shadow at 3 and the digits at 4, both above the name's 2.
  p.imgNumberShadow->sortingOrder = order;
  p.imgNumber->sortingOrder = order + 1;
  return p;
}

}  // namespace

engine::Template<SyougouSprite> SyougouSpriteTemplate() {
  return {"SyougouSprite", [](engine::Node& root) -> SyougouSprite& {
            auto& self = root.AddComponent<SyougouSprite>();
            engine::Node& bg = root.AddChild("imgSyougouBg");
            self.imgSyougouBg = &bg.AddComponent<engine::SpriteRenderer>();
            bg.SetActive(false);
            engine::Node& shadow = root.AddChild("txtShadowSyougou");
            shadow.transform().localPosition = {0.02f, -0.02f, 0};
            self.txtShadowSyougou = &shadow.AddComponent<engine::WorldText>();
            self.txtShadowSyougou->color = engine::Color::black();
            self.txtShadowSyougou->sortingOrder = 1;
            self.txtSyougou = &root.AddChild("txtSyougou").AddComponent<engine::WorldText>();
            self.txtSyougou->sortingOrder = 2;
            for (engine::WorldText* t : {self.txtShadowSyougou, self.txtSyougou}) {
              t->supportRichText = false;  // names are shown as written
              t->fontSize = 0.26f;
              t->extents = {2.8f, 0.5f};
            }
            self.eventNumber = NumberPanel(root, "eventNumber", 3);
            self.eventGPNumber = NumberPanel(root, "eventGPNumber", 3);
            self.goStars = &root.AddChild("goStars");
            self.goStars->transform().localPosition = {0, -0.44f, 0};
            for (int i = 0; i < 5; ++i) {
              engine::Node& star = self.goStars->AddChild("star" + std::to_string(i));
              // Five steps of 0.26 centred on the plate: -0.52, -0.26, 0, 0.26 and 0.52.
              star.transform().localPosition = {-0.52f + 0.26f * i, 0, 0};
              star.transform().localScale = {0.5f, 0.5f, 1};
              self.paradiseStars[static_cast<std::size_t>(i)] =
                  &star.AddComponent<engine::SpriteRenderer>();
              self.paradiseStars[static_cast<std::size_t>(i)]->sortingOrder = 1;
            }
            return self;
          }};
}

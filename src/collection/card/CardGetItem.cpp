/*
 * Shows one reported card and animates its experience bar through the levels gained. SetCardData
 * takes the start state from the first list entry, prepares idolCard with the end state and sets
 * isBusy; Update then runs IN, EXP_UP and FINISH, with phase_wait as the pause between them, and
 * clears isBusy at the end. Along the way exp_cur climbs to exp_next, and index is the list entry
 * being filled towards. Evolution, called by the popup once the evolution has been shown, replaces
 * picture, numbers and idolCard without animation.
 */
#include "collection/card/CardGetItem.h"

#include <algorithm>
#include <utility>

#include "data/master/MasterData.h"
#include "data/master/MstIdolCard.h"
#include "data/model/userIdolCard.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Text.h"
#include "engine/scene/Node.h"
#include "engine/scene/Time.h"
#include "foundation/TextFormat.h"
#include "services/audio/AudioManager.h"
#include "ui/Layout.h"
#include "ui/card/CardPctgText.h"

namespace {

std::shared_ptr<MstIdolCard> FindCard(int cardId) {
  MasterData* master = MasterData::Instance();
  if (!master || !master->mstIdolCardList) return nullptr;
  return master->mstIdolCardList->FindByCardId(cardId);
}

using Entry = cardLevelUpInfo::CardLevelUp;

// A missing list, an index outside it and a null entry give null alike, and Update takes that as
// the end of the list.
const Entry* At(const cardLevelUpInfo* info, int i) {
  if (!info || !info->cardLevelUpList || i < 0) return nullptr;
  const auto& list = *info->cardLevelUpList;
  if (static_cast<std::size_t>(i) >= list.size()) return nullptr;
  return list[static_cast<std::size_t>(i)].get();
}

void SetActive(const engine::Ref<engine::Node>& n, bool on) {
  if (engine::Node* p = n.get()) p->SetActive(on);
}

}  // namespace

int CardGetItem::Count() const {
  return info && info->cardLevelUpList ? static_cast<int>(info->cardLevelUpList->size()) : 0;
}

void CardGetItem::SetCardData(std::shared_ptr<cardLevelUpInfo> report, OnSelect select) {
  info = std::move(report);
  onSelect = std::move(select);
  level = 0;
  sp = 0;
  exp_cur = exp_next = 0;
  index = 0;
  // With an empty list this gives 0 / 1, an empty bar; UpdateObjects would draw a maximum of 0 as
  // a full one.
  exp_max = 1;
  // An empty level list shows level 0 and an empty bar.
  if (const Entry* first = At(info.get(), 0)) {
    level = first->level;
    sp = first->suicidePctgNum;
    exp_cur = exp_next = static_cast<float>(first->exp);
    exp_max = static_cast<float>(first->maxExp);
    index = 1;
    // The second entry is the value to fill to within the starting level. With a single entry
    // exp_next equals exp_cur, and the first EXP_UP step goes straight to FINISH.
    if (const Entry* second = At(info.get(), 1)) exp_next = static_cast<float>(second->exp);
  }
  // The step per frame is two fifteenths of the distance, but at least 1 so that the bar keeps
  // moving. From 30 to 90 it is 8: seven steps reach 86 and the eighth passes 90.
  exp_add = std::max(1.0f, 2.0f * (exp_next - exp_cur) / 15.0f);
  UpdateObjects();

  mst = info ? FindCard(info->cardId) : nullptr;
  if (mst) BuildCard();

  // Holds the state of the last entry from the start, so the detail popup gets the end result
  // whatever the bar is showing.
  idolCard = std::make_shared<userIdolCard>();
  if (info) {
    idolCard->cardId = info->cardId;
    idolCard->isNew = info->isNew;
    if (const Entry* last = At(info.get(), Count() - 1)) {
      idolCard->level = last->level;
      idolCard->exp = last->exp;
      idolCard->suicidePctgNum = last->suicidePctgNum;
      idolCard->suicidePctg = last->suicidePctg;
      idolCard->boostStatus = last->boostStatus;
    }
    if (mst) idolCard->memberId = mst->memberId;
  }
  SetActive(goNew, info && info->isNew);
  SetActive(goLevelUp, false);
  phase = IN;
  isBusy = true;
  forceSkip = false;
}

// Serves the first card and later the evolved one: an existing Common_Card is bound again to the
// current mst, and no second one is made.
void CardGetItem::BuildCard() {
  engine::Ref<CardGetItem> self(this);
  auto tap = [self](std::shared_ptr<MstIdolCard> m) {
    if (CardGetItem* c = self.get()) c->OnShowInformation(std::move(m));
  };
  Common_Card* card = common_card.get();
  if (!card) {
    engine::Node* at = cardNode.get();
    if (!at || !prefabCommon_Card.build) return;
    card = &engine::Instantiate(prefabCommon_Card, *at);
    common_card = *card;
  }
  card->SetCardData(mst, tap, nullptr, nullptr, false);
}

void CardGetItem::Update() {
  if (phase_wait > 0) {
    phase_wait -= engine::Time::deltaTime();
    if (phase_wait > 0) return;
  }
  phase_wait = 0;
  switch (phase) {
    case IN:
      phase = EXP_UP;
      phase_wait = kInWait;
      return;
    case EXP_UP: {
      const int n = Count();
      // Jumps to the entry before the last, so that the code below steps onto the last one in this
      // same frame. With n = 6 and index = 1, index becomes 4 and then 5. With three entries or
      // fewer there is nothing to jump over.
      if (forceSkip) {
        forceSkip = false;
        if (index < n - 2) {
          index = n - 2;
          exp_cur = exp_next;
        }
      }
      exp_cur += exp_add;
      if (exp_cur < exp_next) {
        UpdateObjects();
        return;
      }
      exp_cur = exp_next;
      ++index;
      if (const Entry* reached = At(info.get(), index)) {
        level = reached->level;
        sp = reached->suicidePctgNum;
        // Drawn before the bar values are replaced, so during kLevelUpWait the new level stands
        // beside the finished bar of the old one. The step after the wait draws the bar rising
        // from 0.
        UpdateObjects();
        exp_cur = 0;
        exp_next = static_cast<float>(reached->exp);
        exp_add = std::max(1.0f, 2.0f * exp_next / 15.0f);
        exp_max = static_cast<float>(reached->maxExp);
        // Switched off and on to restart the badge's pop-in, since it may still be on from the
        // previous level.
        SetActive(goLevelUp, false);
        SetActive(goLevelUp, true);
        if (AudioManager* audio = AudioManager::Instance()) audio->PlaySE(kLevelUpSE, 0);
        phase_wait = kLevelUpWait;
        return;
      }
      UpdateObjects();
      phase = FINISH;
      phase_wait = kFinishWait;
      return;
    }
    case FINISH:
      SetActive(goLevelUp, false);
      // CardGet polls isBusy and goes on to the evolutions, or to its close button, once no cell
      // is busy.
      isBusy = false;
      return;
    case HALT:
      return;
  }
}

void CardGetItem::UpdateObjects() {
  // A maximum of 0 or less gives a full bar and avoids the division; otherwise 45 of 60 gives
  // 0.75.
  if (engine::Image* bar = imgExp.get())
    bar->SetFillAmount(exp_max <= 0 ? 1.0f : std::clamp(exp_cur / exp_max, 0.0f, 1.0f));
  if (engine::Text* t = sp_num.get()) t->text = CardPctgText(sp) + "％";
  // Below kMaxLevelShown the number and its label are shown; from that level on lv_max takes their
  // place.
  const bool below = level < kMaxLevelShown;
  if (engine::Text* t = lv_num.get()) {
    t->text = mallowfen::Format("{0} / 99", level);
    t->node().SetActive(below);
  }
  if (engine::Text* t = lv_txt.get()) t->node().SetActive(below);
  SetActive(lv_max, !below);
}

// Does nothing without evolveCardInfo. If the evolved card is not in the master data, the old
// picture and mst stay, while the numbers and idolCard still take the evolved values.
void CardGetItem::Evolution() {
  if (!info || !info->evolveCardInfo) return;
  const cardLevelUpInfo::EvolveCardInfo& e = *info->evolveCardInfo;
  level = e.level;
  exp_cur = static_cast<float>(e.exp);
  exp_max = static_cast<float>(e.maxExp);
  sp = e.suicidePctgNum;
  UpdateObjects();
  if (common_card) {
    if (std::shared_ptr<MstIdolCard> evolved = FindCard(e.cardId)) {
      mst = evolved;
      BuildCard();
    }
  }
  // A new object, so a card already handed out through onSelect keeps its values.
  idolCard = std::make_shared<userIdolCard>();
  idolCard->cardId = e.cardId;
  idolCard->level = e.level;
  idolCard->exp = e.exp;
  idolCard->suicidePctgNum = e.suicidePctgNum;
  idolCard->suicidePctg = e.suicidePctg;
  idolCard->isNew = e.isNew;
  idolCard->boostStatus = e.boostStatus;
  if (mst) idolCard->memberId = mst->memberId;
  SetActive(goNew, e.isNew);
  SetActive(goLevelUp, false);
}

void CardGetItem::OnShowInformation(std::shared_ptr<MstIdolCard> tapped) {
  // Accepts a tap only for the card the cell holds now, so a late one from the card before
  // evolution is dropped.
  if (!tapped || !mst || tapped->cardId != mst->cardId || !onSelect) return;
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayButtonSE();
  OnSelect f = onSelect;
  f(idolCard);
}

engine::Template<CardGetItem> CardGetItemTemplate() {
  return {
      "CardGetItem", [](engine::Node& root) -> CardGetItem& {
        using engine::Color;
        ui::Rect{.size = {180, 360}}.ApplyTo(root.rect());
        auto& self = root.AddComponent<CardGetItem>();
        // The box and the card template below use the same 160 by 224, so the card fills its place
        // exactly.
        self.cardNode = ui::Box(root, "cardNode", {.pos = {0, 60}, .size = {160, 224}});
        self.prefabCommon_Card =
            Common_CardTemplate(Common_Card_Base::card_small, ui::Rect{.size = {160, 224}});

        engine::Image& isNew = ui::Image(root, "goNew", {.pos = {50, 164}, .size = {72, 32}},
                                         nullptr, Color::FromRGBA8(0xFF, 0x36, 0x83));
        ui::Label(isNew.node(), "caption", ui::Fill(), 20, "NEW");
        isNew.node().SetActive(false);
        self.goNew = isNew.node();

        const Color ink = Color::FromRGBA8(0x53, 0x37, 0x00);
        engine::Text& lvTxt =
            ui::Label(root, "lv_txt", {.pos = {-60, -80}, .size = {50, 32}}, 22, "Lv");
        lvTxt.SetColor(ink);
        engine::Text& lvNum = ui::Label(root, "lv_num", {.pos = {20, -80}, .size = {120, 32}}, 22);
        lvNum.SetColor(ink);
        // Lies over the same spot as lv_txt and lv_num; UpdateObjects shows either the badge or
        // those two.
        engine::Image& max = ui::Image(root, "lv_max", {.pos = {0, -80}, .size = {120, 32}},
                                       nullptr, Color::FromRGBA8(0xE8, 0xB8, 0x30));
        ui::Label(max.node(), "caption", ui::Fill(), 22, "Lv MAX");
        max.node().SetActive(false);
        self.lv_txt = lvTxt;
        self.lv_num = lvNum;
        self.lv_max = max.node();

        engine::Image& gage = ui::Image(root, "gage", {.pos = {0, -112}, .size = {160, 14}},
                                        nullptr, Color::FromRGBA8(0x50, 0x44, 0x3A));
        engine::Image& fill = ui::Image(gage.node(), "imgExp", ui::Fill(2), nullptr,
                                        Color::FromRGBA8(0x40, 0xD0, 0xF0));
        // Horizontal fill lets UpdateObjects drive the bar with a share from 0 to 1 and leave its
        // size alone.
        fill.SetType(engine::Image::Type::Filled);
        fill.SetFillMethod(engine::Image::FillMethod::Horizontal);
        fill.SetFillAmount(0);
        self.imgExp = fill;

        engine::Text& sp = ui::Label(root, "sp_num", {.pos = {0, -146}, .size = {170, 32}}, 22);
        sp.SetColor(Color::FromRGBA8(0xFF, 0x36, 0x83));
        self.sp_num = sp;

        // The level-up badge pops in each time it is switched on.
        engine::Image& up = ui::Image(root, "goLevelUp", {.pos = {0, 150}, .size = {170, 40}},
                                      nullptr, Color::FromRGBA8(0xF0, 0x80, 0x20, 0xF0));
        ui::Label(up.node(), "caption", ui::Fill(), 24, "LEVEL UP!");
        auto in = std::make_shared<engine::AnimationClip>("in", 0.3f);
        in->Scale("", {{0, {1.5f, 1.5f, 1}}, {0.3f, {1, 1, 1}, engine::Ease::OutBack}});
        up.node().AddComponent<engine::Animator>().AddState("in", in);
        up.node().SetActive(false);
        self.goLevelUp = up.node();
        return self;
      }};
}

/*
 * Turns one event into texts, numbers and badges, then runs the inherited rank count-up. Init
 * keeps its own copy of the event, and Show does nothing unless that copy exists. Show raises the
 * busy flag and Present lowers it after the count, which is how the block that owns the lines
 * learns that this one has finished.
 */
#include "ingame/views/Result2/Result2_Element_OshimenItem.h"

#include <string>

#include "engine/canvas/Text.h"
#include "engine/scene/Node.h"
#include "foundation/TextFormat.h"
#include "ui/number/ImageNumber.h"

namespace mallowfen::daifugo {

namespace {

void Shown(const engine::Ref<engine::Node>& n, bool on) {
  if (engine::Node* node = n.get()) node->SetActive(on);
}

}  // namespace

void Result2_Element_OshimenItem::Init(const GameResult::OshimenEvent* e, int factor) {
  if (!e) {
    evt.reset();
    return;
  }
  evt = *e;
  if (engine::Text* t = text_event_title.get()) t->text = e->oshimenEventName.value_or("");
  if (engine::Text* t = text_getpt_value.get())
    t->text = mallowfen::Format("{0}", e->oshimenGetEventPoint);
  if (engine::Text* t = text_totalpt_value.get())
    t->text = mallowfen::Format("{0}", e->oshimenTotalEventPoint);
  InitRank(e->oshimenBeforeRanking, e->oshimenAfterRanking);
  const bool gbt = e->isDispGBTIcon;
  // The factor picks at most one of the two badges: 9 gives red, 10 gives gold, and 0 or less
  // gives neither. Both numbers are set regardless, since only the node that is on shows its
  // number.
  Shown(gbt_red, gbt && factor >= 1 && factor <= 9);
  Shown(gbt_gold, gbt && factor >= 10);
  if (ImageNumber* n = gbt_red_num.get()) n->SetValue(factor);
  if (ImageNumber* n = gbt_gold_num.get()) n->SetValue(factor);
  // The heart badges give way to the gbt ones: with the gbt flag set, a heartBoostIcon of 2 or 3
  // shows no heart.
  Shown(icon_bonus_heart_x2, !gbt && e->heartBoostIcon == 2);
  Shown(icon_bonus_heart_x3, !gbt && e->heartBoostIcon == 3);
  Shown(icon_bonus_gekokujo, e->isDispGekokujoIcon);
  Shown(icon_bonus_ichioshi, e->isDispIchioshiIcon);
  Shown(icon_bonus_cyalume, e->cyalumeBonusIcon > 0);
  if (ImageNumber* n = number_bonus_cyalume.get()) n->SetValue(e->cyalumeBonusIcon);
}

void Result2_Element_OshimenItem::Show() {
  if (!evt) return;
  node().SetActive(true);
  // Raised before the routine starts, so a poll straight after Show already finds the line busy.
  busy_ = true;
  StartRoutine(Present());
}

engine::Routine Result2_Element_OshimenItem::Present() {
  co_await CountRank();
  busy_ = false;
}

}  // namespace mallowfen::daifugo

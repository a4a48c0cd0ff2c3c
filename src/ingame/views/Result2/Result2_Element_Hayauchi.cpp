/*
 * Fills the fast-play block and then reveals one of two outcomes. Init writes the texts, sets both
 * coin numbers and stores the coin amount; Show activates the node and returns the routine that
 * reads that amount after a short pause. Init therefore has to run before Show.
 */
#include "ingame/views/Result2/Result2_Element_Hayauchi.h"

#include "data/ConstLanguage.h"
#include "engine/canvas/Text.h"
#include "engine/scene/Node.h"
#include "foundation/TextFormat.h"
#include "ingame/media/IngameSound.h"
#include "ui/number/ImageNumber.h"

namespace mallowfen::daifugo {

void Result2_Element_Hayauchi::Init(const std::string& title, int cnt, int max, int rate,
                                    int coins) {
  getCoins = coins;
  if (engine::Text* t = text_event_title.get()) t->text = title;
  if (engine::Text* t = text_coin_get.get()) t->text = mallowfen::Format("{0}/{1}", cnt, max);
  if (engine::Text* t = text_coin_rate.get())
    t->text = mallowfen::Format("×{0}{1}", rate, ConstLanguage::Result2_Unit_Coin);
  // Both outcome nodes start off, so a block that is filled again does not keep the outcome it
  // showed before.
  if (engine::Node* n = obj_no_get.get()) n->SetActive(false);
  if (engine::Node* n = obj_get.get()) n->SetActive(false);
  if (ImageNumber* n = number_get0.get()) n->SetValue(coins);
  if (ImageNumber* n = number_get1.get()) n->SetValue(coins);
  Hide();
}

engine::Routine Result2_Element_Hayauchi::Show() {
  node().SetActive(true);
  return StartRoutine(Present());
}

engine::Routine Result2_Element_Hayauchi::Present() {
  co_await engine::Wait{0.6f};
  // Only a positive amount counts as won. With 0 coins the other node appears, without a sound,
  // and is held for 1 s instead of 2 s.
  if (getCoins > 0) {
    if (IngameSound* s = IngameSound::Instance()) s->PlayBonus();
    if (engine::Node* n = obj_get.get()) n->SetActive(true);
    co_await engine::Wait{2.0f};
  } else {
    if (engine::Node* n = obj_no_get.get()) n->SetActive(true);
    co_await engine::Wait{1.0f};
  }
}

}  // namespace mallowfen::daifugo

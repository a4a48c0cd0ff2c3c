/*
 * Fills the title, place and count texts of the top-finish block and leaves the event rank to the
 * inherited counter. Show returns CountRank itself as the block's routine, so the block is done
 * when the count-up and its closing hold are.
 */
#include "ingame/views/Result2/Result2_Element_Top.h"

#include "data/ConstLanguage.h"
#include "engine/canvas/Text.h"
#include "engine/scene/Node.h"
#include "foundation/TextFormat.h"

namespace mallowfen::daifugo {

void Result2_Element_Top::Init(const std::string& title, int getPt, int evePt, int eveRankBef,
                               int eveRankAft) {
  if (engine::Text* t = text_event_title.get()) t->text = title;
  if (engine::Text* t = text_getpt_value.get())
    t->text = mallowfen::Format("{0}{1}", getPt, ConstLanguage::Result2_Unit_Ranking);
  if (engine::Text* t = text_totalpt_value.get())
    t->text = mallowfen::Format("{0}{1}", evePt, ConstLanguage::Result2_Unit_Count);
  // Sets the start, target and step that CountRank reads, so Init has to come before Show.
  InitRank(eveRankBef, eveRankAft);
  Hide();
}

engine::Routine Result2_Element_Top::Show() {
  node().SetActive(true);
  return StartRoutine(CountRank());
}

}  // namespace mallowfen::daifugo

/*
 * Formats the total bonus and sets its colour and crown. A resting total comes as an integer in
 * tenths and an animated one as a float in percent; both end in Show, which skips parts that are
 * not set.
 */
#include "collection/deck/DeckTotalPctg.h"

#include <string_view>
#include "engine/canvas/Text.h"
#include "engine/scene/Node.h"

#include "foundation/TextFormat.h"

std::string DeckTotalPctg::Text(int64_t r) {
  // The magnitude unsigned, so that the 64-bit minimum prints too.
  const uint64_t m = r < 0 ? 0 - static_cast<uint64_t>(r) : static_cast<uint64_t>(r);
  // The sign is written apart because the whole part can be zero: for -1, m is 1, which gives 0
  // and 1, printed as "-0.1".
  return mallowfen::Format("{0}{1}.{2}", std::string_view(r < 0 ? "-" : ""), m / 10, m % 10);
}

void DeckTotalPctg::SetTotal(int64_t r) {
  Show(Text(r), r >= kOver, r >= kCrown);
}

void DeckTotalPctg::SetValue(float value) {
  // The limits are in tenths, hence the division: 1000.0 and 1525.0.
  Show(mallowfen::Format("{0:F1}", value), value >= kOver / 10.0f, value >= kCrown / 10.0f);
}

void DeckTotalPctg::Initialize() {
  if (crown) crown->SetActive(false);
  if (txt) txt->node().SetActive(false);
}

void DeckTotalPctg::Show(const std::string& text, bool isOver, bool isCrown) {
  if (txt) {
    txt->text = text;
    txt->SetColor(isOver ? over : normal);
    txt->node().SetActive(true);
  }
  if (percent) percent->SetColor(isOver ? over : normal);
  if (crown) crown->SetActive(isCrown);
}

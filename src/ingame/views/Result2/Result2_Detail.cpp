/*
 * Fills a list of title and value pairs from one set of bonus numbers and destroys its own node on
 * close. Show decides for each pair whether it counts as applied and formats the number, then Line
 * picks the colours and writes the text.
 */
#include "ingame/views/Result2/Result2_Detail.h"

#include "data/ConstLanguage.h"
#include "engine/canvas/Text.h"
#include "engine/scene/Node.h"
#include "foundation/Debug.h"
#include "foundation/TextFormat.h"
#include "services/audio/AudioManager.h"

namespace mallowfen::daifugo {

namespace {

std::string Grouped(int v) {
  return Format("{0:#,0}", v);
}

}  // namespace

std::string Result2_Detail::TrimmedFactor(float factor) {
  std::string s = Format("{0:F3}", factor);
  // Zeros are stripped only behind a decimal point, and the loop stops at that point: 10 goes from
  // "10.000" to "10." to "10", so zeros of the whole part survive.
  if (s.find('.') != std::string::npos) {
    while (!s.empty() && s.back() == '0')
      s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
  }
  return s;
}

void Result2_Detail::Line(const engine::Ref<engine::Text>& title,
                          const engine::Ref<engine::Text>& value, bool enabled,
                          const std::string& text) {
  if (engine::Text* t = title.get())
    t->SetColor(enabled ? color_title_enable : color_title_disable);
  // Title and value are checked separately, so a missing one does not stop the other from being
  // set. A disabled line ignores the text passed in.
  if (engine::Text* v = value.get()) {
    v->SetColor(enabled ? color_value_enable : color_value_disable);
    v->text = enabled ? text : std::string("-") + ConstLanguage::Result2_Unit_Multiplier;
  }
}

void Result2_Detail::Show(int baseExpPt, int ticket, int honnin, int bonusTime, float playerRank,
                          float campaign) {
  const std::string times = ConstLanguage::Result2_Unit_Multiplier;
  try {
    Line(title_kihon, value_kihon, true, Grouped(baseExpPt));
    Line(title_ikusei_ticket, value_ikusei_ticket, ticket >= 2, Grouped(ticket) + times);
    Line(title_bonus_honnin, value_bonus_honnin, honnin >= 1, Grouped(honnin) + times);
    Line(title_bonus_time, value_bonus_time, bonusTime >= 1, Grouped(bonusTime) + times);
    // These two factors are fractional, so they skip the integer grouping. Exactly 1.0 changes
    // nothing and shows as disabled.
    Line(title_bonus_rank, value_bonus_rank, playerRank > 1.0f, TrimmedFactor(playerRank) + times);
    Line(title_bonus_campaign, value_bonus_campaign, campaign > 1.0f,
         TrimmedFactor(campaign) + times);
  } catch (...) {
    Debug::LogCurrentException(
        "daifugo: the result detail lines from the failing one on keep the template's texts");
    // The lines not reached keep what the template gave them.
  }
}

void Result2_Detail::OnClose() {
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayButtonSE();
  node().Destroy();
}

}  // namespace mallowfen::daifugo

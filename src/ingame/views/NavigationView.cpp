#include "ingame/views/NavigationView.h"

#include "engine/text/Text.h"
#include "ingame/GuideData.h"
#include "ingame/IngameSound.h"
#include "match/Game.h"

namespace mallowfen::daifugo {

void NavigationView::SetGuide(int guideId, int priority, bool always) {
  (void)priority;
  const GuideData::Guide* g = GuideData::Get(guideId);
  if (!g) return;
  Put(guideId, g->image, GuideData::Text(*g, 1), guideId, always);
}

void NavigationView::SetGuide(int image, const std::string& text, int voiceId, int priority,
                              bool always) {
  (void)priority;
  Put(0, image, text, voiceId, always);
}

void NavigationView::SetGuide2(int image, int guideId, int priority, bool always) {
  (void)priority;
  const GuideData::Guide* g = GuideData::Get(guideId);
  if (!g) return;
  Put(guideId, image, GuideData::Text(*g, 1), guideId, always);
}

void NavigationView::Put(int guideId, int image, const std::string& text, int voiceId,
                         bool always) {
  lastGuideId = guideId;
  lastImage = image;
  lastText = text;
  Note("guide " + std::to_string(guideId) + (guideId == 0 ? " " + text : std::string()));
  if (engine::Text* t = txtGuide.get()) t->text = text;
  if (voiceId == 0 || voiceId == 100) return;
  if (!always && !Game::Instance().guideActive) return;
  if (IngameSound* sound = IngameSound::Instance()) sound->PlayVoice(voiceId);
}

}  // namespace mallowfen::daifugo

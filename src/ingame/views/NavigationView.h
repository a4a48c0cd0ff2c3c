#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "ingame/views/ViewLog.h"

namespace engine {
class Text;
}

namespace mallowfen::daifugo {

// The guide character. Until its picture and speech bubble are drawn it
// writes the line into its text and plays the line's voice.
class NavigationView : public engine::Component, public ViewLog {
 public:
  engine::Ref<engine::Text> txtGuide;

  int lastGuideId = 0;  // 0 for a free text
  int lastImage = 0;
  std::string lastText;

  void Init() {}
  // A guide-table entry: its picture, the guide member's wording and voice
  // (the voice while the guide toggle is on, or always when asked).
  void SetGuide(int guideId, int priority, bool always);
  // A free text with a picture number and an optional voice (0: none).
  void SetGuide(int image, const std::string& text, int voiceId, int priority, bool always);
  // A guide-table entry shown with another picture.
  void SetGuide2(int image, int guideId, int priority, bool always);

 private:
  void Put(int guideId, int image, const std::string& text, int voiceId, bool always);
};

}  // namespace mallowfen::daifugo

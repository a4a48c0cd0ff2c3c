#pragma once

#include <string>

#include "engine/scene/Ref.h"
#include "engine/scene/Singleton.h"
#include "engine/scene/Template.h"
#include "ingame/views/GuideData.h"
#include "ingame/views/ViewLog.h"

namespace engine {
class Image;
class Node;
class Text;
}  // namespace engine

namespace mallowfen::daifugo {

// The guide character: a member of the group who comments on the match in a
// speech window with her picture, a line and her voice. Lines come from the
// guide table in the wording of the member's speaking style. The speech
// window follows the guide option every frame; picture and text change even
// while it is hidden.
class NavigationView
    : public engine::Singleton<NavigationView, engine::Component, engine::Keep::Scene>,
      public ViewLog {
 public:
  static constexpr const char* color_normal = "<color=#000000ff>";
  static constexpr const char* color_auto = "<color=#ff567fff>";

  engine::Ref<engine::Node> serifWindow;
  engine::Ref<engine::Image> image_guide;
  engine::Ref<engine::Text> text_guide;
  int memberId = 0;
  int imageId = 0;
  int currentPriority = 10;
  float waitPriority = 0;
  int voicePattern = 0;  // 0..4: the wording of a line
  bool isAutoMode = false;

  // The last line asked for: its guide id (0 for a free text) and wording.
  int lastGuideId = 0;
  std::string lastText;

  void Init();
  // A line: refused while a more important one (smaller priority) holds
  // its 2 s; the voice plays when `always` or while the guide option is on.
  void SetGuide(int imageId, const std::string& text, int voiceId, int priority, bool always);
  // A guide-table line in the member's wording; nothing for no line or a
  // line without that wording.
  void SetGuide(const GuideData::Guide* guide, int priority, bool always);
  void SetGuide(int guideId, int priority, bool always);
  // A guide-table line shown with another picture.
  void SetGuide2(int imageId, int guideId, int priority, bool always);

 protected:
  void Update() override;

 private:
  const std::string* Wording(const GuideData::Guide* guide) const;
  // Shows the line unless refused; false when refused.
  bool Put(int guideId, int image, const std::string& text, int voiceId, int priority, bool always);
};

// "NavigationView": the speech window ("serifWindow" with "text_guide") and
// the guide picture ("image_guide").
engine::Template<NavigationView> NavigationViewTemplate();

}  // namespace mallowfen::daifugo

#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/scene/Node.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"
#include "home/introduction/IntroductionItemBase.h"
#include "ui/AbstractPopup.h"

namespace engine {
class Button;
class Image;
}  // namespace engine

// Full-width picture pages side by side with left and right buttons, page
// dots, an automatic advance every 5 s up to the last page, and a start
// button that becomes usable once the last page has been reached.
class IntroductionBase : public AbstractPopup {
 public:
  using OnClick = std::function<void()>;
  enum MOVE { AUTO = 0, DRAGING = 1, SNAPPING = 2 };

  static constexpr float kAutoWait = 5.0f;

  float AD_WIDTH = 640;
  std::string folderPath;
  std::string fileName;
  int page_max = 0;
  engine::Ref<engine::Node> goParent;
  engine::Ref<engine::Button> btn_left;
  engine::Ref<engine::Button> btn_right;
  engine::Ref<engine::Button> btn_start;
  engine::Template<IntroductionItemBase> prefabIntroductionItemBase;
  std::vector<engine::Ref<IntroductionItemBase>> introductionItems;
  std::vector<engine::Ref<IntroductionItemBase>> introductionDispItems;
  engine::Ref<engine::Node> grid_dot;
  std::vector<engine::Ref<engine::Image>> dots;
  engine::Color color_dot_on = engine::Color::FromRGBA8(0xF2, 0x5E, 0x9C);
  engine::Color color_dot_off = engine::Color::FromRGBA8(0xD8, 0xD0, 0xD8);
  float offset = 0;
  float offsetSnap = 0;
  float waitAuto = 0;
  int page = 0;
  bool isAuto = false;
  MOVE move = AUTO;
  OnClick onClick;

  // Builds and shows the pages (once, on a freshly stacked popup).
  virtual void Show(bool active, OnClick onClick);

  void OnLeft();
  void OnRight();
  void OnClose();
  void SetAuto();

 protected:
  // The per-frame step.
  void Update() override;

 private:
  void ResetRing();
  float Wrap(float p) const;
};

// The introduction's layout under `root`: "goParent" (pages "item0", ...),
// "grid_dot" (with its first dot "dot"), "btn_left", "btn_right",
// "btn_start".
void BuildIntroductionLayout(engine::Node& root, IntroductionBase& self, const char* heading);

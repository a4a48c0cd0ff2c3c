#pragma once

#include <memory>
#include <optional>

#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "services/image/ImageLoder.h"
#include "ui/syougou/ScriptableSyougou.h"

class MstSyogo;

// A player-title plate: a background picture, the title's name in its own
// colours and, by kind of title, a grade, a row of stars or an event or
// grand-prix number. SetData binds it; it is drawn on the first frame on
// which the styles are loaded and the title is known.
//
// Each drawing numbers its background request; a picture for an earlier
// binding is dropped.
class SyougouBase : public engine::Component {
 public:
  static constexpr int kTypeGraded = 20;
  static constexpr int kTypeStarred = 30;

  // The style entry of this title, or none.
  std::optional<ScriptableSyougou::ScriptableSyougouInfo> scriptableInfo;
  std::shared_ptr<MstSyogo> mstSyogo;
  int achieveCnt = 0;
  // Drawn for the current data.
  bool setting = false;

  void SetData(int id, int achieveCnt);
  void SetActive(bool active);
  // The grade, 0 to 4.
  int GetIndex() const { return GradeOf(achieveCnt); }
  static int GradeOf(int achieveCnt);
  // The background picture's id: bgId, plus the grade for a graded title.
  int BackgroundId() const;

 protected:
  void Update() override;
  virtual void SetSyougouData() = 0;
  // Asks for the background picture; `onPicture` runs only while the plate
  // exists and shows the same binding.
  void RequestBackground(std::function<void(engine::SpritePtr)> onPicture);

 private:
  int requestNumber_ = 0;
};

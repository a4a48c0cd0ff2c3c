#pragma once

#include <array>
#include <string>

#include "engine/math/Vector2.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"
#include "ui/MatchPopups.h"

namespace engine {
class Node;
class Text;
}  // namespace engine

namespace mallowfen::daifugo {

// Shown while the match server gathers four players: a turning spinner, the
// entrants out of the seats, a cancel button, the looping waiting sound and
// now and then the favourite member's voice. Its destruction stops the
// waiting sound, so a view taken away on any path leaves no sound behind.
class MatchingView : public MatchingViewBase {
 public:
  static constexpr const char* seMaching = "se_010_07";
  static constexpr int voiceId = 31;

  engine::Ref<engine::Node> image_indicator;
  engine::Ref<engine::Text> text_entry_num;
  engine::Ref<engine::Node> btn_cancel;
  std::string color_bunsi = "FFE060";
  std::string color_bunbo = "FFFFFF";
  bool rotationByScript = true;
  float rotationSpeed = 40;
  std::array<engine::Vector2, 2> vecCancel{engine::Vector2{0, -260}, engine::Vector2{0, -360}};

  float timer = 0;
  bool isFinish = false;
  OnCancel onCancel;
  int entry_cur = 0;
  int entry_max = 0;
  bool enableCancel = false;
  int voice_cnt = 0;

  void Show(OnCancel onCancel) override;
  void SetEntry(int entryCur, int entryMax) override;
  void MachingComplete() override;
  void OnBtnCancel();

  // "<color=#..>2</color><color=#..> / 4</color>"; "" when entry_max <= 0.
  std::string EntryText() const;

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void Redraw();
};

// Nodes "image_indicator", "text_entry_num", "btn_cancel".
engine::Template<MatchingView> MatchingViewTemplate();

}  // namespace mallowfen::daifugo

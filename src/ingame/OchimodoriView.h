#pragma once

#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"
#include "ui/MatchPopups.h"

namespace engine {
class Node;
class Text;
}  // namespace engine

namespace mallowfen::daifugo {

// Tells the player that an interrupted online match is being rejoined; after
// the time-out it says the rejoin failed and shows OK, which runs the
// callback once.
class OchimodoriView : public OchimodoriViewBase {
 public:
  static constexpr const char* kRejoining = "対戦中のデータがあります。\nゲームに復帰します。";
  static constexpr const char* kFailed = "復帰できませんでした";

  engine::Ref<engine::Text> text_desc;
  engine::Ref<engine::Node> btn_ok;
  OnFinish onFinish;
  float timeOutTimer = 0;

  void Show(float timeout, OnFinish onFinish) override;
  void OnOK();

 protected:
  void Update() override;
};

// Nodes "text_desc", "btn_ok".
engine::Template<OchimodoriView> OchimodoriViewTemplate();

}  // namespace mallowfen::daifugo

#pragma once

#include <vector>

#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Node;
}

namespace mallowfen::daifugo {

class MemberInfoViewItem;

// The turn marker. It glides from panel to panel (easing by a factor of 10 a
// second), shrinking toward a simple panel's size on the way, and on arrival
// shows the marker for the kind of panel it stands on at full scale.
class MovableFxTurn : public engine::Component {
 public:
  static constexpr engine::Vector3 scale_normal{1, 1, 1};
  static constexpr engine::Vector3 scale_simple{0.67f, 0.67f, 1};

  engine::Ref<engine::Node> fx_normal;
  engine::Ref<engine::Node> fx_simple;
  std::vector<engine::Ref<MemberInfoViewItem>> members;
  int moveTo = -1;
  bool moving = false;
  bool doAnime = false;
  float lerp = 1;
  engine::Vector3 curPosition{};  // in the marker's parent's frame
  engine::Vector3 curScale{1, 1, 1};

  void Init(std::vector<engine::Ref<MemberInfoViewItem>> panels);
  void SetActive(bool active);
  void MoveTo(int index, bool immidiate);

 protected:
  void Update() override;

 private:
  void Step(float dt);
  engine::Vector3 Position() const;
  void Place(engine::Vector3 p);
  bool TargetOf(engine::Vector3& position, engine::Vector3& scale, bool& simple) const;
};

}  // namespace mallowfen::daifugo

#pragma once

#include <array>
#include <functional>
#include <string>

#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class CardCollider;
class CardRenderer;
class Node;
}  // namespace engine

namespace mallowfen::daifugo {

class CardLayout;

// One playing card of the match table: a flat card drawn by the table camera
// and hit by touch rays. It shows any of the 54 cards by shifting its face
// into the card atlas, changes its look by tint, shows an optional arrow mark
// and performs eased timed moves. One object lives per card id for the whole
// match; the table hides, shows and re-parents it, never destroys it.
class TrumpCard : public engine::Component {
 public:
  enum class COLOR_TYPE : int {
    NORMAL = 0,
    SEMITRANS = 1,
    DISABLE = 2,
    DARK = 3,
    SELECTED = 4,
    FIELD_DARK = 5,
  };
  using OnMoveFinish = std::function<void(TrumpCard&)>;

  // The tints standing for the six looks, in COLOR_TYPE order.
  static const std::array<engine::Color, 6>& Looks();
  // The atlas face of a card id: suits 1-4 give A..K as 0..12 per suit,
  // jokers (1000-1099) 52, anything else 0.
  static int FaceIndex(int cardId);

  // Face up: a half turn about the vertical axis; face down: none.
  static engine::Quaternion rot_omote();
  static engine::Quaternion rot_ura() { return engine::Quaternion::identity(); }

  engine::Ref<engine::Node> icon_arrow;
  engine::CardRenderer* meshRenderer = nullptr;
  engine::CardCollider* collider = nullptr;

  int cardId = 1;
  bool selectable = false;
  bool selected = false;
  bool arrow = false;

  bool isMoving = false;
  float moveTime = 0;
  float moveToTime = 0;
  engine::Vector3 moveToPos, moveToScale{1, 1, 1};
  engine::Quaternion moveToRotate;
  engine::Vector3 moveFromPos, moveFromScale{1, 1, 1};
  engine::Quaternion moveFromRotate;
  OnMoveFinish onMoveFinish;
  int lastCardId = 0;

  bool isBusy() const { return isMoving; }
  COLOR_TYPE color_type() const { return _color_type; }
  void set_color_type(COLOR_TYPE type);

  void SetActive(bool b);
  void SetLayer(int layer);
  void SetLayer(const std::string& layerName);

  void MoveTo(engine::Vector3 pos, engine::Vector3 scale, engine::Quaternion rotate, float time,
              OnMoveFinish onMoveFinish = nullptr);
  void MoveTo(const CardLayout& to, float time, OnMoveFinish onMoveFinish = nullptr);

  // Shows the face of `cardId`; nothing when it already does.
  void UpdateUV();

  // One frame of the move step with frame time `dt` (Update calls it with the
  // frame's time).
  void Step(float dt);

 protected:
  void Awake() override;
  void OnEnable() override;
  void Update() override;

 private:
  COLOR_TYPE _color_type = COLOR_TYPE::NORMAL;
};

}  // namespace mallowfen::daifugo

/*
 * Shows one card and moves it between poses. MoveTo only records the start pose, the target and
 * the duration; Step, called from Update each frame, blends between them and writes the node's
 * pose. A new cardId appears only when UpdateUV runs, on enabling or by a call, while
 * set_color_type changes the tint at once.
 */
#include "ingame/Trump/TrumpCard.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/card3d/CardCollider.h"
#include "engine/card3d/CardRenderer.h"
#include "engine/card3d/NodePose.h"
#include "engine/scene/Node.h"
#include "engine/scene/Time.h"
#include "ingame/Trump/CardLayout.h"

namespace mallowfen::daifugo {

namespace {
constexpr float kPi = std::numbers::pi_v<float>;
}

const std::array<engine::Color, 6>& TrumpCard::Looks() {
  static const std::array<engine::Color, 6> looks = {
      engine::Color{1, 1, 1, 1},             // normal
      engine::Color{1, 1, 1, 0.5f},          // semi-transparent
      engine::Color{0.5f, 0.5f, 0.5f, 1},    // disabled
      engine::Color{0.45f, 0.45f, 0.5f, 1},  // cannot be chosen now
      engine::Color{1, 0.85f, 0.55f, 1},     // must be given in a trade
      engine::Color{0.7f, 0.7f, 0.72f, 1},   // an earlier play on the field
  };
  return looks;
}

int TrumpCard::FaceIndex(int cardId) {
  int suit = cardId / 100;
  // Adding 1 before the modulo rotates the low two digits into face order: 101 gives 2, 111 gives
  // 12, 112 wraps to 0 and 113 gives 1. Each suit starts 13 further on, so 205 gives 13 + 6 = 19.
  if (suit >= 1 && suit <= 4) return (suit - 1) * 13 + ((cardId % 100) + 1) % 13;
  if (cardId >= 1000 && cardId <= 1099) return 52;
  return 0;
}

engine::Quaternion TrumpCard::rot_omote() {
  static const engine::Quaternion q = engine::Quaternion::Euler(0, -180, 0);
  return q;
}

void TrumpCard::Awake() {
  if (!meshRenderer) meshRenderer = node().GetComponent<engine::CardRenderer>();
  if (!collider) collider = node().GetComponent<engine::CardCollider>();
  if (engine::Node* a = icon_arrow.get()) a->SetActive(false);
}

void TrumpCard::OnEnable() {
  UpdateUV();
}

void TrumpCard::set_color_type(COLOR_TYPE type) {
  _color_type = type;
  // The range check guards the table lookup: a value outside 0 to 5 is stored but leaves the tint
  // as it was.
  int i = static_cast<int>(type);
  if (meshRenderer && i >= 0 && i < static_cast<int>(Looks().size()))
    meshRenderer->tint = Looks()[i];
}

void TrumpCard::SetActive(bool b) {
  node().SetActive(b);
}

void TrumpCard::SetLayer(int layer) {
  node().SetLayer(layer);
  for (std::size_t i = 0; i < node().childCount(); ++i)
    node().GetChild(i)->SetLayer(layer);
}

// A name other than these three leaves the layer unchanged.
void TrumpCard::SetLayer(const std::string& layerName) {
  // The layers the match table uses by name.
  if (layerName == "Default")
    SetLayer(0);
  else if (layerName == "UI")
    SetLayer(5);
  else if (layerName == "Trump")
    SetLayer(8);
}

// A call during a running move replaces it: the new move starts from the current pose, and the old
// callback is dropped without being called. The node itself stays put until the next Step.
void TrumpCard::MoveTo(engine::Vector3 pos, engine::Vector3 scale, engine::Quaternion rotate,
                       float time, OnMoveFinish onFinish) {
  onMoveFinish = std::move(onFinish);
  isMoving = true;
  moveTime = 0;
  moveFromPos = node().position();
  moveFromScale = node().transform().localScale;
  moveFromRotate = node().rotation();
  moveToPos = pos;
  moveToScale = scale;
  moveToRotate = rotate;
  moveToTime = time;
}

void TrumpCard::MoveTo(const CardLayout& to, float time, OnMoveFinish onFinish) {
  MoveTo(to.WorldPosition(), to.scale, to.rotation, time, std::move(onFinish));
}

void TrumpCard::UpdateUV() {
  // Without a renderer lastCardId is not updated, so the face is still set by a later call once
  // there is one.
  if (cardId == lastCardId || !meshRenderer) return;
  lastCardId = cardId;
  meshRenderer->ShowCell(FaceIndex(cardId));
}

void TrumpCard::Update() {
  Step(engine::Time::deltaTime());
}

void TrumpCard::Step(float dt) {
  if (isMoving) {
    moveTime += dt;
    if (moveTime >= moveToTime) {
      moveTime = moveToTime;
      // Cleared before the callback, so that a MoveTo inside it can set the flag again. The
      // callback is copied because that MoveTo replaces onMoveFinish while it runs.
      isMoving = false;
      // The callback may start the next move; this frame then shows that one.
      if (OnMoveFinish cb = onMoveFinish) cb(*this);
    }
    float t = moveTime;
    float T = moveToTime;
    engine::Vector3 pos = moveToPos;
    engine::Vector3 scale = moveToScale;
    engine::Quaternion rot = moveToRotate;
    // A move without duration lands at once on its target.
    if (T > 0) {
      // A quarter sine starts fast and slows towards the target: at half the time the card has
      // covered about 0.71 of the way. The rotation uses the square, 0.5 at that point, so it
      // starts more gently.
      float a = std::sin(t * (kPi / 2) / T);
      float e = std::clamp(a, 0.0f, 1.0f);
      // The extra half sine shifts the card by up to -0.1 in z midway and is 0 at both ends.
      pos = engine::Vector3{
          moveFromPos.x + (moveToPos.x - moveFromPos.x) * e,
          moveFromPos.y + (moveToPos.y - moveFromPos.y) * e,
          moveFromPos.z + (moveToPos.z - moveFromPos.z) * e - 0.1f * std::sin(kPi * t / T)};
      scale = moveFromScale + (moveToScale - moveFromScale) * e;
      rot = engine::Quaternion::Lerp(moveFromRotate, moveToRotate, a * a);
    }
    node().SetPosition(pos);
    node().transform().localScale = scale;
    engine::SetWorldRotation(node(), rot);
  }
  if (engine::Node* a = icon_arrow.get()) {
    if (a->activeSelf() != arrow) a->SetActive(arrow);
  }
}

}  // namespace mallowfen::daifugo

#pragma once

#include <array>
#include <vector>

#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Animator;
class Image;
}  // namespace engine

namespace mallowfen::daifugo {

// One glowstick drawn on a player panel, in the colour of its id (501..510).
class FxCyalume : public engine::Component {
 public:
  static constexpr int kFirstId = 501;

  std::vector<engine::Ref<engine::Image>> Objects;  // tinted, alpha kept
  std::array<engine::Color, 10> colors{};           // by id - 501
  engine::Ref<engine::Animator> animator;
  int cyalumeId = 0;  // 0: none

  void Init();
  void UpdateObjects();
  void Shake();
  void SetActive(bool active);
};

}  // namespace mallowfen::daifugo

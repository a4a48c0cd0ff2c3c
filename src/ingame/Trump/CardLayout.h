#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {
class Node;
}

namespace mallowfen::daifugo {

// One target pose of a card on the table: a world position, a scale and a
// rotation. `transform` is an optional anchor the table never sets.
class CardLayout {
 public:
  CardLayout() = default;
  CardLayout(engine::Node* transform_, engine::Vector3 position_, engine::Vector3 scale_,
             engine::Quaternion rotation_)
      : transform(transform_), position(position_), scale(scale_), rotation(rotation_) {}
  // A pose `position` away from `center`.
  CardLayout(engine::Vector3 center, engine::Vector3 position_, engine::Vector3 scale_,
             engine::Quaternion rotation_)
      : position(center + position_), scale(scale_), rotation(rotation_) {}

  engine::Vector3 WorldPosition() const { return position; }

  engine::Node* transform = nullptr;
  engine::Vector3 position;
  engine::Vector3 scale{1, 1, 1};
  engine::Quaternion rotation;
};

}  // namespace mallowfen::daifugo

#pragma once

#include "engine/scene/Component.h"

// On the evolution popup's animation: the animation calls PlayEvolutionSE at
// the moment the card changes.
class CardEvolutionAnimation : public engine::Component {
 public:
  static constexpr const char* seEvolution = "se_010_27";
  void PlayEvolutionSE();
};

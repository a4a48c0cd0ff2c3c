#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"

namespace mallowfen::daifugo {

// A block of the second result screen. Init of each block fills its texts
// (and hides it, but for the card-deck block); Show activates it and starts
// its presentation, whose end the screen waits for before the next block.
class Result2_Element : public engine::Component {
 public:
  // The presentation routine, started on this block; the base shows nothing
  // and gives none.
  virtual engine::Routine Show();
  virtual void Hide();
};

}  // namespace mallowfen::daifugo

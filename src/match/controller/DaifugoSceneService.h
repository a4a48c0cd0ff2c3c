#pragma once

#include <cstdint>
#include <memory>

#include "match/controller/ControllerEvent.h"

namespace mallowfen::daifugo {

// What the match core needs of the match screen. Implemented by the match
// scene (DaifugoScene) a floor higher and handed to the controller when the
// scene starts; the match-server connection's screens reach the loaded one
// for OnError.
class DaifugoSceneService {
 public:
  virtual ~DaifugoSceneService() = default;
  // Appends the event to the screen's first-in-first-out queue of events
  // waiting to be shown; dropped instead while the controller replays a
  // rejoin with events suppressed. The screen executes the next match
  // notice only when this queue is empty and it is not paused.
  virtual void EnqueueEvent(std::unique_ptr<ControllerEvent> evt) = 0;
  // Pauses the event queue, stops the scene's routines, clears the card
  // table and effects and switches off the scene's per-frame step.
  virtual void OnError() = 0;

  // Whether the screen takes events of this type; the controller does not
  // make the others. Every type unless the screen narrows them.
  bool Takes(ControllerEvent::EVENT_TYPE type) const {
    return ((takes_ >> static_cast<unsigned>(type)) & 1u) != 0;
  }

  // The match scene while one is loaded (it lends itself with Register and
  // takes itself back with Withdraw), so that the match-server connection's
  // screens can stop it; nullptr otherwise.
  static DaifugoSceneService* Instance();
  static void Register(DaifugoSceneService* service);
  static void Withdraw(const DaifugoSceneService* service);

 protected:
  // The types taken from now on, bit 1 << EVENT_TYPE for each.
  void TakeOnly(std::uint32_t types) { takes_ = types; }

 private:
  std::uint32_t takes_ = ~std::uint32_t{0};
};

}  // namespace mallowfen::daifugo

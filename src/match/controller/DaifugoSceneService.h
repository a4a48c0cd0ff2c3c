#pragma once

#include <memory>

namespace mallowfen::daifugo {

class ControllerEvent;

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

  // The match scene while one is loaded (it lends itself with Register and
  // takes itself back with Withdraw), so that the match-server connection's
  // screens can stop it; nullptr otherwise.
  static DaifugoSceneService* Instance();
  static void Register(DaifugoSceneService* service);
  static void Withdraw(const DaifugoSceneService* service);
};

}  // namespace mallowfen::daifugo

#pragma once

#include <deque>
#include <functional>
#include <memory>

#include "match/controller/ControllerEvent.h"
#include "match/controller/DaifugoSceneService.h"
#include "match/controller/GameController.h"
#include "match/GameResult.h"

namespace mallowfen::daifugo {

class Command;
class SocketClientListner;

// Plays the local seat of an online match without a screen, in the order the
// match screen does: when the match scene would load it tells the server it
// is ready (or replays a rejoin's past notices), then executes one notice at
// a time through the controller once the events of the previous one are
// handled, answering its own turns and trades automatically through the
// connection. Used by tests and the headless tool. Works on Game::Instance().
class OnlineTableDriver : public DaifugoSceneService {
 public:
  explicit OnlineTableDriver(SocketClientListner& link) : link_(link) {}

  // The match scene has loaded (after the matching-complete or rejoin message).
  void Begin();
  // One frame's worth of notices and events.
  void Step();

  bool started() const { return started_; }
  bool ended() const { return ended_; }
  int notices() const { return notices_; }
  int plays() const { return plays_; }

  GameController controller;
  std::shared_ptr<GameResult> result;  // from the end-of-match event
  // Called with each message before it is executed (tests, tools).
  std::function<void(const Command&)> onNotice;

  // DaifugoSceneService
  void EnqueueEvent(std::unique_ptr<ControllerEvent> evt) override;
  void OnError() override { events_.clear(); }

 private:
  void Handle(const ControllerEvent& evt);

  SocketClientListner& link_;
  std::deque<std::unique_ptr<ControllerEvent>> events_;
  bool started_ = false;
  bool ended_ = false;
  int notices_ = 0;
  int plays_ = 0;
};

}  // namespace mallowfen::daifugo

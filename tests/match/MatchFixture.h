#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "match/Game.h"
#include "match/GameSetup.h"
#include "match/controller/ControllerEvent.h"
#include "match/controller/DaifugoSceneService.h"

namespace mallowfen::daifugo::test {

// A match screen that keeps every event it is handed.
class RecordingScene : public DaifugoSceneService {
 public:
  std::vector<std::unique_ptr<ControllerEvent>> events;

  void EnqueueEvent(std::unique_ptr<ControllerEvent> evt) override {
    events.push_back(std::move(evt));
  }
  void OnError() override {}
  using DaifugoSceneService::TakeOnly;

  std::vector<ControllerEvent::EVENT_TYPE> Types() const {
    std::vector<ControllerEvent::EVENT_TYPE> types;
    for (const auto& e : events)
      types.push_back(e->type);
    return types;
  }
  template <typename E>
  const E& At(std::size_t i) const {
    return static_cast<const E&>(*events.at(i));
  }
  void Clear() { events.clear(); }
};

// Sets up Game::Instance() for an offline match with these classes (seat 0
// first), the local player at mySeat and, when given, preset hands.
inline void SetUpGame(const std::array<DaifugoConst::Class, 4>& classes, int mySeat = 0,
                      const std::array<std::vector<int>, 4>* hands = nullptr) {
  SinglePlaySetup setup;
  for (int i = 0; i < 4; ++i) {
    SeatInfo seat;
    seat.playerId = i == mySeat ? 0 : i + 1;
    const int c = static_cast<int>(classes[static_cast<std::size_t>(i)]);
    seat.fugoType = c >= 1 && c <= 5 ? 6 - c : 0;
    if (hands != nullptr) {
      for (int id : (*hands)[static_cast<std::size_t>(i)])
        seat.deck += std::to_string(id) + "|";
    }
    setup.memberInfoList.push_back(seat);
  }
  Game::Instance().InitSinglePlay(setup, MatchUserData{});
}

}  // namespace mallowfen::daifugo::test

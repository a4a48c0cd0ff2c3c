#pragma once

#include <vector>

namespace mallowfen::daifugo {

// What the match views tell the match scene: the end of the deal and the
// player's choices from the hand and the selector bar. Implemented by the
// match scene (DaifugoScene), which hands itself to the views at Init.
class DaifugoSceneCallbacks {
 public:
  virtual void OnDealEnd() = 0;
  virtual void OnSelectHand(const std::vector<int>* dropCardList) = 0;
  void OnSelectHand(const std::vector<int>& dropCardList) { OnSelectHand(&dropCardList); }
  virtual void OnSelectPass() = 0;
  virtual void OnSelectTrade(const std::vector<int>& tradeCardList) = 0;
  virtual void OnSelectShutamp(int shutampId) = 0;
  virtual void OnShakeCyalume() = 0;
  virtual void OnSwitchCyalume(int index, bool on) = 0;

 protected:
  ~DaifugoSceneCallbacks() = default;
};

}  // namespace mallowfen::daifugo

#pragma once

#include <string>
#include <vector>

#include "ui/TitleSceneService.h"

// Records the switches as lines ("ShowShop", "ShowExchange:2") and keeps the
// current tab (tests).
class RecordingTitleSceneService : public TitleSceneService {
 public:
  std::vector<std::string> calls;
  int current = -1;

  int scene() const override { return current; }
  void ShowHome() override;
  void ShowGacha() override;
  void ShowCollection() override;
  void ShowShop() override;
  void ShowExchange(int exchangeType) override;
};

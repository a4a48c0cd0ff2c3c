#pragma once

#include <vector>

#include "ui/UiAppService.h"

// Records each LoadMenu with the tab GameData::selectScene named at that
// moment (tests).
class RecordingUiAppService : public UiAppService {
 public:
  std::vector<int> loadMenuScenes;

  void LoadMenu() override;
  int loadMenuCount() const { return static_cast<int>(loadMenuScenes.size()); }
};

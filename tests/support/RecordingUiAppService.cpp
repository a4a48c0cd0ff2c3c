/*
 * Notes the selected tab on each LoadMenu and loads nothing.
 */
#include "support/RecordingUiAppService.h"

#include "data/GameData.h"

void RecordingUiAppService::LoadMenu() {
  loadMenuScenes.push_back(static_cast<int>(GameData::Instance().selectScene));
}

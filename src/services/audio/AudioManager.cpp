#include "services/audio/AudioManager.h"

void AudioManager::PlayButtonSE() {
  Record("button");
}

void AudioManager::PlayCancelSE() {
  Record("cancel");
}

void AudioManager::PlayErrorSE() {
  Record("error");
}

void AudioManager::Record(const char* name) {
  lastSound_ = name;
  ++soundCount_;
}

#pragma once

#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"

// A tune: a looping part and an optional introduction played once before it.
// The tune table holds these; the match plays rows of its own. Compared by
// handle: the same row is the same tune.
class AudioBgmInfo {
 public:
  std::string bgmName;
  std::string loopClipName;
  std::shared_ptr<engine::AudioClip> loopClip;
  std::string introClipName;
  std::shared_ptr<engine::AudioClip> introClip;  // may be absent
  float volume = 1;
};

using AudioBgmInfoPtr = std::shared_ptr<AudioBgmInfo>;

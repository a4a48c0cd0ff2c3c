#pragma once

#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"

// A named sound of the effect and jingle tables, or a sound row a screen
// builds for itself (the match's member voices). Rows are shared by handle:
// a null handle is "no row".
class AudioClipInfo {
 public:
  std::string audioClipName;
  std::shared_ptr<engine::AudioClip> audioClip;
  bool loop = false;
  float volume = 1;
  std::string assetPath;  // kept with the row; never read
};

using AudioClipInfoPtr = std::shared_ptr<AudioClipInfo>;

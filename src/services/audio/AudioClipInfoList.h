#pragma once

#include <vector>

#include "services/audio/AudioClipInfo.h"

// A list of sound rows kept as one value (scene data).
class AudioClipInfoList {
 public:
  std::vector<AudioClipInfoPtr> audioClipInfoList;
};

/*
 * Judges a download stalled by the later of its start and last received byte.
 */
#include "services/assets/AssetBundleDownLoading.h"

#include <algorithm>

#include "engine/scene/Time.h"

bool AssetBundleDownLoading::IsTimeOut() const {
  float last = handler ? std::max(downLoadingTime, handler->lastReceiveTime) : downLoadingTime;
  return engine::Time::unscaledTime() - last >= kStallSeconds;
}

/*
 * Drives the shared HTTP client's exchanges by polling it on each Update.
 */
#include "data/HttpPoller.h"

#include "engine/scene/SceneManager.h"
#include "platform/Http.h"

void HttpPoller::Update() {
  platform::Http::Shared().Poll();
}

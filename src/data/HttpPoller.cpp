#include "data/HttpPoller.h"

#include "engine/scene/SceneManager.h"
#include "platform/Http.h"

HttpPoller& HttpPoller::Ensure() {
  if (HttpPoller* running = Instance()) return *running;
  return engine::SceneManager::CreateRoot("HttpPoller").AddComponent<HttpPoller>();
}

void HttpPoller::Update() {
  platform::Http::Shared().Poll();
}

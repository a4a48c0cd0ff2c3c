#pragma once

#include "engine/scene/Singleton.h"

// Advances the shared HTTP client (platform::Http::Shared()) once every frame,
// so that every user of it (the API pipeline, the master-file downloader,
// whatever else starts requests) gets its exchanges done whether or not the
// others exist. A component service on a node of its own that survives scene
// loads; Ensure() makes it when there is none, and the users of the shared
// client call it when they are created.
class HttpPoller : public engine::Singleton<HttpPoller> {
 protected:
  void Update() override;
};

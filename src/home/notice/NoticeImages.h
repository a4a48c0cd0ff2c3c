#pragma once

#include <memory>
#include <string>

#include "engine/render/Sprite.h"
#include "engine/scene/Routine.h"

namespace engine {
class Component;
}

// A banner of a notice on its way through WebImageLoader: a routine keeps
// the wait in a local and awaits `arrived` (the answer came, or `owner` is
// gone), then reads `sprite` (none when the picture could not be had).
struct NoticeImageWait {
  std::shared_ptr<engine::SpritePtr> sprite;
  engine::WaitUntil arrived;
};
NoticeImageWait LoadNoticeImage(const std::string& url, engine::Component& owner);
// Voids the pictures `owner` still waits for (its popup closes).
void CancelNoticeImages(const engine::Component& owner);

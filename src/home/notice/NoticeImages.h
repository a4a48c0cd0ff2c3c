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
// gone) until `done()`, then reads `sprite` (none when the picture could not
// be had). A routine stopped in its wait and started again goes on at once,
// so the wait is taken again while the answer is still out:
//
//   NoticeImageWait wait = LoadNoticeImage(url, *this);
//   while (!wait.done()) co_await wait.arrived;
struct NoticeImageWait {
  std::shared_ptr<engine::SpritePtr> sprite;
  std::shared_ptr<bool> answered;
  engine::WaitUntil arrived;
  bool done() const { return *answered || !arrived.predicate || arrived.predicate(); }
};
NoticeImageWait LoadNoticeImage(const std::string& url, engine::Component& owner);
// Voids the pictures `owner` still waits for (its popup closes).
void CancelNoticeImages(const engine::Component& owner);

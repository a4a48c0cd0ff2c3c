/*
 * Turns the loader's callback into something a routine can wait for: the callback fills two shared
 * slots, and the wait's predicate watches them and the owner.
 */
#include "home/notice/NoticeImages.h"

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "services/image/WebImageLoader.h"

NoticeImageWait LoadNoticeImage(const std::string& url, engine::Component& owner) {
  // Held by shared pointers, so a late callback still has a place to write after the waiting
  // routine has ended.
  auto sprite = std::make_shared<engine::SpritePtr>();
  auto answered = std::make_shared<bool>(false);
  engine::Ref<engine::Component> ref(&owner);
  WebImageLoader::Ensure().Load(url, owner, [sprite, answered](engine::SpritePtr s) {
    *sprite = std::move(s);
    *answered = true;
  });
  return {sprite, answered, engine::WaitUntil{[answered, ref] { return *answered || !ref.get(); }}};
}

void CancelNoticeImages(const engine::Component& owner) {
  if (WebImageLoader* loader = WebImageLoader::Instance()) loader->Cancel(owner);
}

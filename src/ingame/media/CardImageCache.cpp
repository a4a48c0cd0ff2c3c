/*
 * Forwards card ids to one shared function that Set replaces; an id of 0 or an empty function
 * makes the call do nothing.
 */
#include "ingame/media/CardImageCache.h"

#include <utility>

namespace mallowfen::daifugo {

namespace {
CardImageCache::Cacher& Slot() {
  static CardImageCache::Cacher cacher;
  return cacher;
}
}  // namespace

void CardImageCache::Set(Cacher cacher) {
  Slot() = std::move(cacher);
}

void CardImageCache::CacheCardImage(int cardId, Size size) {
  if (cardId != 0 && Slot()) Slot()(cardId, size);
}

}  // namespace mallowfen::daifugo

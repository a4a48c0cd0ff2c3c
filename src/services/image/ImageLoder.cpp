/*
 * Answers picture requests from a cache of named entries, or else from the bundle loader or the
 * built-in resources. Both load methods try the cache first, where an entry that is still loading
 * collects callbacks and a finished one answers at once. A cached package load enters its entry
 * before it starts, so later requests for the name join it.
 */
#include "services/image/ImageLoder.h"

#include <algorithm>
#include <exception>

#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "foundation/Debug.h"
#include "services/BuiltinResources.h"
#include "services/assets/BundleManager.h"

namespace {

// Changes only the ASCII letters A to Z; all other bytes stay as they are.
std::string Lower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

}  // namespace

void ImageLoder::Cache::AddHandler(ImageLoder::OnLoadSprite onLoad) {
  if (!onLoad) return;
  if (loaded)
    onLoad(sprite);
  else
    onLoadList.push_back(std::move(onLoad));
}

void ImageLoder::Cache::OnLoadSprite(engine::SpritePtr sp) {
  sprite = std::move(sp);
  // Set before the callbacks run, and the list is swapped out first: a callback that asks for the
  // same picture again is answered at once and does not alter the list being walked.
  loaded = true;
  std::vector<ImageLoder::OnLoadSprite> waiting;
  waiting.swap(onLoadList);
  for (const auto& onLoad : waiting) {
    try {
      onLoad(sprite);
    } catch (...) {
      Debug::LogCurrentException("services: a receiver of the picture " + assetName +
                                 " failed; the other receivers still get it");
    }
  }
}

std::shared_ptr<ImageLoder::Cache> ImageLoder::CacheList::Find(const std::string& assetName) const {
  for (const auto& entry : list_)
    if (entry->Macth(assetName)) return entry;
  return nullptr;
}

void ImageLoder::CacheList::Unload(const std::string& assetName) {
  auto it = std::find_if(list_.begin(), list_.end(),
                         [&](const auto& entry) { return entry->Macth(assetName); });
  if (it != list_.end()) list_.erase(it);
}

// True means the entry has taken over the callback, not that the picture is there yet.
bool ImageLoder::FindCache(const std::string& assetName, OnLoadSprite onLoadSprite) {
  std::shared_ptr<Cache> entry = cacheList.Find(assetName);
  if (!entry) return false;
  entry->AddHandler(std::move(onLoadSprite));
  return true;
}

void ImageLoder::LoadSprite(const std::string& folderPath, const std::string& assetName,
                            OnLoadSprite onLoadSprite, bool cache) {
  // Passes a copy of the callback, because the original is still needed below when the name is not
  // found.
  if (FindCache(assetName, onLoadSprite)) return;
  OnLoadSprite receiver = std::move(onLoadSprite);
  if (cache) {
    auto entry = std::make_shared<Cache>(assetName);
    entry->AddHandler(std::move(receiver));
    cacheList.Add(entry);
    // The entry answers its callbacks even after the cache let go of it.
    receiver = [entry](engine::SpritePtr sp) { entry->OnLoadSprite(std::move(sp)); };
  }
  // Without caching and without a callback nobody would receive the picture. With caching the
  // receiver is the entry, so a call without a callback still fills the cache.
  if (!receiver) return;
  BundleManager::Ensure().LoadAsset<engine::Sprite>(
      Lower(folderPath), assetName, [receiver](engine::SpritePtr sp) { receiver(std::move(sp)); },
      this);
}

void ImageLoder::LoadLocalSprite(const std::string& folderPath, const std::string& assetName,
                                 OnLoadSprite onLoadSprite, bool cache) {
  if (FindCache(assetName, onLoadSprite)) return;
  engine::SpritePtr sp = BuiltinResources::LoadSprite(folderPath + "/" + assetName);
  if (sp && cache) {
    auto entry = std::make_shared<Cache>(assetName);
    entry->OnLoadSprite(sp);
    cacheList.Add(entry);
  }
  // The new entry was filled without handlers, so the caller is answered here, once, with none if
  // the picture is missing.
  if (onLoadSprite) onLoadSprite(sp);
}

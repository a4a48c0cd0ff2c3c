#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/scene/Singleton.h"

// Loads pictures (sprites) from asset packages, through the bundle loader,
// or from the pictures built into the app, and hands each to a callback. With
// `cache` a picture is kept by its name until the cache is emptied (at every
// scene change), so later requests are answered at once and requests made
// while it loads wait for that one load. Main thread only.
class ImageLoder : public engine::Singleton<ImageLoder> {
 public:
  // sp is none when the picture could not be loaded.
  using OnLoadSprite = std::function<void(engine::SpritePtr sp)>;

  // One picture of the cache, found by its name alone (exact text).
  class Cache {
   public:
    std::string assetName;
    engine::SpritePtr sprite;
    bool loaded = false;
    std::vector<ImageLoder::OnLoadSprite> onLoadList;

    explicit Cache(std::string name) : assetName(std::move(name)) {}
    // A loaded entry answers at once (with none too); else the callback waits.
    void AddHandler(ImageLoder::OnLoadSprite onLoad);
    // Stores the answer and calls every waiting callback in order; one that
    // throws does not keep the others from running.
    void OnLoadSprite(engine::SpritePtr sp);
    bool Macth(const std::string& name) const { return assetName == name; }
  };

  class CacheList {
   public:
    std::shared_ptr<Cache> Find(const std::string& assetName) const;
    void Unload(const std::string& assetName);
    bool isConatind(const std::string& assetName) const { return Find(assetName) != nullptr; }
    void Add(std::shared_ptr<Cache> entry) { list_.push_back(std::move(entry)); }
    void Clear() { list_.clear(); }
    std::size_t size() const { return list_.size(); }

   private:
    std::vector<std::shared_ptr<Cache>> list_;
  };

  CacheList cacheList;

  // A picture of the asset package `folderPath` (lower-cased).
  void LoadSprite(const std::string& folderPath, const std::string& assetName,
                  OnLoadSprite onLoadSprite, bool cache);
  // A built-in picture at `folderPath`/`assetName`, loaded at once; a
  // missing one is not cached.
  void LoadLocalSprite(const std::string& folderPath, const std::string& assetName,
                       OnLoadSprite onLoadSprite, bool cache);
  void UnloadChache() { cacheList.Clear(); }
  void UnloadChache(const std::string& assetName) { cacheList.Unload(assetName); }
  bool FindCache(const std::string& assetName, OnLoadSprite onLoadSprite);
};

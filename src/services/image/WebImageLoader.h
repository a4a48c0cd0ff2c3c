#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Singleton.h"

namespace engine {
class WorkerPool;
}
namespace platform {
class HttpRequest;
}

// Fetches pictures named by the server by address (banners, later notices,
// events and profiles): an http or https GET into memory over the shared
// HTTP client, at most kMaxBytes, ended after kTimeout, redirects not
// followed; the body is decoded off the main thread as PNG or JPEG within
// the engine's picture limits and handed back on the main thread. Each
// request belongs to an owner component and carries a token: the answer is
// dropped when the owner is gone or has asked for another picture since.
// Long-lived (`Ensure()`), stepped every frame.
class WebImageLoader : public engine::Singleton<WebImageLoader> {
 public:
  static constexpr std::uint64_t kMaxBytes = 4ull << 20;
  static constexpr std::uint64_t kMaxPixels = 4096ull * 4096;
  static constexpr std::chrono::seconds kTimeout{20};

  // The sprite, or none when the picture could not be had.
  using OnLoad = std::function<void(engine::SpritePtr sprite)>;

  WebImageLoader();
  ~WebImageLoader() override;

  // Starts a fetch for `owner`; any earlier request of the same owner is
  // voided. An address that is not http or https answers none on the next
  // frame without any request.
  void Load(const std::string& url, engine::Component& owner, OnLoad onLoad);
  // Voids every request of `owner` (the widget took another picture).
  void Cancel(const engine::Component& owner);

  std::size_t pending() const { return requests_.size(); }

 protected:
  void Update() override;

 private:
  struct Request {
    std::uint64_t token = 0;
    const engine::Component* ownerKey = nullptr;
    engine::Ref<engine::Component> owner;
    OnLoad onLoad;
    std::unique_ptr<platform::HttpRequest> http;
    bool refused = false;
  };
  bool Current(const engine::Component* key, std::uint64_t token) const;
  void Deliver(const engine::Ref<engine::Component>& owner, const engine::Component* key,
               std::uint64_t token, const OnLoad& onLoad, engine::SpritePtr sprite);

  std::vector<std::unique_ptr<Request>> requests_;
  std::vector<std::pair<const engine::Component*, std::uint64_t>> latest_;
  std::uint64_t nextToken_ = 1;
  std::unique_ptr<engine::WorkerPool> workers_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

/*
 * Fetches pictures from web addresses and hands each to its owner's callback as a sprite. Load
 * registers a request under a fresh token, Update collects finished downloads and passes their
 * bytes to a worker for decoding, and Deliver gives the result to the owner. A newer Load or a
 * Cancel for the same owner makes the older token stale, so a result that is still on its way is
 * dropped.
 */
#include "services/image/WebImageLoader.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "engine/assets/AssetPackage.h"
#include "engine/render/Texture.h"
#include "engine/scene/MainThread.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/WorkerPool.h"
#include "platform/Http.h"

namespace {

bool IsWebAddress(const std::string& url) {
  auto starts = [&url](const char* prefix) {
    const std::string p(prefix);
    if (url.size() <= p.size()) return false;
    return std::equal(p.begin(), p.end(), url.begin(), [](char a, char b) {
      return a == std::tolower(static_cast<unsigned char>(b));
    });
  };
  return starts("http://") || starts("https://");
}

}  // namespace

// A single worker, so pictures are decoded one at a time.
WebImageLoader::WebImageLoader() : workers_(std::make_unique<engine::WorkerPool>(1)) {}

// Decode callbacks check this flag before they use the loader, so one that runs after this point
// returns at once.
WebImageLoader::~WebImageLoader() {
  *alive_ = false;
}

// The key is only compared, never dereferenced, so it may belong to a component that is already
// gone.
bool WebImageLoader::Current(const engine::Component* key, std::uint64_t token) const {
  for (const auto& [owner, latest] : latest_)
    if (owner == key) return latest == token;
  return false;
}

// Both lists must be cleared. A picture being decoded has already left requests_, and only the
// missing entry in latest_ stops its delivery.
void WebImageLoader::Cancel(const engine::Component& owner) {
  latest_.erase(std::remove_if(latest_.begin(), latest_.end(),
                               [&owner](const auto& e) { return e.first == &owner; }),
                latest_.end());
  requests_.erase(std::remove_if(requests_.begin(), requests_.end(),
                                 [&owner](const auto& r) { return r->ownerKey == &owner; }),
                  requests_.end());
}

void WebImageLoader::Load(const std::string& url, engine::Component& owner, OnLoad onLoad) {
  // Keeps one request per owner: if token 7 is replaced by 8, a late result for 7 no longer
  // matches.
  Cancel(owner);
  auto request = std::make_unique<Request>();
  request->token = nextToken_++;
  request->ownerKey = &owner;
  request->owner = engine::Ref<engine::Component>(&owner);
  request->onLoad = std::move(onLoad);
  latest_.emplace_back(&owner, request->token);
  if (IsWebAddress(url)) {
    platform::HttpOptions options;
    options.timeout = kTimeout;
    options.maxBodyBytes = kMaxBytes;
    request->http = platform::Http::Shared().Get(url, options);
  }
  // A refused address is not answered here; the next Update gives its callback none, so Load
  // itself never calls back.
  request->refused = !request->http;
  requests_.push_back(std::move(request));
}

void WebImageLoader::Deliver(const engine::Ref<engine::Component>& owner,
                             const engine::Component* key, std::uint64_t token,
                             const OnLoad& onLoad, engine::SpritePtr sprite) {
  if (!owner.get() || !Current(key, token)) return;
  // Removed before the callback runs; the token is no longer current from here on, so a request is
  // answered at most once.
  latest_.erase(std::remove_if(latest_.begin(), latest_.end(),
                               [key](const auto& e) { return e.first == key; }),
                latest_.end());
  if (onLoad) onLoad(std::move(sprite));
}

void WebImageLoader::Update() {
  // The shared client is polled by whoever else uses it, and here too so
  // that pictures arrive in a scene without an API client.
  if (!requests_.empty()) platform::Http::Shared().Poll();
  for (auto it = requests_.begin(); it != requests_.end();) {
    Request& r = **it;
    if (!r.refused && !r.http->IsDone()) {
      ++it;
      continue;
    }
    std::unique_ptr<Request> done = std::move(*it);
    it = requests_.erase(it);
    // The refused test comes first because such a request has no http object. Any status other
    // than 200 counts as failure.
    const bool ok = !done->refused && done->http->Outcome() == platform::HttpOutcome::Done &&
                    done->http->Status() == 200;
    if (!ok) {
      Deliver(done->owner, done->ownerKey, done->token, done->onLoad, nullptr);
      continue;
    }
    // Copied into shared storage because the request is freed at the end of this pass, while the
    // worker may still be reading the bytes.
    auto bytes = std::make_shared<std::vector<std::uint8_t>>(done->http->Body().begin(),
                                                             done->http->Body().end());
    auto surface = std::make_shared<engine::SurfacePtr>();
    std::weak_ptr<bool> alive = alive_;
    engine::Ref<engine::Component> owner = done->owner;
    const engine::Component* key = done->ownerKey;
    const std::uint64_t token = done->token;
    OnLoad onLoad = done->onLoad;
    // The first function touches only the shared bytes and surface, never the loader; the second
    // turns the surface into a sprite and delivers it.
    workers_->Run([bytes, surface] { *surface = engine::DecodePictureBytes(*bytes, kMaxPixels); },
                  [this, alive, surface, owner, key, token, onLoad] {
                    auto live = alive.lock();
                    if (!live || !*live) return;
                    engine::SpritePtr sprite;
                    // Bytes that could not be decoded leave the surface empty, and the owner then
                    // gets none.
                    if (*surface) {
                      if (auto texture = engine::Texture::FromSurface(surface->get(), "web"))
                        sprite = engine::Sprite::Create(texture, "web");
                    }
                    Deliver(owner, key, token, onLoad, std::move(sprite));
                  });
  }
}

/*
 * Answers requests for a package, or for one asset in it, through callbacks, running each accepted
 * request as a coroutine. A request is checked first; then its package file is downloaded if it is
 * not on disk, the package is loaded through AssetBundleManager, and for a single asset the entry
 * is decoded and turned into an engine object. AssetBundleManager holds the shared state: the
 * routines poll its tables and fetch its instance again after a wait, since it may be gone by
 * then. An asset request releases its package reference after the callback; a package request
 * leaves that reference with the receiver, unless the owner is gone.
 */
#include "services/assets/BundleManager.h"

#include <exception>

#include "data/GameData.h"
#include "engine/assets/AssetPackageDecoder.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "foundation/Debug.h"
#include "services/assets/AssetBundleManager.h"
#include "services/assets/AssetBundleUtility.h"

// Tells apart two cases that both read as a null owner pointer: no owner was given (hasOwner
// false, the answer goes out), or the given owner has since gone (hasOwner true, the answer is
// dropped).
struct BundleManager::Request {
  engine::Ref<engine::Component> owner;
  bool hasOwner = false;
};

namespace {

// For the start of a request, when the store may still have to be created. Code that runs after a
// wait uses Instance() instead and takes null to mean that the store is gone.
AssetBundleManager& Store() {
  return AssetBundleManager::Ensure();
}

// A callback that throws must not stop the routine before its package is
// released.
template <class F, class A>
void Call(const F& f, A&& arg) {
  try {
    f(std::forward<A>(arg));
  } catch (...) {
    Debug::LogCurrentException("services: a package callback failed; the package is released");
  }
}

// Returns null as soon as a needed part is missing, so a receiver gets a complete asset or none.
// Text and data get a byte vector even when it is empty.
BundleAssetPtr MakeAsset(const engine::DecodedAsset& decoded) {
  if (!decoded.ok()) return nullptr;
  const engine::AssetEntry& entry = *decoded.entry;
  auto asset = std::make_shared<BundleAsset>();
  asset->kind = entry.kind;
  asset->name = entry.name;
  switch (entry.kind) {
    case engine::AssetKind::Sprite: {
      if (!decoded.surface) return nullptr;
      // The texture is made from the whole decoded surface and named after the file; the sprite
      // then selects its rect in it and takes the entry's name.
      auto texture = engine::Texture::FromSurface(decoded.surface.get(), entry.file);
      if (!texture) return nullptr;
      asset->sprite = engine::Sprite::Create(
          texture,
          engine::Rect(static_cast<float>(entry.rect.x), static_cast<float>(entry.rect.y),
                       static_cast<float>(entry.rect.w), static_cast<float>(entry.rect.h)),
          engine::Vector2(entry.pivot[0], entry.pivot[1]),
          {static_cast<float>(entry.border[0]), static_cast<float>(entry.border[1]),
           static_cast<float>(entry.border[2]), static_cast<float>(entry.border[3])},
          100, entry.name);
      if (!asset->sprite) return nullptr;
      break;
    }
    case engine::AssetKind::Texture:
      if (!decoded.surface) return nullptr;
      asset->texture = engine::Texture::FromSurface(decoded.surface.get(), entry.name);
      if (!asset->texture) return nullptr;
      break;
    case engine::AssetKind::Audio:
      asset->clip = engine::AudioClip::LoadMemory(decoded.bytes, entry.name);
      if (!asset->clip) return nullptr;
      break;
    case engine::AssetKind::Text:
    case engine::AssetKind::Data:
      asset->bytes = std::make_shared<std::vector<std::uint8_t>>(decoded.bytes);
      break;
  }
  return asset;
}

// A load is over when the package is recorded or its name has left `loading`. The second without
// the first is a failed load, so waiters must look the record up and accept finding none. A
// missing store also counts as settled, otherwise a waiting routine would never end.
bool Settled(const std::string& name) {
  AssetBundleManager* store = AssetBundleManager::Instance();
  return !store || store->downloadedAssetBundleDic.count(name) || !store->loading.count(name);
}

}  // namespace

void BundleManager::Awake() {
  AssetBundleManager::Ensure();
}

// A component can still exist while it or its node is being destroyed, so a non-null pointer alone
// is not enough to call back.
bool BundleManager::Deliverable(const Request& request) {
  if (!request.hasOwner) return true;
  engine::Component* owner = request.owner.get();
  return owner && !owner->destroying() && !owner->node().destroying();
}

// Asked before the name reaches the store or the disk, because from there on it is used as a file
// name.
bool BundleManager::Allowed(const std::string& bundleName) {
  return GameData::Instance().enableDownloadBundle && AssetBundleUtility::IsSafeName(bundleName);
}

// Awaited conditions are built as named locals: GCC 12 destroys a
// temporary holding a capturing lambda twice inside a co_await operand.
engine::Routine BundleManager::TakeRoutine(std::string name,
                                           std::shared_ptr<DownloadedAssetBundlePtr> out) {
  // The record goes into `out`, which stays null if the load failed or the store went away.
  // Callers read null as "no reference taken" and then release nothing.
  Store().LoadAssetBundle(name);
  engine::WaitUntil settled{[name] { return Settled(name); }};
  co_await settled;
  AssetBundleManager* store = AssetBundleManager::Instance();
  if (!store) co_return;
  auto it = store->downloadedAssetBundleDic.find(name);
  if (it != store->downloadedAssetBundleDic.end()) *out = it->second;
}

engine::Routine BundleManager::DownloadFirst(std::string name, engine::Routine then,
                                             std::function<void()> notFound) {
  // `then` was built by the caller but not started; awaiting it at the end runs it only once the
  // file exists.
  Store().DownLoadAsync(name, false);
  engine::WaitUntil fetched{[name] {
    AssetBundleManager* store = AssetBundleManager::Instance();
    return !store || AssetBundleUtility::IsFileExists(name) || store->IsNotFoundFile(name);
  }};
  co_await fetched;
  AssetBundleManager* store = AssetBundleManager::Instance();
  // The wait also ends for a file that cannot be found, so the reason is checked again before
  // `then` may run.
  if (!store || store->IsNotFoundFile(name)) {
    notFound();
    co_return;
  }
  co_await then;
}

void BundleManager::LoadAssetBundle(const std::string& bundleName,
                                    OnDownloadedAssetBundle onDownloadedAssetBundle, Owner owner) {
  if (!onDownloadedAssetBundle) return;
  if (!Allowed(bundleName)) {
    // A refused request is answered inside the call itself, before it returns, and not through
    // Call(), so an exception from the callback reaches the caller.
    onDownloadedAssetBundle(nullptr);
    return;
  }
  auto request = std::make_shared<Request>(Request{owner, owner != nullptr});
  engine::Routine load = LoadRoutine(bundleName, onDownloadedAssetBundle, request);
  if (AssetBundleUtility::IsFileExists(bundleName)) {
    StartRoutine(load);
    return;
  }
  // If the download brings no file, LoadRoutine never runs and no reference is taken, so a null
  // answer is all that is owed.
  StartRoutine(DownloadFirst(bundleName, load, [request, onDownloadedAssetBundle] {
    if (Deliverable(*request)) Call(onDownloadedAssetBundle, DownloadedAssetBundlePtr());
  }));
}

engine::Routine BundleManager::LoadRoutine(std::string name, OnDownloadedAssetBundle done,
                                           std::shared_ptr<Request> request) {
  auto record = std::make_shared<DownloadedAssetBundlePtr>();
  co_await TakeRoutine(name, record);
  // With the owner gone nobody would receive the reference just taken, so it is given back here.
  // Otherwise it passes to the receiver with the callback.
  if (!Deliverable(*request)) {
    if (*record) UnloadAssetBundle(name);
    co_return;
  }
  Call(done, *record);
}

void BundleManager::LoadAsset(const std::string& bundleName, const std::string& assetName,
                              engine::AssetKind type, OnAsset<> onAsset, Owner owner) {
  // An empty callback must be stopped here, because LoadAssetOf calls onAsset without testing it.
  if (!onAsset) return;
  LoadAssetOf(bundleName, assetName, {type}, std::move(onAsset), owner);
}

void BundleManager::LoadAssetOf(const std::string& bundleName, const std::string& assetName,
                                std::vector<engine::AssetKind> kinds, OnAsset<> onAsset,
                                Owner owner) {
  if (!Allowed(bundleName)) {
    onAsset(nullptr);
    return;
  }
  auto request = std::make_shared<Request>(Request{owner, owner != nullptr});
  engine::Routine load = AssetRoutine(bundleName, assetName, std::move(kinds), onAsset, request);
  if (AssetBundleUtility::IsFileExists(bundleName)) {
    StartRoutine(load);
    return;
  }
  StartRoutine(DownloadFirst(bundleName, load, [request, onAsset] {
    if (Deliverable(*request)) Call(onAsset, BundleAssetPtr());
  }));
}

engine::Routine BundleManager::AssetRoutine(std::string name, std::string assetName,
                                            std::vector<engine::AssetKind> kinds, OnAsset<> done,
                                            std::shared_ptr<Request> request) {
  auto record = std::make_shared<DownloadedAssetBundlePtr>();
  co_await TakeRoutine(name, record);
  std::shared_ptr<engine::AssetPackage> package = *record ? (*record)->assetBundle : nullptr;
  const engine::AssetEntry* entry = nullptr;
  // Kinds are tried in the given order and the first hit wins: with {Data, Text}, a text asset is
  // used only if no data asset has that name.
  if (package)
    for (engine::AssetKind kind : kinds)
      if ((entry = package->Find(assetName, kind))) break;
  if (!entry) {
    // No asset load can start: answer none and give the reference back.
    if (Deliverable(*request)) Call(done, BundleAssetPtr());
    if (*record) UnloadAssetBundle(name);
    co_return;
  }
  struct Answer {
    bool done = false;
    engine::DecodedAsset asset;
  };
  // Shared with the decoder's callback, which therefore still has valid memory to write to if this
  // routine is gone before it is called.
  auto answer = std::make_shared<Answer>();
  engine::AssetPackageDecoder::DecodeAsync(package, entry->name, entry->kind,
                                           [answer](engine::DecodedAsset a) {
                                             answer->asset = std::move(a);
                                             answer->done = true;
                                           });
  engine::WaitUntil decoded{[answer] { return answer->done; }};
  co_await decoded;
  // MakeAsset runs only when the answer can be delivered, so no texture or clip is made for an
  // owner that is gone. The reference is given back either way.
  if (Deliverable(*request)) Call(done, MakeAsset(answer->asset));
  UnloadAssetBundle(name);
}

void BundleManager::UnloadAssetBundle(const std::string& bundleName) {
  // Instance() and not Ensure(): a release must not create a store that would have nothing to
  // release.
  if (AssetBundleManager* store = AssetBundleManager::Instance())
    store->UnloadAssetBundle(bundleName, false);
}

void BundleManager::LoadAssetBundleManifest(OnAssetBundleManifest onAssetBundleManifest) {
  if (!onAssetBundleManifest) return;
  StartRoutine(ManifestRoutine(std::move(onAssetBundleManifest)));
}

engine::Routine BundleManager::ManifestRoutine(OnAssetBundleManifest done) {
  // The manifest is an asset inside the package named after the platform folder, so the steps
  // match AssetRoutine: file, record, entry, decode, release. There is no owner to check, and each
  // way out answers the callback once.
  const std::string name = AssetBundleUtility::GetPlatformFolder();
  Store().DownloadManifest();
  engine::WaitUntil fetched{[name] {
    AssetBundleManager* store = AssetBundleManager::Instance();
    return !store || AssetBundleUtility::IsFileExists(name) || store->IsNotFoundFile(name);
  }};
  co_await fetched;
  AssetBundleManager* store = AssetBundleManager::Instance();
  if (!store || store->IsNotFoundFile(name)) {
    Call(done, false);
    co_return;
  }
  // A registered package was taken when the file was; one downloaded just now
  // was loaded by the poll with its one reference.
  engine::WaitUntil settled{[name] { return Settled(name); }};
  co_await settled;
  store = AssetBundleManager::Instance();
  DownloadedAssetBundlePtr record = store ? store->GetDownloadedAssetBundle(name) : nullptr;
  const engine::AssetEntry* entry =
      record && record->assetBundle
          ? record->assetBundle->Find("AssetBundleManifest", engine::AssetKind::Data)
          : nullptr;
  if (!entry) {
    Call(done, false);
    if (record) UnloadAssetBundle(name);
    co_return;
  }
  auto bytes = std::make_shared<std::vector<std::uint8_t>>();
  auto finished = std::make_shared<bool>(false);
  engine::AssetPackageDecoder::DecodeAsync(record->assetBundle, entry->name, entry->kind,
                                           [bytes, finished](engine::DecodedAsset a) {
                                             // A failed decode leaves `bytes` empty but still sets
                                             // the flag, so the wait ends and the parser gets an
                                             // empty text.
                                             if (a.ok()) *bytes = std::move(a.bytes);
                                             *finished = true;
                                           });
  engine::WaitUntil decoded{[finished] { return *finished; }};
  co_await decoded;
  auto manifest = AssetBundleManager::ParseManifest(
      std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
  Call(done, manifest.has_value());
  if ((store = AssetBundleManager::Instance())) {
    // A manifest that does not parse leaves the one stored before in place.
    if (manifest) store->assetBundleManifest = std::move(manifest);
  }
  UnloadAssetBundle(name);
}

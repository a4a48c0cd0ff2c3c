#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Singleton.h"
#include "services/assets/BundleAsset.h"
#include "services/assets/DownloadedAssetBundle.h"

namespace engine {
class Node;
}

// What LoadAsset<T> loads for each T, and how it is taken out of a
// BundleAsset.
template <class T>
struct BundleAssetKind;
template <>
struct BundleAssetKind<engine::Sprite> {
  static std::vector<engine::AssetKind> Kinds() { return {engine::AssetKind::Sprite}; }
  static std::shared_ptr<engine::Sprite> Take(const BundleAsset& a) { return a.sprite; }
};
template <>
struct BundleAssetKind<engine::Texture> {
  static std::vector<engine::AssetKind> Kinds() { return {engine::AssetKind::Texture}; }
  static std::shared_ptr<engine::Texture> Take(const BundleAsset& a) { return a.texture; }
};
template <>
struct BundleAssetKind<engine::AudioClip> {
  static std::vector<engine::AssetKind> Kinds() { return {engine::AssetKind::Audio}; }
  static std::shared_ptr<engine::AudioClip> Take(const BundleAsset& a) { return a.clip; }
};
// Raw bytes: a data asset, else a text asset of that name.
template <>
struct BundleAssetKind<std::vector<std::uint8_t>> {
  static std::vector<engine::AssetKind> Kinds() {
    return {engine::AssetKind::Data, engine::AssetKind::Text};
  }
  static std::shared_ptr<std::vector<std::uint8_t>> Take(const BundleAsset& a) { return a.bytes; }
};

// The bundle loader that screens call: a loaded package, or one asset of a
// package, through a callback, possibly many frames later; none when package
// downloads are switched off (GameData::enableDownloadBundle), the name is not
// a plain file name, or the package or asset cannot be had.
//
// Every call may name an owner: when the owner is gone (or being destroyed) by
// the time the answer comes, the callback is dropped (and a package reference taken for it is
// released). Pictures are decoded on the package worker; textures are made on
// the main thread with the entry's rect, pivot and border.
class BundleManager : public engine::Singleton<BundleManager> {
 public:
  // The component on whose behalf a call is made; null: none.
  using Owner = engine::Component*;
  using OnDownloadedAssetBundle = std::function<void(DownloadedAssetBundlePtr)>;
  // OnAsset<> hands the general asset, OnAsset<T> a T.
  template <class T = BundleAsset>
  using OnAsset = std::function<void(std::shared_ptr<T>)>;
  using OnAssetBundleManifest = std::function<void(bool isManifest)>;

  // The caller holds one reference to the package it gets and releases it
  // with UnloadAssetBundle.
  void LoadAssetBundle(const std::string& bundleName,
                       OnDownloadedAssetBundle onDownloadedAssetBundle, Owner owner = nullptr);
  // The package's reference is taken and released inside.
  void LoadAsset(const std::string& bundleName, const std::string& assetName,
                 engine::AssetKind type, OnAsset<> onAsset, Owner owner = nullptr);
  template <class T>
  void LoadAsset(const std::string& bundleName, const std::string& assetName, OnAsset<T> onAsset,
                 Owner owner = nullptr) {
    if (!onAsset) return;
    LoadAssetOf(
        bundleName, assetName, BundleAssetKind<T>::Kinds(),
        [onAsset = std::move(onAsset)](BundleAssetPtr a) {
          onAsset(a ? BundleAssetKind<T>::Take(*a) : nullptr);
        },
        owner);
  }
  void UnloadAssetBundle(const std::string& bundleName);
  void LoadAssetBundleManifest(OnAssetBundleManifest onAssetBundleManifest);
  // The app carries no shaders of its own, so there is nothing to replace.
  void ShaderFind(engine::Node* object) { (void)object; }

 protected:
  void Awake() override;

 private:
  struct Request;
  // An owner given at the call must still exist for its answer to go out.
  static bool Deliverable(const Request& request);
  static bool Allowed(const std::string& bundleName);

  void LoadAssetOf(const std::string& bundleName, const std::string& assetName,
                   std::vector<engine::AssetKind> kinds, OnAsset<> onAsset, Owner owner);
  engine::Routine TakeRoutine(std::string name, std::shared_ptr<DownloadedAssetBundlePtr> out);
  engine::Routine LoadRoutine(std::string name, OnDownloadedAssetBundle done,
                              std::shared_ptr<Request> request);
  engine::Routine AssetRoutine(std::string name, std::string assetName,
                               std::vector<engine::AssetKind> kinds, OnAsset<> done,
                               std::shared_ptr<Request> request);
  engine::Routine DownloadFirst(std::string name, engine::Routine then,
                                std::function<void()> notFound);
  engine::Routine ManifestRoutine(OnAssetBundleManifest done);
};

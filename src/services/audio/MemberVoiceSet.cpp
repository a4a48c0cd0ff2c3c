/*
 * Loading a voice line takes two asynchronous steps: the bundle loader delivers a package, then
 * the worker pool decodes the wanted lines and hands them back on the main thread. A set stores
 * them in its table and notes the package name, so that Unload can give the package back; the
 * static one-off load passes that duty to its callback instead. The set's own answers capture
 * `this`, so they test a weak copy of the token before touching a member. Playback goes through
 * AudioManager, and the set remembers the last clip it started so that it can stop it.
 */
#include "services/audio/MemberVoiceSet.h"

#include <cstdio>
#include <utility>

#include "engine/assets/AssetPackage.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/WorkerPool.h"
#include "foundation/Debug.h"
#include "foundation/TextFormat.h"
#include "services/BuiltinResources.h"
#include "services/assets/BundleManager.h"
#include "services/audio/AudioManager.h"

namespace {

using Clip = MemberVoiceSet::Clip;

// Both ends of a range are included, so {4, 4} is the single id 4, and {4, 4}, {27, 48}, {73, 88}
// give 1 + 22 + 16 = 39 ids.
std::vector<int> Ids(std::initializer_list<std::pair<int, int>> ranges) {
  std::vector<int> ids;
  for (auto [from, to] : ranges)
    for (int id = from; id <= to; ++id)
      ids.push_back(id);
  return ids;
}

// The mixer's format, so that clips play without a conversion.
engine::AudioFormat ClipFormat() {
  AudioManager* audio = AudioManager::Instance();
  return audio ? audio->mixer().format() : engine::AudioFormat{};
}

// Reads and decodes the named audio asset; none when it is missing or cannot
// be decoded. Safe on a worker: package reads are serialised inside.
Clip DecodeLine(const engine::AssetPackage& package, const std::string& name,
                engine::AudioFormat format) {
  const engine::AssetEntry* entry = package.Find(name, engine::AssetKind::Audio);
  if (!entry) return nullptr;
  std::vector<std::uint8_t> bytes;
  if (!package.ReadAsset(*entry, bytes)) return nullptr;
  return engine::AudioClip::LoadMemory(bytes, entry->name, format);
}

using Lines = std::vector<std::pair<int, Clip>>;

// Decodes the lines on the shared worker pool and hands them to `done` on
// the main thread, all at once.
void DecodeLines(std::shared_ptr<engine::AssetPackage> package, int memberId, std::vector<int> ids,
                 std::function<void(Lines)> done) {
  // The format is read here, before the job starts, because the sound service may be used on the
  // main thread only; the worker gets a copy.
  const engine::AudioFormat format = ClipFormat();
  engine::WorkerPool::Shared().Run<Lines>(
      [package = std::move(package), memberId, ids = std::move(ids), format] {
        Lines lines;
        // A line that is missing or fails to decode still gets an entry, with a null clip. That is
        // why a table entry does not prove there is something to play.
        for (int id : ids)
          lines.emplace_back(id,
                             DecodeLine(*package, MemberVoiceSet::VoiceName(memberId, id), format));
        return lines;
      },
      std::move(done));
}

void Release(const std::string& bundleName) {
  if (BundleManager* loader = BundleManager::Instance()) loader->UnloadAssetBundle(bundleName);
}

}  // namespace

const std::array<const char*, 3> MemberVoiceSet::voiceFileTypes = {"o", "i", "ex"};
const std::vector<int> MemberVoiceSet::outGameVoiceIds = Ids({{4, 4}, {27, 48}, {73, 88}});
const std::vector<int> MemberVoiceSet::inGameVoiceIds = Ids({{6, 6}});
const std::vector<int> MemberVoiceSet::inGameExtraVoiceIds =
    Ids({{5, 5}, {7, 26}, {49, 72}, {91, 91}});

MemberVoiceSet::MemberVoiceSet(int memberId) : memberId_(memberId) {}

MemberVoiceSet::~MemberVoiceSet() {
  if (token_) Unload();
}

std::string MemberVoiceSet::MemberText(int memberId) {
  return mallowfen::Format("{0:D3}", memberId);
}

std::string MemberVoiceSet::BundleName(int memberId, VoiceType type) {
  const int t = static_cast<int>(type);
  // A type outside the table gets an empty suffix instead of an index past the end.
  const char* suffix =
      t >= 0 && t < static_cast<int>(voiceFileTypes.size()) ? voiceFileTypes[t] : "";
  return mallowfen::Format(bundleNameFormat, MemberText(memberId), suffix);
}

// Member 4 with voice 27 gives "vlt_004_27": the member id is padded, the voice id is not.
std::string MemberVoiceSet::VoiceName(int memberId, int voiceId) {
  return mallowfen::Format(voiceFileFormat, MemberText(memberId), voiceId);
}

void MemberVoiceSet::LoadClip_Out() {
  LoadClip(outGame, outGameVoiceIds);
}

void MemberVoiceSet::LoadClip_In() {
  LoadClip(inGame, inGameVoiceIds);
}

void MemberVoiceSet::LoadClip_InEx() {
  LoadClip(inGameExtra, inGameExtraVoiceIds);
}

void MemberVoiceSet::LoadClip(VoiceType type, const std::vector<int>& ids) {
  if (!token_) return;  // released: the set is not used afterwards
  ++loadingCount_;
  const std::string name = BundleName(memberId_, type);
  std::weak_ptr<int> alive = token_;
  LoadMemberVoiceBundle(memberId_, type, [this, alive, name, ids](DownloadedAssetBundlePtr bundle) {
    std::shared_ptr<engine::AssetPackage> package = bundle ? bundle->assetBundle : nullptr;
    // This test comes before any use of `this`, which may already be destroyed; `name` is the
    // lambda's own copy and stays usable.
    if (alive.expired()) {
      // Arrived after the set was released: nobody will give it back later.
      if (bundle) Release(name);
      return;
    }
    // The name is not recorded on this path, so a reference released here is not released again by
    // Unload.
    if (!package) {
      if (bundle) Release(name);
      --loadingCount_;
      return;
    }
    // Recorded before decoding starts, so an Unload in the meantime still releases the package.
    // Loading the same type twice records the name twice, one release for each load.
    loadBundles_.push_back(name);
    std::vector<int> wanted;
    // Ids already in the table are not decoded again, even those whose clip is null.
    for (int id : ids)
      if (!clips_.count(id)) wanted.push_back(id);
    // The decode job holds its own share of the package object, so the object outlives an Unload
    // that happens while the worker reads.
    DecodeLines(package, memberId_, wanted, [this, alive](Lines lines) {
      if (alive.expired()) return;
      // Ids an earlier package filled meanwhile keep their line.
      for (auto& [id, clip] : lines)
        clips_.emplace(id, std::move(clip));
      // Lowered only after the lines are in, so whoever sees the count fall finds them in the
      // table.
      --loadingCount_;
    });
  });
}

Clip MemberVoiceSet::Play(int voiceId) {
  Stop();
  auto it = clips_.find(voiceId);
  if (it == clips_.end()) return nullptr;
  lastClip_ = it->second;
  // An id can be present with a null clip; nothing is played then and the caller gets null, as for
  // an unknown id.
  if (lastClip_)
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayVoice(lastClip_, false, 1, 0);
  return lastClip_;
}

void MemberVoiceSet::Stop() {
  if (!lastClip_) return;
  if (AudioManager* audio = AudioManager::Instance()) audio->StopSE(lastClip_);
  lastClip_.reset();
}

bool MemberVoiceSet::IsPlaying() const {
  if (!lastClip_) return false;
  AudioManager* audio = AudioManager::Instance();
  return audio && audio->IsPlaying(lastClip_);
}

bool MemberVoiceSet::IsClip(int voiceId) const {
  return clips_.count(voiceId) != 0;
}

Clip MemberVoiceSet::GetClip(int voiceId) const {
  auto it = clips_.find(voiceId);
  return it == clips_.end() ? nullptr : it->second;
}

void MemberVoiceSet::Unload() {
  // Dropping the token first turns pending answers away, and also makes later LoadClip calls on
  // this set do nothing.
  token_.reset();
  clips_.clear();
  lastClip_.reset();
  // The names are moved out so that the member list is already empty while the packages are
  // released; a second Unload finds nothing to release.
  std::vector<std::string> names = std::move(loadBundles_);
  loadBundles_.clear();
  for (const std::string& name : names)
    Release(name);
  // Loads still under way are answered into nothing.
  loadingCount_ = 0;
}

void MemberVoiceSet::LoadMemberVoiceBundle(int memberId, VoiceType type,
                                           OnBundleLoaded onBundleLoaded) {
  // Without a callback nobody would take over the package reference, so no load is started.
  if (!onBundleLoaded) return;
  BundleManager::Ensure().LoadAssetBundle(BundleName(memberId, type), std::move(onBundleLoaded));
}

void MemberVoiceSet::LoadMemberVoiceClip(int memberId, int voiceId, VoiceType type,
                                         OnClipLoaded onClipLoaded, engine::Component* owner) {
  if (!onClipLoaded) return;
  const std::string name = BundleName(memberId, type);
  engine::Ref<engine::Component> ref(owner);
  // Kept apart from the reference, because an empty reference alone cannot tell "never had an
  // owner" from "the owner is gone".
  const bool hasOwner = owner != nullptr;
  auto deliverable = [ref, hasOwner] {
    return !hasOwner || (ref && !ref->destroying() && !ref->node().destroying());
  };
  LoadMemberVoiceBundle(memberId, type, [=](DownloadedAssetBundlePtr bundle) {
    std::shared_ptr<engine::AssetPackage> package = bundle ? bundle->assetBundle : nullptr;
    if (!package || !deliverable()) {
      if (bundle) Release(name);
      return;
    }
    DecodeLines(package, memberId, {voiceId}, [=](Lines lines) {
      // Tested a second time because the owner can go away while the line is being decoded.
      if (!deliverable()) {
        Release(name);
        return;
      }
      // A receiver's fault must not end the frame; it holds the reference.
      try {
        // A line that could not be decoded is delivered as a null clip, still with the name, since
        // the receiver has the package to release either way.
        onClipLoaded(lines.empty() ? nullptr : lines.front().second, name);
      } catch (...) {
        Debug::LogCurrentException("services: the receiver of the voice " + name + " failed");
      }
    });
  });
}

void MemberVoiceSet::Unload(const std::string& bundleName) {
  if (bundleName.empty()) return;
  Release(bundleName);
}

Clip MemberVoiceSet::LoadVoiceFromAssetBundle(const std::shared_ptr<engine::AssetPackage>& package,
                                              int memberId, int no) {
  if (!package) return nullptr;
  return DecodeLine(*package, VoiceName(memberId, no), ClipFormat());
}

Clip MemberVoiceSet::LoadVoiceFromResources(int memberId, int no) {
  std::shared_ptr<engine::AssetPackage> builtin = BuiltinResources::Package();
  if (!builtin) return nullptr;
  return DecodeLine(
      *builtin,
      mallowfen::Format(voiceFolderFormat, MemberText(memberId)) + VoiceName(memberId, no),
      ClipFormat());
}

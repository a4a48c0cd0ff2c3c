/*
 * Serves assets from either a zip archive or a folder of loose files behind one interface. Both
 * open paths fill a manifest, which answers lookups by asset name, and a member table, which gates
 * reads by file name. Reads, picture decoding and sprite cutting build on each other in that
 * order, down to the one place that tells archive from folder. After opening, the tables no longer
 * change, so the mutex has to cover just the shared archive handle.
 */
#include "engine/assets/AssetPackage.h"

#include <SDL.h>
#include <SDL_image.h>
#include <zip.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace engine {
namespace {

// Returns false whatever happens, so a caller can report and fail in one statement. With a null
// `error` the text is dropped.
bool SetError(std::string* error, std::string why) {
  if (error) *error = std::move(why);
  return false;
}

// A member name is acceptable when it is a relative path of plain components:
// no leading '/', no backslash, no drive letter, no empty, "." or ".."
// component (a single trailing '/' marks a folder entry and is allowed).
bool SafeMemberName(std::string_view name) {
  if (name.empty() || name.front() == '/') return false;
  if (name.find('\\') != std::string_view::npos) return false;
  // A NUL inside the name would end it early in a C call, so the name checked and the name used
  // could differ.
  if (name.find('\0') != std::string_view::npos) return false;
  if (name.size() >= 2 && name[1] == ':') return false;
  // One slash is removed and no more: "a/" is checked as "a", while "a//" becomes "a/" and fails
  // on its empty last component.
  if (name.back() == '/') name.remove_suffix(1);
  std::size_t start = 0;
  for (;;) {
    std::size_t slash = name.find('/', start);
    // For "a/../b" the first pass takes "a", the next starts at 2 and takes "..", which is
    // refused. Without a further slash, npos as the count takes the rest of the name.
    std::string_view part =
        name.substr(start, slash == std::string_view::npos ? slash : slash - start);
    if (part.empty() || part == "." || part == "..") return false;
    if (slash == std::string_view::npos) return true;
    start = slash + 1;
  }
}

std::string ZipErrorText(int code) {
  zip_error_t err;
  zip_error_init_with_code(&err, code);
  // Copied into a string because the text belongs to `err`, which is finished on the next line.
  std::string text = zip_error_strerror(&err);
  zip_error_fini(&err);
  return text;
}

// Reads member `index` of `archive` (of the checked `size`) into `out`.
bool ReadMember(zip* archive, zip_uint64_t index, zip_uint64_t size, std::vector<std::uint8_t>& out,
                std::string* error) {
  zip_file_t* f = zip_fopen_index(archive, index, 0);
  if (!f) return SetError(error, std::string("cannot open member: ") + zip_strerror(archive));
  // The size is the one Open held against the limits, so this allocation is bounded by them. `out`
  // stays untouched until the whole member has been read.
  std::vector<std::uint8_t> data(static_cast<std::size_t>(size));
  zip_uint64_t done = 0;
  while (done < size) {
    // zip_fread may deliver fewer bytes than asked for, hence the loop. Zero before `size` is
    // reached means the data ran out.
    zip_int64_t n = zip_fread(f, data.data() + done, size - done);
    if (n <= 0) {
      // The reason is taken before zip_fclose because the text belongs to the open file handle.
      std::string why = n < 0 ? zip_file_strerror(f) : "member shorter than its stated size";
      zip_fclose(f);
      return SetError(error, "cannot read member: " + why);
    }
    done += static_cast<zip_uint64_t>(n);
  }
  // Reading past the end makes libzip check the CRC and tells a member that
  // inflates to more than its stated size.
  std::uint8_t extra = 0;
  zip_int64_t n = zip_fread(f, &extra, 1);
  if (n != 0) {
    std::string why = n < 0 ? zip_file_strerror(f) : "member longer than its stated size";
    zip_fclose(f);
    return SetError(error, "cannot read member: " + why);
  }
  zip_fclose(f);
  out = std::move(data);
  return true;
}

// The width and height a PNG or JPEG header states; false for any other
// format or a header too short to tell.
bool PictureSize(const std::vector<std::uint8_t>& b, std::uint64_t& w, std::uint64_t& h) {
  static const std::uint8_t png[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // Reads `n` bytes at `at`, most significant first: 00 00 04 00 gives 1024. It does no bounds
  // check, so each caller makes sure the bytes exist.
  auto be = [&](std::size_t at, int n) {
    std::uint64_t v = 0;
    for (int i = 0; i < n; ++i)
      v = (v << 8) | b[at + i];
    return v;
  };
  // After the 8-byte signature come the first chunk's length and type, 4 bytes each, so the width
  // stands at 16 and the height at 20. The last byte needed is number 23, hence the minimum of 24.
  if (b.size() >= 24 && std::equal(png, png + 8, b.begin())) {
    w = be(16, 4);
    h = be(20, 4);
    return true;
  }
  if (b.size() < 4 || b[0] != 0xFF || b[1] != 0xD8) return false;
  // JPEG: walk the marker segments to the first start-of-frame.
  std::size_t at = 2;
  while (at + 4 <= b.size()) {
    if (b[at] != 0xFF) return false;
    std::uint8_t marker = b[at + 1];
    // A marker may be preceded by extra 0xFF bytes, so move on by one and look again.
    if (marker == 0xFF) {
      ++at;
      continue;
    }
    // The length counts its own two bytes but not the two marker bytes. A segment at 2 with length
    // 16 therefore ends at 2 + 2 + 16 = 20, where the next marker is expected.
    std::size_t len = static_cast<std::size_t>(be(at + 2, 2));
    // C4, C8 and CC lie inside the start-of-frame range but do not begin a frame, so their bytes
    // must not be taken for a size.
    bool sof =
        marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (sof) {
      if (at + 9 > b.size()) return false;
      // Marker (2), length (2) and sample precision (1) come first, then height before width, the
      // reverse of PNG.
      h = be(at + 5, 2);
      w = be(at + 7, 2);
      return true;
    }
    // A length below 2 could not even cover itself, so the header is malformed.
    if (len < 2) return false;
    at += 2 + len;
  }
  return false;
}

// The deleter handed to each SurfacePtr made here.
void FreeSurface(SDL_Surface* s) {
  if (s) SDL_FreeSurface(s);
}

}  // namespace

// Checks run from cheap to costly: archive structure, member count, names and sizes, and then the
// manifest is decompressed. Each failure returns null after filling `error`.
std::shared_ptr<AssetPackage> AssetPackage::Open(const std::string& path, std::string* error,
                                                 const AssetPackageLimits& limits) {
  int code = 0;
  zip* archive = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
  if (!archive) {
    SetError(error, path + ": not a readable package archive (" + ZipErrorText(code) + ")");
    return nullptr;
  }
  std::shared_ptr<AssetPackage> pkg(new AssetPackage());
  pkg->path_ = path;
  pkg->limits_ = limits;
  // From here the package owns the handle, so every early return below closes it through the
  // destructor.
  pkg->archive_ = archive;

  zip_int64_t count = zip_get_num_entries(archive, 0);
  if (count < 0 || static_cast<std::uint64_t>(count) > limits.maxEntries) {
    SetError(error, path + ": too many members");
    return nullptr;
  }
  auto& members = pkg->members_;
  std::uint64_t total = 0;
  for (zip_uint64_t i = 0; i < static_cast<zip_uint64_t>(count); ++i) {
    zip_stat_t st;
    zip_stat_init(&st);
    // libzip flags which fields it filled in, so name and size are used only when their bits are
    // set.
    if (zip_stat_index(archive, i, 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME) ||
        !(st.valid & ZIP_STAT_SIZE)) {
      SetError(error, path + ": unreadable member table");
      return nullptr;
    }
    std::string name = st.name;
    if (!SafeMemberName(name)) {
      SetError(error, path + ": unsafe member name \"" + name + "\"");
      return nullptr;
    }
    // Tested before the sum below: with the default limits, at most 64 MiB is added to a total of
    // at most 1 GiB, so `total` cannot wrap.
    if (st.size > limits.maxEntrySize) {
      SetError(error,
               path + ": member " + name + " is too large (" + std::to_string(st.size) + " bytes)");
      return nullptr;
    }
    total += st.size;
    if (total > limits.maxTotalSize) {
      SetError(error, path + ": members too large together");
      return nullptr;
    }
    // The map compares names byte by byte, so names that differ in case count as different
    // members.
    if (!members.emplace(name, Member{i, st.size}).second) {
      SetError(error, path + ": member " + name + " stands twice");
      return nullptr;
    }
  }

  auto manifestAt = members.find(AssetManifest::kFileName);
  if (manifestAt == members.end()) {
    SetError(error, path + ": no " + std::string(AssetManifest::kFileName));
    return nullptr;
  }
  zip_uint64_t manifestSize = manifestAt->second.size;
  if (manifestSize > limits.maxManifestSize) {
    SetError(error, path + ": manifest too large");
    return nullptr;
  }
  std::vector<std::uint8_t> text;
  std::string why;
  if (!ReadMember(archive, manifestAt->second.index, manifestSize, text, &why)) {
    SetError(error, path + ": " + why);
    return nullptr;
  }
  if (!ParseAssetManifest(std::string_view(reinterpret_cast<const char*>(text.data()), text.size()),
                          pkg->manifest_, &why)) {
    SetError(error, path + ": " + why);
    return nullptr;
  }
  // Done once here, so that reading an asset later finds its file in the member table.
  for (const AssetEntry& e : pkg->manifest_.assets) {
    if (!members.count(e.file)) {
      SetError(error, path + ": asset " + e.name + " names the missing file " + e.file);
      return nullptr;
    }
  }
  return pkg;
}

// Builds the same tables as Open without an archive. The member table is filled from the manifest,
// so a file in the folder that no asset names cannot be read through the package.
std::shared_ptr<AssetPackage> AssetPackage::OpenFolder(const std::string& dir,
                                                       const std::string& manifestFile,
                                                       std::string* error,
                                                       const AssetPackageLimits& limits) {
  namespace fs = std::filesystem;
  std::shared_ptr<AssetPackage> pkg(new AssetPackage());
  pkg->path_ = dir;
  pkg->folder_ = dir;
  pkg->limits_ = limits;
  std::error_code ec;
  if (!SafeMemberName(manifestFile) || !fs::is_regular_file(fs::path(dir) / manifestFile, ec)) {
    SetError(error, dir + ": no " + manifestFile);
    return nullptr;
  }
  // If the size cannot be read, file_size returns the largest value of its type, which is over any
  // smaller limit and ends here too.
  if (fs::file_size(fs::path(dir) / manifestFile, ec) > limits.maxManifestSize) {
    SetError(error, dir + ": manifest too large");
    return nullptr;
  }
  std::ifstream in(fs::path(dir) / manifestFile, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string why;
  if (!ParseAssetManifest(text, pkg->manifest_, &why)) {
    SetError(error, dir + ": " + why);
    return nullptr;
  }
  for (const AssetEntry& e : pkg->manifest_.assets) {
    // Must come before the path is joined: joining an absolute path would replace `dir`
    // altogether, and ".." would climb out of it.
    if (!SafeMemberName(e.file)) {
      SetError(error, dir + ": unsafe member name \"" + e.file + "\"");
      return nullptr;
    }
    if (!fs::is_regular_file(fs::path(dir) / e.file, ec)) {
      SetError(error, dir + ": asset " + e.name + " names the missing file " + e.file);
      return nullptr;
    }
    // Index and size stay zero because folder reads go by path and take the size from the file. A
    // file named by several assets is entered once, and the repeats are ignored.
    pkg->members_.emplace(e.file, Member{});
  }
  return pkg;
}

AssetPackage::~AssetPackage() {
  // zip_discard closes the archive without writing anything back. A folder package has no handle
  // to close.
  if (archive_) zip_discard(archive_);
}

// The pointer leads into the manifest, so it is valid only while the package lives. The same holds
// for the other lookups.
const AssetEntry* AssetPackage::Find(std::string_view name) const {
  for (const AssetEntry& e : manifest_.assets) {
    if (AssetNameEquals(e.name, name)) return &e;
  }
  return nullptr;
}

// Names are unique only within a kind, so a sprite and a texture may share one. This form tells
// them apart.
const AssetEntry* AssetPackage::Find(std::string_view name, AssetKind kind) const {
  for (const AssetEntry& e : manifest_.assets) {
    if (e.kind == kind && AssetNameEquals(e.name, name)) return &e;
  }
  return nullptr;
}

std::vector<const AssetEntry*> AssetPackage::All(AssetKind kind) const {
  std::vector<const AssetEntry*> out;
  for (const AssetEntry& e : manifest_.assets) {
    if (e.kind == kind) out.push_back(&e);
  }
  return out;
}

// `out` is replaced only on success; on failure it keeps what it held. A name outside the member
// table is refused before any file is touched.
bool AssetPackage::ReadFile(std::string_view file, std::vector<std::uint8_t>& out,
                            std::string* error) const {
  auto at = members_.find(file);
  if (at == members_.end()) return SetError(error, path_ + ": no member " + std::string(file));
  if (!folder_.empty()) {
    std::ifstream in(folder_ + "/" + at->first, std::ios::binary | std::ios::ate);
    if (!in) return SetError(error, path_ + ": cannot read " + at->first);
    // The stream was opened at its end, so the position is the file size. It is checked before the
    // buffer is allocated.
    auto size = static_cast<std::uint64_t>(in.tellg());
    if (size > limits_.maxEntrySize) {
      return SetError(error, path_ + ": member " + at->first + " is too large");
    }
    std::vector<std::uint8_t> data(static_cast<std::size_t>(size));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(size))) {
      return SetError(error, path_ + ": cannot read " + at->first);
    }
    out = std::move(data);
    return true;
  }
  // A libzip handle must not be used by two threads at once, so the lock is held for the whole
  // member. The folder branch needs none, as each call opens its own stream.
  std::lock_guard lock(mutex_);
  std::string why;
  if (!ReadMember(archive_, at->second.index, at->second.size, out, &why))
    return SetError(error, path_ + ": " + why);
  return true;
}

bool AssetPackage::ReadAsset(const AssetEntry& entry, std::vector<std::uint8_t>& out,
                             std::string* error) const {
  return ReadFile(entry.file, out, error);
}

SurfacePtr DecodePictureBytes(const std::vector<std::uint8_t>& bytes, std::uint64_t maxPixels,
                              std::string* error) {
  // The header's size is judged before SDL_image sees the data, so a small file that claims a huge
  // picture is refused without allocating its pixels.
  std::uint64_t w = 0, h = 0;
  if (!PictureSize(bytes, w, h)) {
    if (error) *error = "not a PNG or JPEG picture";
    return nullptr;
  }
  // Each side is at most 32 bits wide, so the 64-bit product cannot overflow. With the default
  // limit of 16777216 pixels, 8192 x 4096 = 33554432 is refused.
  if (w == 0 || h == 0 || w * h > maxPixels) {
    if (error) *error = "picture too large (" + std::to_string(w) + "x" + std::to_string(h) + ")";
    return nullptr;
  }
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  // The 1 makes SDL_image close `rw`, also when decoding fails, so there is nothing to free here.
  SDL_Surface* s = rw ? IMG_Load_RW(rw, 1) : nullptr;
  if (!s) {
    if (error) *error = std::string("cannot decode picture (") + IMG_GetError() + ")";
    return nullptr;
  }
  return SurfacePtr(s, FreeSurface);
}

SurfacePtr AssetPackage::DecodePicture(const AssetEntry& entry, std::string* error) const {
  if (entry.kind != AssetKind::Sprite && entry.kind != AssetKind::Texture) {
    SetError(error, entry.name + " is not a picture");
    return nullptr;
  }
  std::vector<std::uint8_t> bytes;
  if (!ReadAsset(entry, bytes, error)) return nullptr;
  // A separate string lets the asset name be put in front of a decoding error. Read errors already
  // carry the package path from ReadFile.
  std::string why;
  SurfacePtr s = DecodePictureBytes(bytes, limits_.maxPicturePixels, &why);
  if (!s) SetError(error, entry.name + ": " + why);
  return s;
}

SurfacePtr AssetPackage::DecodeSprite(const AssetEntry& entry, std::string* error) const {
  SurfacePtr whole = DecodePicture(entry, error);
  if (!whole) return nullptr;
  // A texture has no rect of its own, so its whole picture is copied.
  AssetRect r = entry.kind == AssetKind::Sprite ? entry.rect : AssetRect{0, 0, whole->w, whole->h};
  if (r.x + r.w > whole->w || r.y + r.h > whole->h) {
    SetError(error, entry.name + ": sprite rect lies outside its picture");
    return nullptr;
  }
  SDL_Surface* part = SDL_CreateRGBSurfaceWithFormat(0, r.w, r.h, 32, SDL_PIXELFORMAT_RGBA32);
  if (!part) {
    SetError(error, entry.name + ": out of memory");
    return nullptr;
  }
  // With blending off, the blit copies alpha as it is. Otherwise the source could be blended onto
  // the new, fully transparent surface and its colours would change.
  SDL_SetSurfaceBlendMode(whole.get(), SDL_BLENDMODE_NONE);
  SDL_Rect src{r.x, r.y, r.w, r.h};
  SDL_BlitSurface(whole.get(), &src, part, nullptr);
  return SurfacePtr(part, FreeSurface);
}

}  // namespace engine

// assetgen: makes the development assets (built-in resources, asset packages
// and their version list) from the content file and the lists in
// assets/lists. Deterministic: the same inputs give byte-identical outputs.
//
//   assetgen --content content.json --lists DIR --font FONT --out DIR --cache DIR
//            [--platform android] [--jobs N]

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>

#include "Archive.h"
#include "Content.h"
#include "Picture.h"
#include "Sound.h"
#include "engine/assets/AssetPackageManifest.h"

namespace assetgen {
namespace {

namespace fs = std::filesystem;

// The five paths without a default must be given on the command line. A jobs value of 0 or less
// means one thread per hardware thread.
struct Options {
  std::string content, lists, font, out, cache, platform = "android";
  int jobs = 0;
};

Json LoadJson(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read " + path);
  return Json::parse(in);
}

// Changes ASCII letters only, so the bytes of UTF-8 text pass through untouched and the result
// does not depend on the locale.
std::string Lower(std::string s) {
  for (char& c : s) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return s;
}

Bytes ToBytes(const std::string& s) {
  return Bytes(s.begin(), s.end());
}

// One asset to make: its name (a path for built-in resources), kind, the
// filled-in spec and, for voices, the member.
struct Job {
  std::string name;
  std::string kind;
  Json spec;
  Item item;
  // Results.
  std::vector<std::pair<std::string, Bytes>> files;  // file name -> bytes
  // The manifest lines for the files above. A sheet has many entries that all point at one file;
  // the other kinds have one entry and one file.
  std::vector<engine::AssetEntry> entries;
};

struct Package {
  std::string name;
  bool download = true;
  std::vector<std::size_t> jobs;  // indexes into the job list
};

// ---- words the members speak ----

class Words {
 public:
  // Keeps a reference to lines, which must outlive this object, but copies the readings so they
  // can be sorted.
  explicit Words(const Json& lines) : lines_(lines) {
    for (auto it = lines["readings"].begin(); it != lines["readings"].end(); ++it) {
      readings_.emplace_back(it.key(), it.value().get<std::string>());
    }
    // Longest first, so compounds win over their parts.
    std::stable_sort(readings_.begin(), readings_.end(),
                     [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });
  }

  // The line a member says for a voice id, or "" when no file gives words.
  std::string For(int voiceId, const Item& member) const {
    const Json& guide = lines_["guide"];
    std::string key = std::to_string(voiceId);
    if (!guide.contains(key)) return "";
    // Patterns count from 1 and the text array from 0. A member without a pattern uses the first
    // text, and a value out of range goes to the nearest end: 9 reads entry 4.
    int pattern = std::clamp(member.value("voicePattern", 1), 1, 5);
    std::string text = guide[key]["text"][pattern - 1].get<std::string>();
    std::string placeholder = "\xE2\x97\x8B\xE2\x97\x8B\xE2\x97\x8B\xE2\x97\x8B";  // ○○○○
    // Replaces the first placeholder only. This happens before Speakable, so kanji in the member's
    // name are turned into kana as well.
    if (auto at = text.find(placeholder); at != std::string::npos) {
      text.replace(at, placeholder.size(), member.value("name", ""));
    }
    return Speakable(text);
  }

 private:
  // Kanji replaced by their kana readings; any kanji left (and the newline
  // marks) dropped, since the synthesiser would spell them out.
  std::string Speakable(std::string text) const {
    for (const auto& [kanji, kana] : readings_) {
      for (std::size_t at = text.find(kanji); at != std::string::npos; at = text.find(kanji, at)) {
        text.replace(at, kanji.size(), kana);
        // Moves on past the kana just put in. Without this, a reading that contains its own key
        // would be replaced for ever.
        at += kana.size();
      }
    }
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
      unsigned char c = static_cast<unsigned char>(text[i]);
      // The lead byte tells how many bytes the UTF-8 character takes, so the loop steps over whole
      // characters and never copies half of one.
      std::size_t len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
      std::uint32_t cp = c;
      if (len == 3 && i + 2 < text.size()) {
        // Joins the payload bits of the three bytes: E4 B8 80 gives 0x4E00, the first code point
        // of the main kanji range.
        cp = ((c & 0x0F) << 12) | ((text[i + 1] & 0x3F) << 6) | (text[i + 2] & 0x3F);
      }
      bool kanji = len == 3 && ((cp >= 0x4E00 && cp <= 0x9FFF) || (cp >= 0x3400 && cp <= 0x4DBF));
      if (c == '\n') {
        // A line break becomes a space, which keeps the words on either side of it apart.
        out += ' ';
      } else if (!kanji) {
        out.append(text, i, len);
      }
      i += len;
    }
    return out;
  }

  const Json& lines_;
  std::vector<std::pair<std::string, std::string>> readings_;
};

// ---- making one asset ----

struct Makers {
  // Shared by all worker threads at once. Content and words are read through const references, the
  // speaker does its own locking, and the counters are atomic. It holds references only, so what
  // they refer to must outlive it.
  const Content& content;
  const Words& words;
  Speaker& speaker;
  std::atomic<int> spoken{0};
  std::atomic<int> toned{0};
};

std::string BaseName(const std::string& path) {
  // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole name comes back.
  return path.substr(path.rfind('/') + 1);
}

// Makes one job's files and manifest entries and stores them in the job itself. It writes to
// nothing else but the counters in m, which is what lets many jobs run at once. A spec that lacks
// the part its kind needs throws through at().
void Make(Job& job, Makers& m) {
  std::string base = BaseName(job.name);
  engine::AssetEntry e;
  e.name = job.name;
  if (job.kind == "sprite" || job.kind == "texture") {
    PictureFile pic = DrawPicture(job.spec.at("draw"), job.name);
    e.kind = job.kind == "sprite" ? engine::AssetKind::Sprite : engine::AssetKind::Texture;
    e.file = base + ".png";
    if (e.kind == engine::AssetKind::Sprite) {
      // A single sprite covers its whole picture. A texture gets neither rectangle nor border.
      e.rect = {0, 0, pic.w, pic.h};
      if (job.spec.contains("border")) {
        for (int i = 0; i < 4; ++i)
          e.border[i] = job.spec["border"][i].get<int>();
      }
    }
    job.files.emplace_back(e.file, std::move(pic.png));
    job.entries.push_back(e);
  } else if (job.kind == "sheet") {
    PictureFile pic = DrawPicture(job.spec.at("draw"), job.name);
    std::string file = base + ".png";
    // The sprites come back from drawing with their own names; here they are all pointed at the
    // one picture file the job writes.
    for (auto& s : pic.sprites)
      s.file = file;
    job.files.emplace_back(file, std::move(pic.png));
    job.entries = std::move(pic.sprites);
  } else if (job.kind == "audio") {
    e.kind = engine::AssetKind::Audio;
    e.file = base + ".wav";
    Bytes wav;
    if (job.spec.contains("sound")) {
      // A "sound" entry wins over "voice"; with neither, at() below throws.
      wav = SynthSound(job.spec["sound"], job.name);
    } else {
      const Json& line = job.spec.at("voice").at("line");
      int voiceId = line.is_string() ? std::stoi(line.get<std::string>()) : line.get<int>();
      int memberId = job.item.value("id", 0);
      std::string text = m.words.For(voiceId, job.item);
      if (!text.empty()) {
        // Spreads the members over pitches 30 to 89 and speeds 155 to 189, so they sound different
        // but each stays the same from run to run. Member 3 gets 30 + 69 % 60 = 39 and 155 + 33 =
        // 188.
        int pitch = 30 + memberId * 23 % 60;
        int speed = 155 + memberId * 11 % 35;
        wav = m.speaker.Speak(text, pitch, speed);
        if (!wav.empty()) ++m.spoken;
      }
      // Reached with empty bytes both when the line has no words and when speaking failed, so a
      // voice job ends up with a sound either way.
      if (wav.empty()) {
        wav = VoiceTone(memberId, voiceId);
        ++m.toned;
      }
    }
    job.files.emplace_back(e.file, std::move(wav));
    job.entries.push_back(e);
  } else if (job.kind == "data") {
    e.kind = engine::AssetKind::Data;
    e.file = base + ".json";
    std::string which = job.spec.value("data", "literal");
    // Any value other than the two names takes the spec's own literal, which must then be there.
    Json data = which == "titleStyles"       ? m.content.TitleStyles()
                : which == "exampleMessages" ? m.content.ExampleMessages()
                                             : job.spec.at("literal");
    job.files.emplace_back(e.file, ToBytes(data.dump(1) + "\n"));
    job.entries.push_back(e);
  } else {
    throw std::runtime_error("unknown kind " + job.kind + " of " + job.name);
  }
}

// Calls fn once for each index below count, from several threads. An index that throws does not
// stop the others; the message caught first is thrown again after all threads have ended. fn must
// be able to run for different indexes at the same time.
void RunParallel(std::size_t count, int threads, const std::function<void(std::size_t)>& fn) {
  std::atomic<std::size_t> next{0};
  std::mutex errorMutex;
  std::string firstError;
  auto worker = [&] {
    // Fetching and raising the counter is one atomic step, so no two workers get the same index,
    // and a thread that draws a slow job does not hold up the rest.
    for (std::size_t i; (i = next++) < count;) {
      try {
        fn(i);
      } catch (const std::exception& ex) {
        std::lock_guard lock(errorMutex);
        if (firstError.empty()) firstError = ex.what();
      }
    }
  };
  std::vector<std::thread> pool;
  for (int t = 0; t < threads; ++t)
    pool.emplace_back(worker);
  // Joining comes before the throw: the workers use this function's locals, and destroying a
  // thread that is still joinable would end the program.
  for (auto& t : pool)
    t.join();
  if (!firstError.empty()) throw std::runtime_error(firstError);
}

// Items of a spec's forEach (one empty item without one).
std::vector<Item> ItemsOf(const Json& spec, const Content& content, const Json& collections) {
  // The one empty item makes the caller's loop run once, so a spec without forEach yields exactly
  // one job.
  if (!spec.contains("forEach")) return {Item::object()};
  return content.Collection(spec["forEach"].get<std::string>(), collections);
}

// Turns one spec and one item into a job ready to be made. Keys the spec lacks are left out rather
// than set to null, since Make tests for them with contains().
Job JobFor(const Json& spec, const Item& item) {
  Job job;
  job.name = Fill(spec.at("name").get<std::string>(), item);
  job.kind = spec.at("kind").get<std::string>();
  Json filled = Json::object();
  for (const char* k : {"draw", "sound", "voice", "border", "data", "literal"}) {
    if (spec.contains(k))
      filled[k] = std::string(k) == "literal" ? spec[k] : FillAll(spec[k], item);
  }
  job.spec = filled;
  job.item = item;
  return job;
}

// Works in a fixed order: load the lists, lay out all jobs, make them in parallel, write packages,
// version list, web pictures and built-in resources, then delete what this run did not name. The
// deletion relies on the keep sets filled while writing, so every new output must also be added to
// its set.
int Main(const Options& o) {
  auto started = std::chrono::steady_clock::now();
  // Set while there is still one thread, because changing the environment is not safe once others
  // may read it. Local times then come out alike on every machine.
  setenv("TZ", "UTC", 1);
  tzset();
  if (TTF_Init() != 0) throw std::runtime_error(std::string("TTF_Init: ") + TTF_GetError());
  IMG_Init(IMG_INIT_PNG);
  SetFontPath(o.font);

  Content content(LoadJson(o.content));
  Json lines = LoadJson(o.lists + "/lines.json");
  Json packagesList = LoadJson(o.lists + "/packages.json");
  Json builtinList = LoadJson(o.lists + "/builtin.json");
  Words words(lines);
  Speaker speaker(o.cache + "/voices");

  std::vector<Job> jobs;
  std::vector<Package> packages;
  std::map<std::string, std::size_t> packageIndex;

  const Json& pcols = packagesList["collections"];
  for (const Json& pspec : packagesList["packages"]) {
    for (const Item& outer : ItemsOf(pspec, content, pcols)) {
      std::string name = Lower(Fill(pspec.at("name").get<std::string>(), outer));
      // Specs that come to the same lower-case name add their assets to one package. The download
      // flag of the first of them counts.
      auto [at, added] = packageIndex.emplace(name, packages.size());
      if (added) packages.push_back({name, pspec.value("download", true), {}});
      // This reference holds as long as packages does not grow, so nothing in the loops below may
      // add a package.
      Package& pkg = packages[at->second];
      for (const Json& aspec : pspec.at("assets")) {
        for (const Item& inner : ItemsOf(aspec, content, pcols)) {
          Item merged = outer;
          // Where both items have a key, the inner one's value wins.
          merged.update(inner);
          // Noted before the push, when the size is still the index the new job is about to get.
          pkg.jobs.push_back(jobs.size());
          jobs.push_back(JobFor(aspec, merged));
        }
      }
    }
  }
  // The job list has three stretches: package assets come first, web pictures start here, and
  // built-in resources start at firstBuiltin. The writing steps below rely on these two borders.
  std::size_t firstWeb = jobs.size();
  for (const Json& wspec : packagesList.value("web", Json::array())) {
    for (const Item& item : ItemsOf(wspec, content, pcols))
      jobs.push_back(JobFor(wspec, item));
  }
  std::size_t firstBuiltin = jobs.size();
  const Json& bcols = builtinList["collections"];
  for (const Json& rspec : builtinList["resources"]) {
    for (const Item& item : ItemsOf(rspec, content, bcols))
      jobs.push_back(JobFor(rspec, item));
  }

  // hardware_concurrency may report 0 when it cannot tell, so at least one thread is asked for.
  int threads = o.jobs > 0 ? o.jobs : std::max(1u, std::thread::hardware_concurrency());
  Makers makers{content, words, speaker};
  // The list must not grow from here on, as workers hold references into it. Results stay in their
  // job's place, so the order in which threads finish does not affect the output.
  RunParallel(jobs.size(), threads, [&](std::size_t i) { Make(jobs[i], makers); });
  auto made = std::chrono::steady_clock::now();

  // ---- packages ----
  std::string pkgDir = o.out + "/packages/" + o.platform;
  fs::create_directories(pkgDir);
  struct Written {
    std::string hash;
    std::uint64_t size = 0;
  };
  // Sized beforehand so that each worker fills its own slot without a lock.
  std::vector<Written> written(packages.size());
  std::set<std::string> keep = {"AssetVersion.json"};
  RunParallel(packages.size(), threads, [&](std::size_t p) {
    const Package& pkg = packages[p];
    engine::AssetManifest m;
    m.formatVersion = engine::AssetManifest::kFormatVersion;
    m.name = pkg.name;
    std::vector<std::pair<std::string, Bytes>> members;
    std::set<std::string> names, files;
    for (std::size_t j : pkg.jobs) {
      for (const auto& e : jobs[j].entries) {
        // Within a package a name may stand once per kind, ignoring case. A sprite and a texture
        // may share a name, provided their file names differ, since both are drawn to a .png.
        if (!names.insert(Lower(e.name) + "/" + engine::AssetKindName(e.kind)).second) {
          throw std::runtime_error(pkg.name + ": asset " + e.name + " stands twice");
        }
        m.assets.push_back(e);
      }
      for (const auto& f : jobs[j].files) {
        if (!files.insert(f.first).second) {
          throw std::runtime_error(pkg.name + ": file " + f.first + " stands twice");
        }
        members.push_back(f);
      }
    }
    // The manifest is complete only after the loop but goes to the front, making it the archive's
    // first member.
    members.insert(members.begin(),
                   {engine::AssetManifest::kFileName, ToBytes(WriteAssetManifest(m))});
    std::string path = pkgDir + "/" + pkg.name;
    WriteArchive(path + ".new", members);
    // The archive is read back so that hash and size describe the very bytes that go to the final
    // path.
    Bytes bytes = ReadFileBytes(path + ".new");
    fs::remove(path + ".new");
    WriteFileIfChanged(path, bytes);
    written[p] = {Sha256Hex(bytes), bytes.size()};
  });

  // The platform-folder package carries the dependency manifest of all
  // packages (every package stands alone here).
  {
    Json deps = Json::array();
    for (const Package& pkg : packages)
      deps.push_back({{"name", pkg.name}, {"dependencies", Json::array()}});
    engine::AssetManifest m;
    m.formatVersion = engine::AssetManifest::kFormatVersion;
    m.name = o.platform;
    engine::AssetEntry e;
    e.name = "AssetBundleManifest";
    e.kind = engine::AssetKind::Data;
    e.file = "AssetBundleManifest.json";
    m.assets.push_back(e);
    std::string path = pkgDir + "/" + o.platform;
    WriteArchive(path + ".new", {{engine::AssetManifest::kFileName, ToBytes(WriteAssetManifest(m))},
                                 {e.file, ToBytes(Json{{"packages", deps}}.dump(1) + "\n")}});
    Bytes bytes = ReadFileBytes(path + ".new");
    fs::remove(path + ".new");
    WriteFileIfChanged(path, bytes);
    // Added to both lists together, since the loop below pairs packages and written by index. This
    // way the platform package also gets into the version list and the keep set.
    packages.push_back({o.platform, true, {}});
    written.push_back({Sha256Hex(bytes), bytes.size()});
  }

  // The version list keeps the key order the client's serialiser writes.
  using Ordered = nlohmann::ordered_json;
  Ordered list = Ordered::array();
  std::string all;
  for (std::size_t p = 0; p < packages.size(); ++p) {
    Ordered e = Ordered::object();
    e["assetBundleName"] = packages[p].name;
    e["assetBundleHash"] = written[p].hash;
    e["assetBundleSize"] = written[p].size;
    e["download"] = packages[p].download;
    list.push_back(e);
    // One line of name and hash per package, in list order, feeds the stamp below.
    all += packages[p].name + "=" + written[p].hash + "\n";
    keep.insert(packages[p].name);
  }
  // The list's version stamp changes exactly when some package changes.
  Ordered version = Ordered::object();
  // Sixteen hex digits of the hash, so the "time" field holds a value drawn from the content and
  // not a clock reading.
  version["time"] = Sha256Hex(all).substr(0, 16);
  version["assetBundleHashDatas"] = list;
  WriteFileIfChanged(pkgDir + "/AssetVersion.json", ToBytes(version.dump()));

  // ---- pictures handed out by address ----
  std::set<std::string> keepWeb;
  for (std::size_t j = firstWeb; j < firstBuiltin; ++j) {
    // Keeps the closing slash: "a/b/c" gives "a/b/", and the file "c.png" lands at "a/b/c.png". A
    // name without a slash gives an empty folder.
    std::string folder = jobs[j].name.substr(0, jobs[j].name.rfind('/') + 1);
    for (const auto& [file, bytes] : jobs[j].files) {
      WriteFileIfChanged(o.out + "/packages/" + folder + file, bytes);
      keepWeb.insert(folder + file);
    }
  }

  // ---- built-in resources ----
  std::string builtinDir = o.out + "/builtin";
  engine::AssetManifest index;
  index.formatVersion = engine::AssetManifest::kFormatVersion;
  index.name = "builtin";
  std::set<std::string> keepBuiltin = {"builtin.json"};
  for (std::size_t j = firstBuiltin; j < jobs.size(); ++j) {
    const Job& job = jobs[j];
    std::string folder =
        job.name.find('/') == std::string::npos ? "" : job.name.substr(0, job.name.rfind('/') + 1);
    for (const auto& [file, bytes] : job.files) {
      WriteFileIfChanged(builtinDir + "/" + folder + file, bytes);
      keepBuiltin.insert(folder + file);
    }
    // Taken by value on purpose: the paths are changed for the shared index, while the sheet's own
    // manifest below needs the entries as they were.
    for (engine::AssetEntry e : job.entries) {
      // Sprites in a sheet have names without a folder, so it is put in front here. Other entries
      // already carry the full path as their name.
      if (job.kind == "sheet") e.name = folder + e.name;
      e.file = folder + e.file;
      index.assets.push_back(e);
    }
    if (job.kind == "sheet") {
      // The sheet's own manifest beside its picture, for loading by path.
      engine::AssetManifest sheet;
      sheet.formatVersion = engine::AssetManifest::kFormatVersion;
      sheet.name = BaseName(job.name);
      // These entries name the picture without a folder, which fits a manifest lying in the same
      // folder.
      sheet.assets = job.entries;
      WriteFileIfChanged(builtinDir + "/" + job.name + ".json", ToBytes(WriteAssetManifest(sheet)));
      keepBuiltin.insert(job.name + ".json");
    }
  }
  WriteFileIfChanged(builtinDir + "/builtin.json", ToBytes(WriteAssetManifest(index)));

  // Anything left over from earlier runs goes, so the folders hold exactly
  // this run's outputs.
  int removed = 0;
  for (const auto& entry : fs::directory_iterator(pkgDir)) {
    // Compares top-level names only, as packages lie directly in this folder. A removed folder
    // counts as one, whatever it held.
    if (!keep.count(entry.path().filename().string())) removed += fs::remove_all(entry.path()) > 0;
  }
  std::vector<fs::path> stale;
  // Stale files are gathered first and deleted afterwards, so the tree does not change under the
  // iterator.
  for (const auto& entry : fs::recursive_directory_iterator(builtinDir)) {
    if (entry.is_regular_file() &&
        !keepBuiltin.count(fs::relative(entry.path(), builtinDir).generic_string())) {
      stale.push_back(entry.path());
    }
  }
  for (const auto& s : stale)
    removed += fs::remove(s);
  stale.clear();
  for (const auto& entry : fs::recursive_directory_iterator(o.out + "/packages")) {
    std::string rel = fs::relative(entry.path(), o.out + "/packages").generic_string();
    // This platform's folder was dealt with above and is passed over. Files in another platform's
    // folder are not in keepWeb and are removed, so one output folder holds one platform at a
    // time.
    if (entry.is_regular_file() && rel.rfind(o.platform + "/", 0) != 0 && !keepWeb.count(rel)) {
      stale.push_back(entry.path());
    }
  }
  for (const auto& s : stale)
    removed += fs::remove(s);

  auto done = std::chrono::steady_clock::now();
  auto ms = [](auto a, auto b) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(b - a).count();
  };
  std::printf(
      "assetgen: %zu packages, %zu built-in resources, %zu web pictures, %d voices spoken, %d "
      "voice tones%s; "
      "%lld ms (assets %lld ms, archives %lld ms), %d stale files removed\n",
      packages.size(), jobs.size() - firstBuiltin, firstBuiltin - firstWeb, makers.spoken.load(),
      makers.toned.load(), speaker.Available() ? "" : " (espeak-ng missing)",
      static_cast<long long>(ms(started, done)), static_cast<long long>(ms(started, made)),
      static_cast<long long>(ms(made, done)), removed);
  TTF_Quit();
  IMG_Quit();
  return 0;
}

}  // namespace
}  // namespace assetgen

// Exit codes: 0 when all was made, 1 when the run failed, 2 when the arguments were wrong.
int main(int argc, char** argv) {
  assetgen::Options o;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Steps i forward as it reads, so the outer loop does not take the value for an option. A flag
    // at the very end throws instead of reading past argv.
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) throw std::runtime_error("missing value for " + a);
      return argv[++i];
    };
    try {
      if (a == "--content")
        o.content = value();
      else if (a == "--lists")
        o.lists = value();
      else if (a == "--font")
        o.font = value();
      else if (a == "--out")
        o.out = value();
      else if (a == "--cache")
        o.cache = value();
      else if (a == "--platform")
        o.platform = value();
      else if (a == "--jobs")
        o.jobs = std::stoi(value());
      else
        throw std::runtime_error("unknown argument " + a);
    } catch (const std::exception& ex) {
      // Also catches what stoi throws for a --jobs value that is no number or too large.
      std::fprintf(stderr, "assetgen: %s\n", ex.what());
      return 2;
    }
  }
  // Platform and jobs are not checked, because they have defaults.
  if (o.content.empty() || o.lists.empty() || o.font.empty() || o.out.empty() || o.cache.empty()) {
    std::fprintf(stderr,
                 "usage: assetgen --content FILE --lists DIR --font FILE --out DIR --cache DIR "
                 "[--platform android] [--jobs N]\n");
    return 2;
  }
  try {
    return assetgen::Main(o);
  } catch (const std::exception& ex) {
    std::fprintf(stderr, "assetgen: %s\n", ex.what());
    return 1;
  }
}

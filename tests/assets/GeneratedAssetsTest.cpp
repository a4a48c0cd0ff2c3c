// Checks the generator's real output (built by the assets_generated target):
// every package opens with the engine's reader and matches its manifest and
// the version list, the names the game asks for are there, a second run gives
// the same bytes, and a contact sheet of sample pictures is rendered through
// the reader for a person to look at.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <zip.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/assets/AssetPackage.h"
#include "engine/assets/AssetPackageDecoder.h"
#include "engine/scene/MainThread.h"

namespace {

namespace fs = std::filesystem;
using engine::AssetKind;
using engine::AssetPackage;
using nlohmann::json;

// The two paths below are built from this one at start-up. Initialisation follows the order in the
// file, so it must stay first.
const std::string kGenerated = ASSETS_GENERATED_DIR;
const std::string kPackages = kGenerated + "/packages/android";
const std::string kBuiltin = kGenerated + "/builtin";

// A file that can't be opened gives an empty vector rather than an error, so a missing file shows
// up only when the caller compares the bytes with something.
std::vector<std::uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(in)),
                                   std::istreambuf_iterator<char>());
}

// Empty or malformed text makes the parser throw, which fails the calling test instead of handing
// back a null value.
json ReadJson(const std::string& path) {
  std::ifstream in(path);
  return json::parse(in);
}

// Gives lower-case hex, two digits per byte, the form the version list is compared in. The 32-byte
// digest becomes 64 characters.
std::string Sha256(const std::vector<std::uint8_t>& bytes) {
  unsigned char md[EVP_MAX_MD_SIZE];
  unsigned n = 0;
  EVP_Digest(bytes.data(), bytes.size(), md, &n, EVP_sha256(), nullptr);
  // Two digits and the terminator.
  char hex[3];
  std::string out;
  for (unsigned i = 0; i < n; ++i) {
    // The zero padding matters: byte 0x0a must give "0a", since a bare "a" would shift the rest of
    // the string.
    std::snprintf(hex, sizeof hex, "%02x", md[i]);
    out += hex;
  }
  return out;
}

// Pads with zeros to at least three digits: 7 gives "007" and 12 gives "012". Longer numbers are
// kept whole, and the buffer has room for any 32-bit int.
std::string Pad3(int n) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%03d", n);
  return buf;
}

// Reports a failed open with the reader's own message but still returns the null pointer, because
// a fatal assertion can't be used in a function that returns a value. Callers that go on to use
// the package must assert on the result first.
std::shared_ptr<AssetPackage> OpenPackage(const std::string& name) {
  std::string error;
  auto pkg = AssetPackage::Open(kPackages + "/" + name, &error);
  EXPECT_TRUE(pkg) << error;
  return pkg;
}

// Keeps the order and any repeats, so a comparison with an expected list checks order and count as
// well as the names.
std::vector<std::string> Names(const std::vector<const engine::AssetEntry*>& entries) {
  std::vector<std::string> out;
  for (const auto* e : entries)
    out.push_back(e->name);
  return out;
}

// The same content file is passed to the generator in the second-run test, so the names expected
// here come from the generator's own input.
json Content() {
  return ReadJson(std::string(DAIFUGO_SOURCE_DIR) + "/server/content/content.json");
}

// Works in two directions: the folder is compared with the version list, then each archive is
// compared with its own manifest. Each asset is finally read back and checked according to its
// kind.
TEST(GeneratedAssets, EveryPackageOpensAndMatchesItsManifestAndTheVersionList) {
  json version = ReadJson(kPackages + "/AssetVersion.json");
  ASSERT_TRUE(version["time"].is_string());
  std::map<std::string, json> listed;
  for (const json& e : version["assetBundleHashDatas"]) {
    // emplace refuses a key that is already present, so a bundle listed twice fails here rather
    // than silently replacing the first entry.
    EXPECT_TRUE(listed.emplace(e["assetBundleName"].get<std::string>(), e).second)
        << "listed twice: " << e["assetBundleName"];
  }
  std::set<std::string> files;
  for (const auto& f : fs::directory_iterator(kPackages)) {
    std::string name = f.path().filename().string();
    // The version list lies in the same folder but is not a package and has no entry for itself.
    if (name != "AssetVersion.json") files.insert(name);
  }
  // Equal counts, together with the lookup of each file below, make the two sets equal. A listed
  // package with no file on disk is caught only by this count.
  EXPECT_EQ(files.size(), listed.size());

  std::size_t pictures = 0;
  for (const std::string& name : files) {
    SCOPED_TRACE(name);
    // Must be fatal: the subscript on the next line would otherwise add an empty entry for the
    // unknown name.
    ASSERT_TRUE(listed.count(name)) << "not in the version list";
    const json& entry = listed[name];
    auto bytes = ReadBytes(kPackages + "/" + name);
    EXPECT_EQ(entry["assetBundleHash"].get<std::string>(), Sha256(bytes));
    EXPECT_EQ(entry["assetBundleSize"].get<std::uint64_t>(), bytes.size());
    EXPECT_TRUE(entry["download"].is_boolean());
    EXPECT_EQ(name, [&] {  // callers ask for lower-case names
      std::string lower = name;
      // The cast to unsigned char is needed because tolower is undefined for negative values,
      // which a plain char can hold.
      for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      return lower;
    }());

    auto pkg = OpenPackage(name);
    ASSERT_TRUE(pkg);
    EXPECT_EQ(pkg->Name(), name);
    EXPECT_FALSE(pkg->Manifest().assets.empty());

    // The archive holds exactly the manifest and the files it names.
    std::set<std::string> named = {"package.json"};
    // Several assets may name one file, such as sprites cut from a shared picture. The set counts
    // that file once, as the archive does.
    for (const auto& a : pkg->Manifest().assets)
      named.insert(a.file);
    int err = 0;
    // Opens the archive a second time, directly with libzip, so the member list does not depend on
    // what the engine's reader reports.
    zip_t* z = zip_open((kPackages + "/" + name).c_str(), ZIP_RDONLY, &err);
    ASSERT_TRUE(z);
    std::set<std::string> members;
    for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i) {
      members.insert(zip_get_name(z, static_cast<zip_uint64_t>(i), 0));
    }
    // Closes the archive without writing anything back.
    zip_discard(z);
    EXPECT_EQ(members, named);

    for (const auto& a : pkg->Manifest().assets) {
      std::vector<std::uint8_t> data;
      std::string error;
      ASSERT_TRUE(pkg->ReadAsset(a, data, &error)) << a.name << ": " << error;
      // Compares addresses, not contents: the lookup must lead back to this very entry. Two assets
      // with the same name and kind would fail, as one lookup can't return both.
      EXPECT_EQ(pkg->Find(a.name, a.kind), &a);
      if (a.kind == AssetKind::Sprite) {
        ASSERT_TRUE(pkg->DecodeSprite(a, &error)) << a.name << ": " << error;
        ++pictures;
      } else if (a.kind == AssetKind::Audio) {
        // Fatal and placed first, because the next line reads four bytes from the start of the
        // data.
        ASSERT_GT(data.size(), 44u);
        EXPECT_EQ(std::string(data.begin(), data.begin() + 4), "RIFF") << a.name;
      } else if (a.kind == AssetKind::Data) {
        // accept only answers whether the bytes are valid JSON and does not throw, so one bad
        // asset doesn't end the test.
        EXPECT_TRUE(json::accept(data.begin(), data.end())) << a.name;
      }
    }
  }
  // A floor on the number of decoded sprites, so the test can't pass on an empty or nearly empty
  // folder, where the loops above would check next to nothing.
  EXPECT_GT(pictures, 600u);
}

// Builds the expected names from the content file and looks each one up, so a member, card, icon,
// stamp or title added there is demanded of the packages without a change here.
TEST(GeneratedAssets, PackagesTheGameAsksForAreThere) {
  json content = Content();
  for (const json& m : content["members"]) {
    int id = m["id"].get<int>();
    std::string sid = std::to_string(id);
    SCOPED_TRACE("member " + sid);

    auto guide = OpenPackage("guidemember" + sid);
    ASSERT_TRUE(guide);
    std::vector<std::string> expect;
    // For member 7 the list runs from guide_A_7 to guide_H_7, and the whole list must match, with
    // no sprite missing, extra or out of place.
    for (char l : std::string("ABCDEFGH"))
      expect.push_back(std::string("guide_") + l + "_" + sid);
    EXPECT_EQ(Names(guide->All(AssetKind::Sprite)), expect);  // expression order

    auto fx = OpenPackage("fxmember" + sid);
    ASSERT_TRUE(fx);
    for (const char* c : {"8giri", "hansoku", "kaidan", "revo", "revoReturn", "shibari", "supe3"}) {
      EXPECT_TRUE(fx->Find(std::string("cutin_") + c + "_" + sid, AssetKind::Sprite)) << c;
    }

    auto honnin = OpenPackage("fxhonnin" + sid);
    ASSERT_TRUE(honnin);
    for (std::string s : {"fx_honnin_member_", "fx_honnin_member_ef_", "fx_honnin_tx_"}) {
      EXPECT_TRUE(honnin->Find(s + sid, AssetKind::Sprite)) << s;
    }
    // Voice names use the padded id while picture names use the plain one: member 7 has vlt_007_6
    // beside fx_honnin_tx_7.
    EXPECT_TRUE(honnin->Find("vlt_" + Pad3(id) + "_6", AssetKind::Audio));

    auto out = OpenPackage("voice_vlt_" + Pad3(id) + "_o");
    auto in = OpenPackage("voice_vlt_" + Pad3(id) + "_i");
    auto ex = OpenPackage("voice_vlt_" + Pad3(id) + "_ex");
    ASSERT_TRUE(out && in && ex);
    EXPECT_EQ(out->All(AssetKind::Audio).size(), 39u);
    EXPECT_EQ(in->All(AssetKind::Audio).size(), 1u);
    EXPECT_EQ(ex->All(AssetKind::Audio).size(), 46u);
    EXPECT_TRUE(out->Find("vlt_" + Pad3(id) + "_4"));
    EXPECT_TRUE(out->Find("vlt_" + Pad3(id) + "_88"));
    EXPECT_TRUE(in->Find("vlt_" + Pad3(id) + "_6"));
    EXPECT_TRUE(ex->Find("vlt_" + Pad3(id) + "_91"));

    auto faces = OpenPackage("iconface1000");  // idol faces: member id + 10000000
    ASSERT_TRUE(faces);
    EXPECT_TRUE(faces->Find("icon_" + std::to_string(10000000 + id), AssetKind::Sprite));
    auto prof = OpenPackage("profmember");
    ASSERT_TRUE(prof);
    EXPECT_TRUE(prof->Find("prof_member" + sid, AssetKind::Sprite));
  }
  for (const json& c : content["cards"]) {
    std::string id = std::to_string(c["id"].get<int>());
    for (const char* size : {"_s", "_m", "_l"}) {
      auto pkg = OpenPackage(id + size);  // package and picture share the name
      ASSERT_TRUE(pkg) << id << size;
      EXPECT_TRUE(pkg->Find(id + size, AssetKind::Sprite));
    }
  }
  for (const json& i : content["icons"]) {
    int id = i["id"].get<int>();
    char folder[32];
    // Icons are grouped by id in blocks of 10000, with the block number padded to four digits.
    // Icon 11 gives 0 and so iconface0000; icon 10000003 gives 1000 and so iconface1000, the
    // package used for the members' faces above.
    std::snprintf(folder, sizeof folder, "iconface%04d", id / 10000);
    auto pkg = OpenPackage(folder);
    ASSERT_TRUE(pkg);
    EXPECT_TRUE(pkg->Find("icon_" + std::to_string(id), AssetKind::Sprite));
  }
  auto stamps = OpenPackage("iconshutamp");
  ASSERT_TRUE(stamps);
  for (const json& s : content["stamps"]) {
    EXPECT_TRUE(stamps->Find("icon_shutamp_" + std::to_string(s["id"].get<int>())));
  }
  auto titles = OpenPackage("iconsyougou");
  ASSERT_TRUE(titles);
  // The entry belongs to the package, so titles must stay open while this pointer is in use.
  const auto* styles = titles->Find("ScriptableSyougou", AssetKind::Data);
  ASSERT_TRUE(styles);
  std::vector<std::uint8_t> data;
  ASSERT_TRUE(titles->ReadAsset(*styles, data));
  json lst = json::parse(data.begin(), data.end())["lstInfo"];
  for (const json& t : content["titles"]) {
    int bg = t["bg"].get<int>();
    EXPECT_TRUE(titles->Find("syougou_icon_" + std::to_string(bg), AssetKind::Sprite)) << bg;
    bool styled = false;
    // Only the title's base number needs a style entry; the graded plates below are looked up as
    // pictures alone.
    for (const json& s : lst)
      styled = styled || s["id"].get<int>() == bg;
    EXPECT_TRUE(styled) << bg;
    // A graded title's plate changes with its grade: bg + 0 .. bg + 4.
    if (t["type"].get<int>() == 20) {
      // Starts at 1 because grade 0 is the base plate already checked above. A base of 20 would
      // need 21 to 24 here.
      for (int g = 1; g < 5; ++g) {
        EXPECT_TRUE(titles->Find("syougou_icon_" + std::to_string(bg + g), AssetKind::Sprite))
            << bg + g;
      }
    }
  }
  // Each style has colours of its own.
  std::set<std::string> pairs;
  // Text and shadow colour are joined into one key. Styles may share one of the two, but a pair
  // that occurs twice collapses in the set and leaves it smaller than the list.
  for (const json& s : lst)
    pairs.insert(s["colText"].get<std::string>() + s["colShadow"].get<std::string>());
  EXPECT_EQ(pairs.size(), lst.size());
  auto team = OpenPackage("fxhonnin_team");
  ASSERT_TRUE(team);
  for (const char* t : {"Sorrel", "Tansy", "Yarrow", "TRAINEE"}) {
    EXPECT_TRUE(team->Find(std::string("fx_honnin_tx_team_") + t, AssetKind::Sprite)) << t;
  }
  EXPECT_TRUE(OpenPackage("android"));
  EXPECT_TRUE(OpenPackage("messageexample"));
  EXPECT_TRUE(OpenPackage("rankingpanel"));
  // Banners are fetched by address, beside the platform folder.
  EXPECT_TRUE(fs::exists(kGenerated + "/packages/banner/banner_1.png"));
}

// Checks the built-in folder twice: first through the parsed index and the files on disk, then
// through the engine's folder reader, which must find and decode the same kind of paths.
TEST(GeneratedAssets, BuiltInResourcesByPath) {
  engine::AssetManifest index;
  std::ifstream in(kBuiltin + "/builtin.json");
  // The extra parentheses round the first argument keep this a variable; without them it would be
  // parsed as a function declaration.
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string error;
  ASSERT_TRUE(engine::ParseAssetManifest(text, index, &error)) << error;
  // The pointers lead into index.assets, so index must not be changed or reused while this map is
  // in use. That is why the sheet below is parsed into a manifest of its own.
  std::map<std::string, const engine::AssetEntry*> byName;
  for (const auto& e : index.assets)
    byName[e.name] = &e;
  for (const char* path : {"iconItem/icon_heart_01",
                           "iconItem/icon_heart_01_off",
                           "iconItem/icon_coin_03",
                           "iconItem/icon_gticket_1_01",
                           "iconItem/icon_cticket_2_03",
                           "iconItem/icon_oshimenPt",
                           "iconItem/icon_mystery_01",
                           "iconItem/icon_chips",
                           "iconItem/icon_heart_full",
                           "iconItem/icon_narisumasi_01",
                           "iconItem/icon_lottery-card",
                           "iconItem/icon_shinmitudo_01",
                           "iconItem/icon_cyalume_501",
                           "iconItem/icon_tokubetuKen",
                           "defalut/icon_dummy",
                           "defalut/icon_shutamp_dummy",
                           "defalut/000000000_s",
                           "defalut/000000000_m",
                           "defalut/000000000_l",
                           "defalut/rankingPanel_0000",
                           "cyalume/cyalume_501",
                           "cyalume/cyalume_ef/cyalume_510_on",
                           "cardList/season4",
                           "iconMemberList/photo_main_text_01_s",
                           "iconExchange/icon_exchange_0004",
                           "Trump/trump_card_atlas",
                           "title_voice/vlt_001_3",
                           "sound/bgm/BGM_01_intro",
                           "sound/bgm/BGM_01_loop",
                           "sound/se/se_010_07",
                           "sound/se/mf_win",
                           "sound/sound_tables",
                           "Trump/trump_face_01_sprite_0",
                           "Trump/trump_face_01_sprite_51"}) {
    // Fatal, because the subscript below would insert a null pointer for an unknown path and then
    // follow it.
    ASSERT_TRUE(byName.count(path)) << path;
    EXPECT_TRUE(fs::exists(kBuiltin + "/" + byName[path]->file)) << path;
  }

  // The minigame's sheet: 52 faces named by face number, in one picture.
  engine::AssetManifest sheet;
  std::ifstream sin(kBuiltin + "/Trump/trump_face_01_sprite.json");
  std::string stext((std::istreambuf_iterator<char>(sin)), std::istreambuf_iterator<char>());
  ASSERT_TRUE(engine::ParseAssetManifest(stext, sheet, &error)) << error;
  // Fatal, since entry 13 is read next.
  ASSERT_EQ(sheet.assets.size(), 52u);
  EXPECT_EQ(sheet.assets[13].name, "trump_face_01_sprite_13");
  // Numbering starts at 0, and each cell is 110 by 170. Face 13 lies at the left edge, one cell
  // height down, so it opens the second row.
  EXPECT_EQ(sheet.assets[13].rect, (engine::AssetRect{0, 170, 110, 170}));

  // The same resources through the reader, by path.
  auto builtin = AssetPackage::OpenFolder(kBuiltin, "builtin.json", &error);
  ASSERT_TRUE(builtin) << error;
  for (const char* path : {"iconItem/icon_heart_01", "defalut/000000000_l", "cyalume/cyalume_507",
                           "Trump/trump_face_01_sprite_51", "ui/number_gold_16", "ui/stars_6"}) {
    const engine::AssetEntry* e = builtin->Find(path, AssetKind::Sprite);
    ASSERT_TRUE(e) << path;
    EXPECT_TRUE(builtin->DecodeSprite(*e, &error)) << path << ": " << error;
  }
  EXPECT_TRUE(builtin->Find("title_voice/vlt_012_3", AssetKind::Audio));
  EXPECT_TRUE(builtin->Find("Trump/trump_card_atlas", AssetKind::Texture));

  SDL_Surface* atlas = IMG_Load((kBuiltin + "/Trump/trump_card_atlas.png").c_str());
  ASSERT_TRUE(atlas);
  // The size checks are not fatal, so the surface is still freed when one fails.
  EXPECT_EQ(atlas->w, 1024);
  EXPECT_EQ(atlas->h, 1024);
  SDL_FreeSurface(atlas);
}

// Runs the generator again as a separate process into a temporary folder and compares the results
// with the build's output. Anything that varies between runs, such as the clock or an unordered
// container's order, must stay out of the generated files.
TEST(GeneratedAssets, ASecondRunGivesTheSameBytes) {
  // The process id keeps test processes running at the same time out of each other's folders.
  fs::path again = fs::temp_directory_path() / ("assetgen_again_" + std::to_string(::getpid()));
  fs::remove_all(again);
  // Gone also when an assertion below ends the test early.
  struct Removed {
    fs::path path;
    // Uses the overload that takes an error code, because an exception leaving a destructor would
    // end the whole test program.
    ~Removed() {
      std::error_code ec;
      fs::remove_all(path, ec);
    }
  } removed{again};
  // The paths are quoted for the shell so that spaces in them survive. Only standard output is
  // dropped; the generator's error messages still reach the test log.
  std::string cmd = std::string("'") + ASSETGEN_PATH + "' --content '" + DAIFUGO_SOURCE_DIR +
                    "/server/content/content.json' --lists '" + DAIFUGO_SOURCE_DIR +
                    "/assets/lists' --font '" + ASSETS_FONT + "' --out '" + again.string() +
                    "' --cache '" + ASSETS_CACHE_DIR + "' > /dev/null";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  // The list carries a hash and a size for each package, so a package that differs shows up here
  // without being compared itself. Its time field is compared too and must therefore repeat from
  // run to run.
  EXPECT_EQ(ReadBytes(again.string() + "/packages/android/AssetVersion.json"),
            ReadBytes(kPackages + "/AssetVersion.json"));
  std::size_t compared = 0;
  for (const auto& f : fs::recursive_directory_iterator(kBuiltin)) {
    if (!f.is_regular_file()) continue;
    // Carries the path below the built-in folder over to the second tree. A file absent there
    // reads as empty and so differs from any file with content.
    auto rel = fs::relative(f.path(), kBuiltin);
    EXPECT_EQ(ReadBytes(f.path().string()), ReadBytes((again / "builtin" / rel).string()))
        << rel.string();
    ++compared;
  }
  // Guards against passing after comparing only a handful of files.
  EXPECT_GT(compared, 200u);
}

// Renders a sample of the generated pictures through the reader, the worker
// decoder and texture upload on the main thread into one headless frame, and
// writes it for a person to check by eye.
TEST(GeneratedAssets, ContactSheet) {
  ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
  const int W = 1280, H = 1800;
  // The software renderer draws straight into this surface, so no window is needed and the surface
  // can be saved as it stands. It has to outlive the renderer.
  SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(frame);
  ASSERT_TRUE(r) << SDL_GetError();
  SDL_SetRenderDrawColor(r, 40, 40, 48, 255);
  SDL_RenderClear(r);

  // One picture to draw. The package name "builtin" selects the built-in folder instead of a
  // package file.
  struct Pick {
    const char* package;
    const char* asset;
  };
  const std::vector<Pick> picks = {
      {"10111_m", "10111_m"},
      {"10352_m", "10352_m"},
      {"10751_m", "10751_m"},
      {"11241_m", "11241_m"},
      {"iconface1000", "icon_10000003"},
      {"iconface0000", "icon_11"},
      {"iconface0000", "icon_901"},
      {"iconshutamp", "icon_shutamp_1"},
      {"iconshutamp", "icon_shutamp_105"},
      {"guidemember7", "guide_A_7"},
      {"guidemember7", "guide_E_7"},
      {"fxmember4", "cutin_kaidan_4"},
      {"fxmember9", "cutin_supe3_9"},
      {"fxhonnin_team", "fx_honnin_tx_team_Tansy"},
      {"fxhonnin2", "fx_honnin_tx_2"},
      {"iconsyougou", "syougou_icon_2"},
      {"profmember", "prof_member10"},
      {"fxhonnin6", "fx_honnin_member_6"},
      {"builtin", "iconItem/icon_heart_01"},
      {"builtin", "iconItem/icon_coin_02"},
      {"builtin", "iconItem/icon_gticket_1_01"},
      {"builtin", "iconItem/icon_oshimenPt_off"},
      {"builtin", "cyalume/cyalume_505"},
      {"builtin", "cyalume/cyalume_ef/cyalume_505_on"},
      {"builtin", "defalut/icon_dummy"},
      {"builtin", "defalut/000000000_s"},
      {"builtin", "ui/class_1"},
      {"builtin", "ui/stars_4"},
      {"builtin", "ui/number_gold_7"},
  };
  // The texture is a raw handle that nothing here frees by itself; it is destroyed in a loop after
  // drawing.
  struct Shown {
    std::shared_ptr<AssetPackage> package;  // keeps `entry` valid
    const engine::AssetEntry* entry;
    SDL_Texture* texture;
  };
  std::vector<Shown> shown;
  int answered = 0;
  for (const Pick& p : picks) {
    auto pkg = std::string(p.package) == "builtin"
                   ? AssetPackage::OpenFolder(kBuiltin, "builtin.json")
                   : AssetPackage::Open(kPackages + "/" + p.package);
    ASSERT_TRUE(pkg) << p.package;
    // The callback runs after this loop has moved on. It captures r, shown and answered by
    // reference, so they must live until the callbacks have run, and takes its own copy of the
    // name.
    engine::AssetPackageDecoder::DecodeAsync(
        pkg, p.asset, AssetKind::Sprite, [&, name = std::string(p.asset)](engine::DecodedAsset a) {
          // Counted before the check, so a failed decode still counts as an answer and the total
          // below tells only of callbacks that never came.
          ++answered;
          ASSERT_TRUE(a.ok()) << name << ": " << a.error;
          // Upload where the renderer lives.
          shown.push_back({a.package, a.entry, SDL_CreateTextureFromSurface(r, a.surface.get())});
        });
  }
  // The order matters: first let the workers finish, then run the callbacks they queued for this
  // thread. The other way round, callbacks queued late would be missing from the count and the
  // sheet.
  engine::AssetPackageDecoder::WaitIdle();
  engine::MainThread::RunPending();
  EXPECT_EQ(answered, static_cast<int>(picks.size()));

  int x = 10, y = 10, rowH = 0;
  for (auto& [package, entry, tex] : shown) {
    ASSERT_TRUE(tex);
    int w = entry->rect.w, h = entry->rect.h;
    // Limits the longer side to 300 and never enlarges: 600 by 400 is scaled by 0.5 to 300 by 200,
    // while 200 by 100 keeps its size.
    float scale = std::min(1.0f, 300.0f / std::max(w, h));
    SDL_Rect dst{0, 0, static_cast<int>(w * scale), static_cast<int>(h * scale)};
    // Wraps to a new row when the picture would cross the right margin. At x 1000 a width of 300
    // reaches 1300, past 1270, so it goes back to x 10, below the tallest picture of the finished
    // row.
    if (x + dst.w > W - 10) {
      x = 10;
      y += rowH + 10;
      rowH = 0;
    }
    dst.x = x;
    dst.y = y;
    // The texture holds the whole decoded picture, so the entry's rectangle cuts out just this
    // sprite.
    SDL_Rect src{entry->rect.x, entry->rect.y, w, h};
    EXPECT_EQ(SDL_RenderCopy(r, tex, &src, &dst), 0) << SDL_GetError();
    x += dst.w + 10;
    rowH = std::max(rowH, dst.h);
  }
  // SDL may queue copies, so this has them drawn into the frame before their textures are
  // destroyed.
  SDL_RenderFlush(r);
  for (auto& s : shown)
    SDL_DestroyTexture(s.texture);
  // The card atlas and the minigame sheet, shrunk.
  for (const char* file : {"/Trump/trump_card_atlas.png", "/Trump/trump_face_01_sprite.png"}) {
    SDL_Surface* s = IMG_Load((kBuiltin + file).c_str());
    ASSERT_TRUE(s);
    SDL_Texture* t = SDL_CreateTextureFromSurface(r, s);
    // The smaller ratio makes both sides fit into 380: the atlas of 1024 by 1024 comes out about
    // 380 square. The row left open by the samples is continued.
    float scale = std::min(380.0f / s->w, 380.0f / s->h);
    SDL_Rect dst{x, y, static_cast<int>(s->w * scale), static_cast<int>(s->h * scale)};
    if (x + dst.w > W - 10) {
      // dst was filled from the old position, so it has to move together with x and y. In the next
      // line y is advanced first and its new value is then copied.
      dst.x = x = 10;
      dst.y = y += rowH + 10;
      rowH = 0;
    }
    EXPECT_EQ(SDL_RenderCopy(r, t, nullptr, &dst), 0);
    SDL_RenderFlush(r);
    x += dst.w + 10;
    rowH = std::max(rowH, dst.h);
    SDL_DestroyTexture(t);
    SDL_FreeSurface(s);
  }
  SDL_RenderPresent(r);
  // Does nothing when the folder is already there, and it must come before the save, which can't
  // create folders.
  fs::create_directories(std::string(DAIFUGO_BINARY_DIR) + "/test-artifacts");
  std::string out = std::string(DAIFUGO_BINARY_DIR) + "/test-artifacts/assets_contact_sheet.png";
  EXPECT_EQ(IMG_SavePNG(frame, out.c_str()), 0) << IMG_GetError();
  // The renderer goes before the surface it draws into, and SDL is shut down last.
  SDL_DestroyRenderer(r);
  SDL_FreeSurface(frame);
  SDL_Quit();
}

}  // namespace

// The game executable. Registers the scenes, opens the window on "splash" and
// runs the frame loop until the window is closed. Without --headless it needs
// a display and refuses to start without one.
//
//   daifugo                         the game in a window
//   --scene NAME                    starts in that scene ("gallery": the widget page,
//                                   "gallery-dialogs": the common dialogs;
//                                   gallery-grid, -numbers, -input, -effects, -layout,
//                                   -header; "collection-dev": the cards and decks)
//   --headless --frames N           N fixed-step frames without a display
//   --screenshot FILE               writes the last frame drawn as PNG
//   --size WxH                      the screen size in pixels
//   --safe-area L,T,R,B             insets of the safe area in pixels (notches)
//   --resources DIR                 the built-in resources (default: the build's)
//   --open-url URL                  opened through a link; a game already running on the
//                                   same data folder takes the link and this one exits
//   --headless --script FILE        plays a scenario (ScenarioScript.h) against the
//     --admin F.admin.json          reference server whose admin access F names;
//     [--artifacts DIR]             its pictures go to DIR/<scenario>/
//     [--vars FILE]                 values it captures, kept for later runs (0600)
//   --seed N                        seeds the matches' shuffles and CPU waits
//   --start-scene NAME              a staff build only: the usual start and login, then
//                                   the checker scene NAME (Checker_Out, Checker_In,
//                                   Checker_voice, Checker_card) in place of Home

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "boot/ScenarioRunner.h"
#include "boot/ScenarioScript.h"
#include "boot/Scenes.h"
#include "boot/StartUp.h"
#ifdef STAFF_TOOLS
#include "checker/CheckerScreens.h"
#endif
#include "app/StartScene.h"
#include "collection/dev/CollectionDev.h"
#include "data/master/MasterData.h"
#include "engine/app/App.h"
#include "engine/app/FrameDriver.h"
#include "engine/math/Color.h"
#include "engine/render/Screen.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "foundation/Utility.h"
#include "match/MatchRandom.h"
#include "platform/LaunchLinks.h"
#include "platform/Paths.h"
#include "services/BuiltinResources.h"
#include "services/audio/AudioManager.h"
#include "ui/dev/Galleries.h"
#include "ui/dev/Gallery.h"
#include "ui/dev/GalleryDialogs.h"

namespace {

struct Options {
  bool headless = false;
  int frames = -1;
  std::string screenshot;
  std::string scene = "splash";
  int width = 0;
  int height = 0;
  float insets[4] = {0, 0, 0, 0};  // left, top, right, bottom
  std::string resources;
  std::string script;
  std::string admin;
  std::string artifacts;
  std::string vars;
  std::string openUrl;
  std::optional<std::string> startScene;
  std::optional<std::uint64_t> seed;
};

bool ParseInt(const char* text, long lo, long hi, int& out) {
  char* end = nullptr;
  long n = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || n < lo || n > hi) return false;
  out = static_cast<int>(n);
  return true;
}

// "1080x1920"
bool ParseSize(std::string_view s, int& w, int& h) {
  auto x = s.find('x');
  if (x == std::string_view::npos) return false;
  std::string a(s.substr(0, x)), b(s.substr(x + 1));
  return ParseInt(a.c_str(), 16, 8192, w) && ParseInt(b.c_str(), 16, 8192, h);
}

// "0,132,0,96"
bool ParseInsets(std::string_view s, float out[4]) {
  std::vector<std::string> parts;
  std::string cur;
  for (char c : s) {
    if (c == ',') {
      parts.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  parts.push_back(cur);
  if (parts.size() != 4) return false;
  for (int i = 0; i < 4; ++i) {
    int v = 0;
    if (!ParseInt(parts[i].c_str(), 0, 8192, v)) return false;
    out[i] = static_cast<float>(v);
  }
  return true;
}

bool Parse(int argc, char** argv, Options& out) {
  for (int i = 1; i < argc; ++i) {
    std::string_view a = argv[i];
    bool more = i + 1 < argc;
    if (a == "--headless") {
      out.headless = true;
    } else if (a == "--frames" && more) {
      if (!ParseInt(argv[++i], 0, 1000000, out.frames)) return false;
    } else if (a == "--screenshot" && more) {
      out.screenshot = argv[++i];
    } else if (a == "--scene" && more) {
      out.scene = argv[++i];
    } else if (a == "--size" && more) {
      if (!ParseSize(argv[++i], out.width, out.height)) return false;
    } else if (a == "--safe-area" && more) {
      if (!ParseInsets(argv[++i], out.insets)) return false;
    } else if (a == "--resources" && more) {
      out.resources = argv[++i];
    } else if (a == "--script" && more) {
      out.script = argv[++i];
    } else if (a == "--admin" && more) {
      out.admin = argv[++i];
    } else if (a == "--artifacts" && more) {
      out.artifacts = argv[++i];
    } else if (a == "--vars" && more) {
      out.vars = argv[++i];
    } else if (a == "--start-scene" && more) {
      out.startScene = argv[++i];
    } else if (a == "--open-url" && more) {
      out.openUrl = argv[++i];
    } else if (a == "--seed" && more) {
      int seed = 0;
      if (!ParseInt(argv[++i], 0, 2147483647, seed)) return false;
      out.seed = static_cast<std::uint64_t>(seed);
    } else if ((a == "--operator" || a == "--data-dir") && more) {
      ++i;  // read by the core services at start-up
    } else {
      return false;
    }
  }
  return true;
}

bool EnvSet(const char* name) {
  const char* value = std::getenv(name);
  return value && value[0] != '\0';
}

// Without a display SDL falls back to a driver that draws into memory, and
// the game would run on with nothing to see and no window to close. An
// explicit SDL_VIDEODRIVER is left to the driver check after start-up.
bool CanShowWindow() {
  if (EnvSet("DISPLAY") || EnvSet("WAYLAND_DISPLAY") || EnvSet("SDL_VIDEODRIVER")) return true;
  std::fprintf(stderr,
               "daifugo: cannot show a window: neither DISPLAY nor WAYLAND_DISPLAY is set "
               "(--headless --frames N runs without a display)\n");
  return false;
}

bool DrawsOnScreen(const engine::App& app) {
  const std::string driver = app.videoDriver();
  if (driver != "offscreen" && driver != "dummy") return true;
  std::fprintf(stderr,
               "daifugo: cannot show a window: SDL's video driver is \"%s\", which draws "
               "nowhere (--headless --frames N runs without a display)\n",
               driver.c_str());
  return false;
}

// The checker scenes need the login chain's services: they are reached
// through --start-scene, never loaded as the first scene. False (after the
// message) when the options ask for what this build cannot do.
bool CheckStartScene(const Options& options) {
  if (options.scene.rfind("Checker_", 0) == 0) {
    std::fprintf(stderr,
                 "daifugo: %s is a checker scene: a staff build (-DSTAFF_TOOLS=ON) opens it "
                 "after the login with --start-scene %s\n",
                 options.scene.c_str(), options.scene.c_str());
    return false;
  }
  if (!options.startScene) return true;
#ifdef STAFF_TOOLS
  std::string names;
  for (const std::string& name : CheckerSceneNames()) {
    if (name == *options.startScene) return true;
    names += names.empty() ? name : ", " + name;
  }
  std::fprintf(stderr, "daifugo: --start-scene: no checker scene named \"%s\" (the scenes: %s)\n",
               options.startScene->c_str(), names.c_str());
#else
  std::fprintf(stderr, "daifugo: --start-scene needs a build with -DSTAFF_TOOLS=ON\n");
#endif
  return false;
}

void RegisterScenes() {
  RegisterGameScenes();
  ui::dev::RegisterGallery();
  ui::dev::RegisterDialogGallery();
  ui::dev::RegisterWidgetGalleries();
  collection::dev::RegisterCollectionDev();
}

// The link the game was opened with. A game already running on this data
// folder takes it (true: this start ends); otherwise this game keeps it and
// listens for later ones.
bool HandLinkToRunningGame(const std::string& url) {
  const auto socket = platform::LaunchLinks::SocketFor(platform::Paths::Current().DataDir());
  if (!url.empty() && platform::LaunchLinks::Forward(socket, url)) return true;
  platform::LaunchLinks& links = platform::LaunchLinks::Shared();
  links.SetLaunchUrl(url);
  links.Listen(socket);
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!Parse(argc, argv, options)) {
    std::fprintf(
        stderr,
        "usage: daifugo [--scene NAME] [--headless] [--frames N] [--screenshot FILE]\n"
        "               [--size WxH] [--safe-area L,T,R,B] [--operator FILE]\n"
        "               [--data-dir DIR] [--resources DIR] [--open-url URL]\n"
        "               [--script FILE --admin FILE [--artifacts DIR] [--vars FILE]] [--seed N]\n"
        "               [--start-scene NAME]\n");
    return 2;
  }
  if (!CheckStartScene(options)) return 2;
  // A scenario is read whole before anything starts, so that every mistake
  // in it is reported at once; its first lines may set the screen.
  ScenarioScript script;
  if (!options.script.empty()) {
    if (!options.headless) {
      std::fprintf(stderr, "daifugo: --script runs headless only\n");
      return 2;
    }
    script = ScenarioScript::Load(options.script);
    for (const std::string& error : script.errors)
      std::fprintf(stderr, "%s\n", error.c_str());
    if (!script.errors.empty()) return 2;
    if (script.width > 0) {
      options.width = script.width;
      options.height = script.height;
      for (int i = 0; i < 4; ++i)
        options.insets[i] = script.insets[i];
    }
  }
  if (!options.headless && !CanShowWindow()) return 1;
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  // Start-up runs in the order boot/StartUp.h lists.
  CoreServices::Result services = startup::InstallCoreServices(args);
  if (!services.ok) {
    std::fprintf(stderr, "daifugo: %s\n", services.error.c_str());
    return 1;
  }
  if (HandLinkToRunningGame(options.openUrl)) return 0;
  // Holding the data folder's link socket, this is the one game on that
  // folder: what a save cut short by a kill left can go.
  if (platform::LaunchLinks::Shared().listening()) CoreServices::RemoveLeftoverSaveFiles();
  // The master tables are written on a worker; the process must not end
  // under it (the cipher's library is torn down at exit).
  struct WaitForMasterSave {
    ~WaitForMasterSave() { MasterData::Instance()->WaitForSave(); }
  } waitForMasterSave;
  engine::AppOptions appOptions;
  appOptions.headless = options.headless;
  if (options.width > 0) {
    appOptions.width = options.width;
    appOptions.height = options.height;
  }
  engine::App app(appOptions);
  if (!app.ok()) {
    std::fprintf(stderr, "daifugo: cannot open the %s\n", options.headless ? "renderer" : "window");
    return 1;
  }
  if (!options.headless && !DrawsOnScreen(app)) return 1;
  engine::Screen::SetSafeAreaInsets(options.insets[0], options.insets[1], options.insets[2],
                                    options.insets[3]);
  if (!options.resources.empty()) BuiltinResources::SetFolder(options.resources);
  // Headless, sounds keep time with the frame clock (a scenario's frames are
  // not wall-clock time) unless an audio driver is named, as for a capture.
  if (options.headless && !std::getenv("SDL_AUDIODRIVER"))
    AudioManager::SetOutput(AudioManager::Output::Frames);
  if (options.seed) mallowfen::daifugo::MatchRandom::Shared().Seed(*options.seed);
  startup::InstallGameServices();
  RegisterScenes();
  if (options.startScene) StartScene::Set(*options.startScene);
  if (!engine::SceneManager::LoadSceneImmediate(options.scene)) {
    std::fprintf(stderr, "daifugo: no scene named %s\n", options.scene.c_str());
    return 2;
  }
  if (!options.script.empty()) {
    ScenarioRunner runner(app, script, {options.admin, options.artifacts, options.vars});
    return runner.Run();
  }

  // The last drawing step of a frame: counts frames, takes the screenshot
  // before the frame is presented, and ends a run of --frames N.
  int frames = options.frames >= 0 ? options.frames : (options.headless ? 60 : -1);
  int shotAt = frames > 0 ? frames : 30;
  int drawn = 0;
  bool shotFailed = false;
  app.AddDrawCallback(1 << 30, [&](engine::Renderer& renderer) {
    ++drawn;
    if (!options.screenshot.empty() && drawn == shotAt) {
      shotFailed = !renderer.Screenshot(options.screenshot);
    }
    if (frames >= 0 && drawn >= frames) app.Quit();
  });

  int status = 0;
  if (options.headless) {
    engine::FrameDriver driver(app);
    while (frames > 0 && !app.quitRequested())
      driver.Step();
  } else if (frames != 0) {
    status = app.Run();
  }
  if (shotFailed) status = 1;
  return status;
}

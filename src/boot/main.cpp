// The game executable. Registers the scenes, opens the window on "splash" and
// runs the frame loop until the window is closed.
//
//   daifugo                         the game in a window
//   daifugo --headless --frames N   N fixed-step frames without a display
//   --screenshot FILE               writes the last frame drawn as PNG

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/App.h"
#include "engine/Color.h"
#include "engine/FrameDriver.h"
#include "engine/Node.h"
#include "engine/SceneManager.h"

namespace {

struct Options {
  bool headless = false;
  int frames = -1;
  std::string screenshot;
};

bool Parse(int argc, char** argv, Options& out) {
  for (int i = 1; i < argc; ++i) {
    std::string_view a = argv[i];
    if (a == "--headless") {
      out.headless = true;
    } else if (a == "--frames" && i + 1 < argc) {
      char* end = nullptr;
      long n = std::strtol(argv[++i], &end, 10);
      if (!end || *end != '\0' || n < 0 || n > 1000000) return false;
      out.frames = static_cast<int>(n);
    } else if (a == "--screenshot" && i + 1 < argc) {
      out.screenshot = argv[++i];
    } else {
      return false;
    }
  }
  return true;
}

// Stands in for the logo sequence until the splash screen is built: the
// cleared background of the scene.
class SplashPlaceholder : public engine::Component {
 protected:
  void Awake() override {
    if (engine::App* app = engine::App::Current()) {
      app->SetClearColor(engine::Color::FromRGBA8(0xF6, 0xE7, 0xEE));
    }
  }
};

void RegisterScenes() {
  engine::SceneManager::Register("splash", [] {
    engine::SceneManager::CreateRoot("Splash").AddComponent<SplashPlaceholder>();
  });
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!Parse(argc, argv, options)) {
    std::fprintf(stderr, "usage: daifugo [--headless] [--frames N] [--screenshot FILE]\n");
    return 2;
  }
  engine::AppOptions appOptions;
  appOptions.headless = options.headless;
  engine::App app(appOptions);
  if (!app.ok()) {
    std::fprintf(stderr, "daifugo: cannot open the %s\n", options.headless ? "renderer" : "window");
    return 1;
  }
  RegisterScenes();
  engine::SceneManager::LoadSceneImmediate("splash");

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

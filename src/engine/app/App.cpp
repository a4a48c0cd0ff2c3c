/*
 * Brings SDL and the renderer up and down and drives the program frame by frame. Run measures the
 * time since the last frame and hands it to Frame, which pumps events, runs the scene phases in a
 * fixed order and draws; then Run sleeps to hold the rate. Draw and event callbacks live in lists
 * that are copied before each pass, so a callback may add or remove others. If SDL fails to start
 * there is no renderer, and pumping and drawing do nothing.
 */
#include "engine/app/App.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include "engine/render/Screen.h"
#include "engine/scene/Log.h"
#include "engine/scene/MainThread.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/ServiceSlot.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

template <class F>
struct Entry {
  int id;
  int order;
  F fn;
};

}  // namespace

struct App::Callbacks {
  // One counter serves both lists, so a draw callback and a listener never share an id.
  int nextId = 1;
  std::vector<Entry<std::function<void(Renderer&)>>> draws;
  std::vector<Entry<std::function<void(const SDL_Event&)>>> listeners;
};

App::App(AppOptions options) : options_(std::move(options)), callbacks_(new Callbacks) {
  if (ServiceSlot<App>::Find()) Log::Warning("engine: a second App was made");
  ServiceSlot<App>::Lend(this);
  // The driver hints must be set before SDL starts, as it reads them when it chooses its drivers.
  if (options_.headless) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
  }
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
    Log::Error(std::string("engine: SDL_Init failed: ") + SDL_GetError());
  } else {
    sdlUp_ = true;
    // Started apart from the video so that a machine without sound gets a warning and still runs.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      Log::Warning(std::string("engine: no audio: ") + SDL_GetError());
    }
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    if (TTF_Init() != 0) Log::Error(std::string("engine: TTF_Init failed: ") + TTF_GetError());
    renderer_ = options_.headless
                    ? Renderer::CreateHeadless(options_.width, options_.height)
                    : Renderer::CreateWindowed(options_.title, options_.width, options_.height);
    if (renderer_) detail::UiAttach(*this);
  }
  detail::TimeReset(!options_.headless);
}

// Teardown order matters: scene objects go while the renderer still exists, and the renderer goes
// before SDL_Quit, which ends the video system under it. The service slot is withdrawn last, so
// App::Current still finds this App in the meantime.
App::~App() {
  detail::DestroyEverything();
  SceneManager::ClearRegistry();
  MainThread::Clear();
  Time::SetTimeScale(1);
  detail::TimeReset(false);
  if (renderer_) detail::UiDetach();
  renderer_.reset();
  if (sdlUp_) {
    if (TTF_WasInit()) TTF_Quit();
    IMG_Quit();
    SDL_Quit();
  }
  ServiceSlot<App>::Withdraw(this);
}

// The screen is the live App's renderer's output (render/ cannot see the App).
int Screen::width() {
  App* app = App::Current();
  return app && app->ok() ? app->renderer().width() : Renderer::kDesignWidth;
}

int Screen::height() {
  App* app = App::Current();
  return app && app->ok() ? app->renderer().height() : Renderer::kDesignHeight;
}

std::string App::videoDriver() const {
  const char* name = sdlUp_ ? SDL_GetCurrentVideoDriver() : nullptr;
  return name ? name : "";
}

App* App::Current() {
  return ServiceSlot<App>::Find();
}

// The order is what components rely on: starts, updates, routines, then late updates. Pending
// scene loads get a turn between these phases. Destroys are applied after the late updates, and
// dead objects are released before drawing.
void App::Frame(float unscaledDelta) {
  detail::TimeBeginFrame(unscaledDelta);
  PumpEvents();
  MainThread::RunPending();
  SceneManager::ProcessPendingLoad(true);
  detail::RunStarts();
  SceneManager::ProcessPendingLoad(true);
  detail::RunUpdates();
  SceneManager::ProcessPendingLoad(true);
  detail::RunRoutines();
  SceneManager::ProcessPendingLoad(true);
  detail::RunLateUpdates();
  detail::ApplyDestroys();
  SceneManager::ProcessPendingLoad();
  detail::ReleaseDead();
  Draw();
}

void App::PumpEvents() {
  if (!sdlUp_) return;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        // Only raises a flag: the current frame still runs to its end, and Run stops before the
        // next one.
        quit_ = true;
        break;
      case SDL_APP_WILLENTERBACKGROUND:
        SetPaused(true);
        break;
      case SDL_APP_DIDENTERFOREGROUND:
        SetPaused(false);
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) SetPaused(true);
        if (e.window.event == SDL_WINDOWEVENT_RESTORED) SetPaused(false);
        break;
      default:
        break;
    }
    // Copied for each event, so a listener added during the pass first hears the next event, and
    // one removed during it is still called for this one.
    auto listeners = callbacks_->listeners;
    for (auto& l : listeners) {
      try {
        l.fn(e);
      } catch (const std::exception& ex) {
        Log::Error(std::string("engine: exception in an event listener: ") + ex.what());
      }
    }
  }
}

void App::Draw() {
  if (!renderer_) return;
  renderer_->Clear(clearColor_);
  auto draws = callbacks_->draws;
  // An exception from one callback is logged and the rest still draw, so the frame is still
  // presented.
  for (auto& d : draws) {
    try {
      d.fn(*renderer_);
    } catch (const std::exception& ex) {
      Log::Error(std::string("engine: exception while drawing: ") + ex.what());
    }
  }
  renderer_->Present();
}

int App::Run() {
  using Clock = std::chrono::steady_clock;
  const auto step =
      std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / 60));
  auto last = Clock::now();
  auto next = last + step;
  bool first = true;
  while (!quit_) {
    auto now = Clock::now();
    // The first frame has no predecessor to measure from, so it takes the fixed step.
    float dt = first ? Time::kFixedStep : std::chrono::duration<float>(now - last).count();
    first = false;
    last = now;
    Frame(dt);
    // At most 60 frames a second, whatever the display's refresh rate.
    now = Clock::now();
    // On time, next moves by exactly one step, so oversleeping does not add up. When late, it
    // restarts from now, so no burst of short frames follows: with a step of about 16.7 ms, a
    // frame ending at 50 ms sets next to about 66.7 ms.
    if (now < next) {
      std::this_thread::sleep_until(next);
      next += step;
    } else {
      next = now + step;
    }
  }
  return 0;
}

int App::AddDrawCallback(int order, std::function<void(Renderer&)> draw) {
  int id = callbacks_->nextId++;
  auto& v = callbacks_->draws;
  // Keeps the list sorted by order, with equal orders in the sequence they were added: a new 10
  // goes after the existing ones in 0, 10, 10, 20. Later entries draw over earlier ones.
  auto at =
      std::upper_bound(v.begin(), v.end(), order, [](int o, const auto& e) { return o < e.order; });
  v.insert(at, {id, order, std::move(draw)});
  return id;
}

void App::RemoveDrawCallback(int id) {
  std::erase_if(callbacks_->draws, [id](auto& e) { return e.id == id; });
}

int App::AddEventListener(std::function<void(const SDL_Event&)> listener) {
  int id = callbacks_->nextId++;
  callbacks_->listeners.push_back({id, 0, std::move(listener)});
  return id;
}

void App::RemoveEventListener(int id) {
  std::erase_if(callbacks_->listeners, [id](auto& e) { return e.id == id; });
}

void App::SetPaused(bool paused) {
  // Minimising and going to the background may both report the same change; only a real switch is
  // broadcast.
  if (paused_ == paused) return;
  paused_ = paused;
  detail::BroadcastApplicationPause(paused);
}

}  // namespace engine

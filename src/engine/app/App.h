#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/math/Color.h"
#include "engine/render/Renderer.h"

union SDL_Event;

namespace engine {

struct AppOptions {
  // Headless: SDL's dummy video and audio drivers and a software renderer
  // into a surface of width x height. Otherwise a window.
  bool headless = true;
  std::string title = "VELT36 Daifugo";
  int width = Renderer::kDesignWidth;
  int height = Renderer::kDesignHeight;
};

// The frame loop. One App at a time; it brings SDL up (video, audio, events,
// image and font libraries) and takes everything down when destroyed: every
// node (scene and survivors) is destroyed, scene registrations and posted
// work are dropped.
//
// A frame: the clocks advance; SDL events are handled (window close, pause);
// work posted with MainThread::Post runs; pending Starts; Update; routines;
// LateUpdate; deferred destroys; a scene load that is due; drawing (clear,
// draw callbacks in order, present).
class App {
 public:
  explicit App(AppOptions options = {});
  ~App();
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  // The live App, or nullptr.
  static App* Current();

  Renderer& renderer() { return *renderer_; }
  const AppOptions& options() const { return options_; }
  // False when the backend could not be made (no display, for example).
  bool ok() const { return renderer_ != nullptr; }
  // The name of SDL's video driver in use ("x11", "wayland", "offscreen",
  // "dummy"...); empty when SDL is not up.
  std::string videoDriver() const;

  // Runs one frame lasting `unscaledDelta` seconds (capped by Time).
  void Frame(float unscaledDelta);
  // Runs frames on the wall clock, at most 60 a second, until Quit or the
  // window is closed. Returns the exit status.
  int Run();
  void Quit() { quit_ = true; }
  bool quitRequested() const { return quit_; }

  void SetClearColor(Color color) { clearColor_ = color; }
  Color clearColor() const { return clearColor_; }

  // Drawing after the clear, lowest `order` first. Returns an id.
  int AddDrawCallback(int order, std::function<void(Renderer&)> draw);
  void RemoveDrawCallback(int id);
  // Every SDL event the frame takes from the queue (input for the UI).
  int AddEventListener(std::function<void(const SDL_Event&)> listener);
  void RemoveEventListener(int id);

  // The application went to the background (true) or came back; sends
  // OnApplicationPause to every enabled component. Minimising the window
  // does the same.
  void SetPaused(bool paused);
  bool paused() const { return paused_; }

 private:
  void PumpEvents();
  void Draw();

  struct Callbacks;
  AppOptions options_;
  std::unique_ptr<Renderer> renderer_;
  std::unique_ptr<Callbacks> callbacks_;
  Color clearColor_ = Color::black();
  bool quit_ = false;
  bool paused_ = false;
  bool sdlUp_ = false;
};

namespace detail {
// The canvas passes' side of the App, defined with them (canvas/UiSystem.cpp):
// made with the App's renderer, undone before it goes.
void UiAttach(App& app);
void UiDetach();
}  // namespace detail

}  // namespace engine

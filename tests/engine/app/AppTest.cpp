/*
 * Runs the application headless and checks drawing, screenshots, design-frame fitting, events and
 * teardown. The fixture tests share its app and frames; an event queued with SDL_PushEvent has no
 * effect until a frame runs, so a test pushes, steps or runs, and then looks. Tests that need
 * other options, or the moment of destruction, build an App of their own.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>

#include "engine/app/App.h"
#include "engine/app/FrameDriver.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Time.h"
#include "support/HeadlessApp.h"

namespace {

class AppTest : public support::HeadlessApp {};

TEST_F(AppTest, HeadlessBackendDrawsTheDesignFrameAndWritesAPng) {
  ASSERT_TRUE(app.ok());
  EXPECT_TRUE(app.renderer().headless());
  EXPECT_EQ(app.renderer().width(), 640);
  EXPECT_EQ(app.renderer().height(), 1136);
  app.SetClearColor(engine::Color::FromRGBA8(200, 40, 90));
  std::vector<int> drawn;
  app.AddDrawCallback(2, [&](engine::Renderer&) { drawn.push_back(2); });
  // Added second but with the lower number, so a draw order of 1, 2 shows that the number decides
  // and not the order of adding. The returned id is kept for the removal below.
  int first = app.AddDrawCallback(1, [&](engine::Renderer& r) {
    drawn.push_back(1);
    SDL_Rect box{10, 10, 20, 20};
    SDL_SetRenderDrawColor(r.sdl(), 0, 255, 0, 255);
    SDL_RenderFillRect(r.sdl(), &box);
  });
  frames.Step();
  EXPECT_EQ(drawn, (std::vector<int>{1, 2}));

  auto path = std::filesystem::temp_directory_path() /
              ("engine_shot_" + std::to_string(::getpid()) + ".png");
  ASSERT_TRUE(app.renderer().Screenshot(path.string()));
  SDL_Surface* img = IMG_Load(path.string().c_str());
  ASSERT_NE(img, nullptr);
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(img, SDL_PIXELFORMAT_RGBA32, 0);
  // RGBA32 keeps red, green and blue in that byte order on any platform. Rows are pitch bytes
  // apart, which can be more than w * 4.
  auto pixel = [&](int x, int y) {
    auto* p = static_cast<Uint8*>(rgba->pixels) + y * rgba->pitch + x * 4;
    return std::vector<int>{p[0], p[1], p[2]};
  };
  EXPECT_EQ(rgba->w, 640);
  // (300, 600) lies outside the box and shows the clear colour; (15, 15) lies within its span of
  // 10 to 29.
  EXPECT_EQ(pixel(300, 600), (std::vector<int>{200, 40, 90}));
  EXPECT_EQ(pixel(15, 15), (std::vector<int>{0, 255, 0}));
  SDL_FreeSurface(rgba);
  SDL_FreeSurface(img);
  std::filesystem::remove(path);

  app.RemoveDrawCallback(first);
  drawn.clear();
  frames.Step();
  EXPECT_EQ(drawn, (std::vector<int>{2}));
}

TEST_F(AppTest, DesignFrameFitsKeepingItsAspect) {
  engine::Renderer::Fit fit = app.renderer().DesignFit();
  EXPECT_FLOAT_EQ(fit.scale, 1.0f);
  EXPECT_FLOAT_EQ(fit.x, 0.0f);
}

TEST(AppWide, DesignFrameIsCentredOnAWideScreen) {
  engine::AppOptions options;
  options.width = 1280;
  options.height = 1136;
  engine::App app(options);
  engine::Renderer::Fit fit = app.renderer().DesignFit();
  EXPECT_FLOAT_EQ(fit.scale, 1.0f);
  // The 640-wide design frame at scale 1 leaves 1280 - 640 = 640 spare pixels, half of them on
  // each side.
  EXPECT_FLOAT_EQ(fit.x, 320.0f);
}

TEST_F(AppTest, QuitEventEndsTheRunLoopAndEventsReachListeners) {
  int seen = 0;
  app.AddEventListener([&](const SDL_Event& e) { seen += e.type == SDL_QUIT; });
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  EXPECT_EQ(app.Run(), 0);  // the first frame takes the event and the loop ends
  EXPECT_TRUE(app.quitRequested());
  EXPECT_EQ(seen, 1);
}

TEST_F(AppTest, MinimisingTheWindowPausesTheApplication) {
  SDL_Event e{};
  e.type = SDL_APP_WILLENTERBACKGROUND;
  SDL_PushEvent(&e);
  frames.Step();
  EXPECT_TRUE(app.paused());
  e.type = SDL_APP_DIDENTERFOREGROUND;
  SDL_PushEvent(&e);
  frames.Step();
  EXPECT_FALSE(app.paused());
}

TEST(AppLifetime, DestroyingTheAppDestroysEveryNodeAndForgetsScenes) {
  engine::Ref<engine::Node> scene;
  engine::Ref<engine::Node> survivor;
  {
    engine::App app;
    engine::SceneManager::Register("s", [] {});
    scene = engine::SceneManager::CreateRoot("a");
    engine::Node& kept = engine::SceneManager::CreateRoot("b");
    engine::SceneManager::DontDestroyOnLoad(kept);
    survivor = kept;
    engine::FrameDriver(app).Step(3);
    EXPECT_EQ(engine::Time::frameCount(), 3);
  }
  // Both references outlive their nodes and now test false, even the one kept across scene loads.
  EXPECT_FALSE(scene);
  EXPECT_FALSE(survivor);
  // A second App in the same process starts with no scenes, roots or frame count left over from
  // the first.
  engine::App again;
  EXPECT_FALSE(engine::SceneManager::IsRegistered("s"));
  EXPECT_TRUE(engine::SceneManager::Roots().empty());
  EXPECT_EQ(engine::Time::frameCount(), 0);
}

}  // namespace

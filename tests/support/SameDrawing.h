#pragma once

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/app/App.h"
#include "engine/canvas/UiSystem.h"
#include "engine/render/DrawList.h"
#include "engine/render/Renderer.h"

namespace support {

// Draws the current frame twice on the headless renderer, once with the
// draw list's own drawing and once with every shape drawn by SDL, and
// expects the very same pixels. Nothing moves between the two.
inline void ExpectOwnDrawingMatchesSdl(engine::App& app, const std::string& what) {
  engine::Renderer& r = app.renderer();
  SDL_Surface* s = r.surface();
  ASSERT_NE(s, nullptr);
  std::vector<Uint32> shots[2];
  for (int own = 0; own < 2; ++own) {
    engine::DrawList::SetOwnRasterising(own == 1);
    r.Clear(app.clearColor());
    engine::detail::RenderFrame(r);
    SDL_RenderFlush(r.sdl());
    auto& px = shots[own];
    px.resize(static_cast<std::size_t>(s->w) * s->h);
    for (int y = 0; y < s->h; ++y)
      std::memcpy(px.data() + static_cast<std::size_t>(y) * s->w,
                  static_cast<Uint8*>(s->pixels) + y * s->pitch,
                  static_cast<std::size_t>(s->w) * 4);
  }
  engine::DrawList::SetOwnRasterising(true);
  std::size_t differ = 0, first = 0;
  for (std::size_t i = 0; i < shots[0].size(); ++i) {
    if (shots[0][i] != shots[1][i] && differ++ == 0) first = i;
  }
  EXPECT_EQ(differ, 0u) << what << ": " << differ << " pixels differ, the first at x "
                        << first % s->w << " y " << first / s->w << ": SDL " << std::hex
                        << shots[0][first] << ", own " << shots[1][first];
}

}  // namespace support

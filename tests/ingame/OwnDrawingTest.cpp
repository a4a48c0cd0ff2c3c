// The headless frame drawn by the draw list itself is SDL's frame, pixel for
// pixel: the widget gallery's pages and an offline match from the deal on.

#include <gtest/gtest.h>

#include <string>

#include "engine/scene/SceneManager.h"
#include "ingame/MatchSceneFixture.h"
#include "support/HeadlessApp.h"
#include "support/SameDrawing.h"
#include "support/UiDriver.h"
#include "ui/dev/Gallery.h"

namespace {

class OwnDrawingGalleryTest : public support::HeadlessApp {};

TEST_F(OwnDrawingGalleryTest, TheGalleryIsDrawnAsSdlDrawsIt) {
  ui::dev::RegisterGallery();
  ASSERT_TRUE(engine::SceneManager::LoadSceneImmediate("gallery"));
  for (int step = 0; step < 6; ++step) {
    frames.Step(step == 0 ? 2 : 15);
    support::ExpectOwnDrawingMatchesSdl(app, "gallery after step " + std::to_string(step));
  }
}

class OwnDrawingMatchTest : public MatchSceneFixture {};

TEST_F(OwnDrawingMatchTest, AMatchIsDrawnAsSdlDrawsIt) {
  SetUpOffline();
  ASSERT_NE(LoadMatch(), nullptr);
  // The introduction, the deal, the trade and the first plays.
  for (int step = 0; step < 24; ++step) {
    frames.Step(30);
    support::ExpectOwnDrawingMatchesSdl(
        app, "match after " + std::to_string((step + 1) * 30) + " frames");
  }
}

}  // namespace

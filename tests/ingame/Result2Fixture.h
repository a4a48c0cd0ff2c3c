#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Template.h"
#include "ingame/ViewFixture.h"
#include "ingame/views/Result2/Result2.h"
#include "match/GameResult.h"
#include "ui/Layout.h"
#include "ui/MenuPopup.h"
#include "ui/PopupLayer.h"

// The second result screen on the match's canvas with the popup layer above
// it (the reward notices open under the popup manager), the match's sounds
// loaded and four seats at the table.
class Result2Fixture : public ViewFixture {
 protected:
  static constexpr const char* kScreen = "Canvas/popup_node/Result2";
  static constexpr const char* kContent = "Canvas/popup_node/Result2/scroll_view/content";

  void SetUp() override {
    ViewFixture::SetUp();
    sound->LoadBuiltinSlots();
    Seats();
    // As in the match scene: the screen's parent below the popup layer.
    popupNode = &ui::Stretch(*canvas, "popup_node");
    PopupLayer::Build(*canvas);
    frames.Step();
  }

  mallowfen::daifugo::Result2& Open(std::shared_ptr<mallowfen::daifugo::GameResult> r) {
    auto& screen = engine::Instantiate(mallowfen::daifugo::Result2Template(), popupNode);
    screen.Show(std::move(r), [this] { ++finishes; });
    return screen;
  }

  static std::shared_ptr<mallowfen::daifugo::GameResult> NewResult() {
    return std::make_shared<mallowfen::daifugo::GameResult>();
  }
  static mallowfen::daifugo::GameResult::BasicEvent Event(int type, const char* name, int before,
                                                          int after) {
    mallowfen::daifugo::GameResult::BasicEvent e;
    e.basicEventType = type;
    e.basicEventName = name;
    e.basicGetEventPoint = 30;
    e.basicTotalEventPoint = 1200;
    e.basicBeforeRanking = before;
    e.basicAfterRanking = after;
    return e;
  }

  std::string Block(const std::string& block, const std::string& rest = "") const {
    return std::string(kContent) + "/" + block + (rest.empty() ? "" : "/" + rest);
  }
  bool OkShown() const { return ui.IsActive(std::string(kScreen) + "/btn_ok"); }
  // Frames until the OK button shows, at most `limit`.
  int FramesUntilOk(int limit = 60 * 60) {
    for (int i = 0; i < limit; ++i) {
      if (OkShown()) return i;
      frames.Step();
    }
    return -1;
  }

  int finishes = 0;
  engine::Node* popupNode = nullptr;
};

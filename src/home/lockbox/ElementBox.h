#pragma once

#include <chrono>
#include <functional>
#include <vector>

#include "engine/canvas/Image.h"
#include "engine/canvas/Text.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

// The box held and the time left to open it: minutes and seconds, the
// minutes uncapped, counted down on the date clock; at 00:00 it calls
// back once.
class ElementBox : public engine::Component {
 public:
  using OnBoxTimeUp = std::function<void()>;

  engine::Ref<engine::Text> txtTime;
  engine::Ref<engine::Image> imgBox;
  std::vector<engine::SpritePtr> spBoxs;  // by box type
  int boxType = 0;
  int time = 0;
  std::chrono::system_clock::time_point lastDate{};
  OnBoxTimeUp onBoxTimeUp;

  // A box type outside the pictures shows none.
  void SetData(int type, int seconds, OnBoxTimeUp timeUp);
  void EnableBox(bool enable);

 protected:
  void Update() override;

 private:
  void Tick();
};

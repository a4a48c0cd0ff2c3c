#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Text;
}

namespace mallowfen::daifugo {

class GameResult;

// What the three result screens share until each is drawn: Show keeps the
// result, writes a caption and finishes on the next frame.
class ResultShell : public engine::Component {
 public:
  using OnFinish = std::function<void()>;

  engine::Ref<engine::Text> txtCaption;
  std::shared_ptr<GameResult> result;

  void Show(std::shared_ptr<GameResult> r, OnFinish onFinish);

 protected:
  void Update() override;
  virtual std::string Caption() const = 0;

 private:
  OnFinish pending_;
  bool shown_ = false;
};

// The event blocks.
class Result2 : public ResultShell {
 protected:
  std::string Caption() const override { return "Result 2"; }
};

}  // namespace mallowfen::daifugo

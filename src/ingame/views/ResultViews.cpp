/*
 * Keeps the finish callback given to Show and calls it once from Update, on the second update
 * after Show; an empty callback is simply never called.
 */
#include "ingame/views/ResultViews.h"

#include <utility>

#include "engine/text/Text.h"
#include "match/GameResult.h"

namespace mallowfen::daifugo {

void ResultShell::Show(std::shared_ptr<GameResult> r, OnFinish onFinish) {
  result = std::move(r);
  pending_ = std::move(onFinish);
  shown_ = false;
  if (engine::Text* t = txtCaption.get()) t->text = Caption();
}

void ResultShell::Update() {
  if (!pending_) return;
  // One frame on screen before it finishes.
  if (!shown_) {
    shown_ = true;
    return;
  }
  OnFinish finish = std::move(pending_);
  // Cleared before the call, so that a finish which calls Show again does not lose its new
  // callback.
  pending_ = nullptr;
  finish();
}

}  // namespace mallowfen::daifugo

/*
 * Plays out a script in place of a movie. Poll counts down frames until prepared and until
 * started, then adds up frame time until the end. Steps are reported through the base class's
 * Notify functions, which may call straight back into BeginPlay or EndPlayback.
 */
#include "engine/video/ScriptedVideoPlayer.h"

#include "engine/scene/Time.h"

namespace engine {

void ScriptedVideoPlayer::BeginPrepare() {
  ++prepareCount_;
  step_ = Step::Preparing;
  framesLeft_ = script_.prepareFrames;
}

void ScriptedVideoPlayer::BeginPlay() {
  ++playbackCount_;
  step_ = Step::Starting;
  framesLeft_ = script_.startFrames;
  playedFor_ = 0;
}

void ScriptedVideoPlayer::EndPlayback() {
  step_ = Step::None;
}

void ScriptedVideoPlayer::CompletePrepare() {
  if (step_ != Step::Preparing) return;
  // Cleared before notifying, because NotifyPrepared may run BeginPlay, which sets Starting;
  // clearing afterwards would lose that step.
  step_ = Step::None;
  if (!script_.prepareError.empty()) {
    NotifyError(script_.prepareError);
    return;
  }
  VideoFrame frame;
  frame.width = script_.width;
  frame.height = script_.height;
  frame.rgba.assign(static_cast<std::size_t>(frame.width * frame.height * 4), 0x80);
  ShowFrame(std::move(frame));
  NotifyPrepared();  // may begin playing
}

void ScriptedVideoPlayer::Fail(const std::string& message) {
  NotifyError(message);
}

void ScriptedVideoPlayer::Finish() {
  if (step_ != Step::Playing) return;
  if (!looping()) step_ = Step::None;
  playedFor_ = 0;
  NotifyEnded();
}

void ScriptedVideoPlayer::Poll() {
  switch (step_) {
    case Step::None:
      return;
    case Step::Preparing:
      if (framesLeft_ < 0) return;
      if (--framesLeft_ <= 0) CompletePrepare();
      return;
    case Step::Starting:
      if (--framesLeft_ > 0) return;
      step_ = Step::Playing;
      NotifyStarted();
      return;
    case Step::Playing:
      playedFor_ += Time::unscaledDeltaTime();
      // The small tolerance lets ten steps of 0.1 s end a one-second script despite rounding.
      if (script_.length >= 0 && playedFor_ >= script_.length - 1e-6) Finish();
      return;
  }
}

}  // namespace engine

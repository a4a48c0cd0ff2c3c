#pragma once

#include <string>

#include "engine/video/VideoPlayer.h"

namespace engine {

// A video player for tests of the screens that show movies: it plays no file,
// it follows a script counted in frames and seconds of the frame clock. Its
// default script prepares on the first frame after Prepare, starts on the
// first frame after Play and ends one second later. The test can also decide
// each step itself (CompletePrepare, Fail, Finish) and reads back what was
// asked of the player.
class ScriptedVideoPlayer : public VideoPlayer {
 public:
  struct Script {
    // Frames from Prepare to prepared; -1 never (the prepare time-out, or the
    // test, decides).
    int prepareFrames = 1;
    // When not empty, preparing fails with this message instead.
    std::string prepareError;
    // Frames from Play on a prepared player to started.
    int startFrames = 1;
    // Seconds from started to ended; less than 0 never ends by itself.
    double length = 1;
    // Size of the placeholder picture shown once prepared.
    int width = 16;
    int height = 9;
  };

  ScriptedVideoPlayer() = default;
  explicit ScriptedVideoPlayer(Script script) : script_(std::move(script)) {}
  ~ScriptedVideoPlayer() override = default;

  void SetScript(Script script) { script_ = std::move(script); }
  const Script& script() const { return script_; }

  // Drive the player by hand: each acts at once, as the backend would.
  void CompletePrepare();
  void Fail(const std::string& message);
  void Finish();

  // What the player was asked to do: preparations begun (a Play on an
  // unprepared player begins one) and playbacks begun.
  int prepareCount() const { return prepareCount_; }
  int playbackCount() const { return playbackCount_; }

 protected:
  void BeginPrepare() override;
  void BeginPlay() override;
  void EndPlayback() override;
  void Poll() override;

 private:
  enum class Step { None, Preparing, Starting, Playing };
  Script script_;
  Step step_ = Step::None;
  int framesLeft_ = 0;
  double playedFor_ = 0;
  int prepareCount_ = 0;
  int playbackCount_ = 0;
};

}  // namespace engine

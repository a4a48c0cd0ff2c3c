#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/Signal.h"
#include "engine/scene/Component.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class AudioChannel;

// One decoded picture: RGBA bytes, row after row, width x height x 4.
struct VideoFrame {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
  double time = 0;  // presentation time in seconds from the start
};

// Plays a movie from a URL on a node. Prepare opens the source and decodes
// up to the first picture; Play starts (preparing first when needed); Stop
// stops and lets go of the source, so that the next Play prepares again.
// Disabling the component stops it too.
//
// Events are raised on the main thread during the component's Update:
// `prepared` when the first picture is ready, `started` when playing begins,
// `ended` when the last picture's time has passed (each time round when
// looping), `error` with a message when the source cannot be opened or
// decoded, or when preparing takes longer than the prepare time-out. Events
// that were due when Stop is called are dropped.
//
// The picture showing is `currentFrame()`; `Texture(renderer)` keeps an SDL
// texture of it up to date, and SetRenderOverScreen draws it over the whole
// output, fitted inside with its aspect kept. The sound goes to the mixer
// channel given to SetAudioOutput (none: the movie plays silently).
//
// The backend (FfmpegVideoPlayer, ScriptedVideoPlayer) derives from this and
// reports through the Notify functions.
class VideoPlayer : public Component {
 public:
  enum class State { Idle, Preparing, Prepared, Playing, Ended, Failed };
  static constexpr double kDefaultPrepareTimeout = 15;

  ~VideoPlayer() override;

  // A new URL stops what plays.
  void SetUrl(std::string url);
  const std::string& url() const { return url_; }
  void SetLooping(bool looping) { looping_ = looping; }
  bool looping() const { return looping_; }
  // Seconds (real time) that preparing may take before it fails.
  void SetPrepareTimeout(double seconds) { prepareTimeout_ = seconds; }
  double prepareTimeout() const { return prepareTimeout_; }
  // The channel the movie's sound plays on (its first audio track); the
  // channel must outlive the player or be unset first.
  void SetAudioOutput(AudioChannel* channel) { audioOutput_ = channel; }
  AudioChannel* audioOutput() const { return audioOutput_; }

  void Prepare();
  void Play();
  void Stop();

  State state() const { return state_; }
  // Prepared, and still so while playing.
  bool isPrepared() const { return state_ == State::Prepared || state_ == State::Playing; }
  bool isPlaying() const { return state_ == State::Playing; }

  // The picture showing (the first one once prepared), or nullptr.
  const VideoFrame* currentFrame() const { return frame_.rgba.empty() ? nullptr : &frame_; }
  // Counts the pictures shown; changes whenever currentFrame does.
  std::uint64_t frameSerial() const { return frameSerial_; }
  // Seconds from the start of the picture showing.
  double time() const { return frame_.time; }

  // A streaming texture of `renderer` holding the picture showing, or
  // nullptr without one. Owned by the player.
  SDL_Texture* Texture(SDL_Renderer* renderer);
  // Draws the movie over the output while it plays (draw order `order`).
  void SetRenderOverScreen(bool on, int order = 1000);

  Signal<VideoPlayer&> prepared;
  Signal<VideoPlayer&> started;
  Signal<VideoPlayer&> ended;
  Signal<VideoPlayer&, const std::string&> error;

 protected:
  VideoPlayer() = default;

  // Backend. BeginPrepare starts opening url() and reports NotifyPrepared or
  // NotifyError; BeginPlay starts playing a prepared movie and reports
  // NotifyStarted and NotifyEnded; EndPlayback stops everything and lets go
  // of the source (also while preparing; it must be safe to call twice);
  // Poll runs at every Update while the player is not idle.
  virtual void BeginPrepare() = 0;
  virtual void BeginPlay() = 0;
  virtual void EndPlayback() = 0;
  virtual void Poll() {}

  void NotifyPrepared();
  void NotifyStarted();
  void NotifyEnded();
  void NotifyError(const std::string& message);
  // Shows a new picture.
  void ShowFrame(VideoFrame frame);

  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  enum class Event { Prepared, Started, Ended, Error };
  void StartPreparing();
  void Emit();
  void ReleaseDrawing();

  std::string url_;
  bool looping_ = false;
  double prepareTimeout_ = kDefaultPrepareTimeout;
  AudioChannel* audioOutput_ = nullptr;
  State state_ = State::Idle;
  bool playWhenPrepared_ = false;
  double prepareStartedAt_ = 0;
  std::vector<std::pair<Event, std::string>> pending_;
  VideoFrame frame_;
  std::uint64_t frameSerial_ = 0;
  SDL_Texture* texture_ = nullptr;
  SDL_Renderer* textureRenderer_ = nullptr;
  std::uint64_t textureSerial_ = 0;
  int drawCallback_ = 0;
};

}  // namespace engine

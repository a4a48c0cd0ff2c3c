/*
 * Runs the movie state machine shared by the backends and draws the current picture. Calls such as
 * Play move state_ and call the backend, which answers through the Notify functions; these check
 * state_, so late reports are dropped, and queue events in pending_. Update polls the backend and
 * then hands the queue to listeners, so no listener runs inside Play or a Notify call. Pictures
 * take a separate path: ShowFrame stores one and raises frameSerial_, which Texture compares to
 * decide on an upload.
 */
#include "engine/video/VideoPlayer.h"

#include <SDL.h>

#include <algorithm>

#include "engine/app/App.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Time.h"

namespace engine {

// The derived part is already gone here, so the pure virtual EndPlayback cannot be called;
// stopping happens in OnDestroy.
VideoPlayer::~VideoPlayer() {
  ReleaseDrawing();
}

void VideoPlayer::SetUrl(std::string url) {
  if (url == url_) return;
  Stop();
  url_ = std::move(url);
}

void VideoPlayer::StartPreparing() {
  // Must come first: NotifyError ignores an idle or failed player, so an empty URL would otherwise
  // go unreported.
  state_ = State::Preparing;
  prepareStartedAt_ = Time::realtimeSinceStartup();
  if (url_.empty()) {
    NotifyError("no URL to play");
    return;
  }
  BeginPrepare();
}

void VideoPlayer::Prepare() {
  if (state_ == State::Preparing || state_ == State::Prepared || state_ == State::Playing) return;
  if (state_ == State::Ended) EndPlayback();
  StartPreparing();
}

void VideoPlayer::Play() {
  switch (state_) {
    case State::Playing:
      return;
    case State::Prepared:
      state_ = State::Playing;
      BeginPlay();
      return;
    case State::Preparing:
      playWhenPrepared_ = true;
      return;
    case State::Ended:
      EndPlayback();
      [[fallthrough]];
    case State::Idle:
    case State::Failed:
      // Set before StartPreparing, because a failure there clears it and a backend may report
      // prepared at once.
      playWhenPrepared_ = true;
      StartPreparing();
      return;
  }
}

void VideoPlayer::Stop() {
  if (state_ == State::Idle) return;
  EndPlayback();
  state_ = State::Idle;
  playWhenPrepared_ = false;
  pending_.clear();
}

void VideoPlayer::NotifyPrepared() {
  if (state_ != State::Preparing) return;
  state_ = State::Prepared;
  pending_.emplace_back(Event::Prepared, std::string());
  if (playWhenPrepared_) {
    playWhenPrepared_ = false;
    state_ = State::Playing;
    BeginPlay();
  }
}

void VideoPlayer::NotifyStarted() {
  if (state_ == State::Playing) pending_.emplace_back(Event::Started, std::string());
}

void VideoPlayer::NotifyEnded() {
  if (state_ != State::Playing) return;
  pending_.emplace_back(Event::Ended, std::string());
  // A looping movie stays Playing, so NotifyEnded is accepted again after the next round.
  if (!looping_) state_ = State::Ended;
}

void VideoPlayer::NotifyError(const std::string& message) {
  if (state_ == State::Idle || state_ == State::Failed) return;
  EndPlayback();
  state_ = State::Failed;
  playWhenPrepared_ = false;
  pending_.emplace_back(Event::Error, message);
}

void VideoPlayer::ShowFrame(VideoFrame frame) {
  frame_ = std::move(frame);
  ++frameSerial_;
}

void VideoPlayer::Update() {
  // A time-out leaves the state Failed, so Poll is skipped but Emit still delivers the error in
  // this same Update.
  if (state_ == State::Preparing &&
      Time::realtimeSinceStartup() - prepareStartedAt_ > prepareTimeout_) {
    NotifyError("preparing the movie timed out");
  }
  if (state_ != State::Idle && state_ != State::Failed) Poll();
  Emit();
}

void VideoPlayer::Emit() {
  // A listener may stop, replay or destroy the player.
  std::shared_ptr<detail::Life> life = this->life();
  while (!pending_.empty()) {
    // Copied out and erased before emitting, because a listener may call Stop, which clears
    // pending_.
    auto [event, message] = pending_.front();
    pending_.erase(pending_.begin());
    switch (event) {
      case Event::Prepared:
        prepared.Emit(*this);
        break;
      case Event::Started:
        started.Emit(*this);
        break;
      case Event::Ended:
        ended.Emit(*this);
        break;
      case Event::Error:
        error.Emit(*this, message);
        break;
    }
    if (!life->alive) return;
  }
}

void VideoPlayer::OnDisable() {
  Stop();
}

void VideoPlayer::OnDestroy() {
  Stop();
  ReleaseDrawing();
}

SDL_Texture* VideoPlayer::Texture(SDL_Renderer* renderer) {
  if (!renderer || frame_.rgba.empty()) return nullptr;
  int w = 0;
  int h = 0;
  if (texture_) SDL_QueryTexture(texture_, nullptr, nullptr, &w, &h);
  if (texture_ && (renderer != textureRenderer_ || w != frame_.width || h != frame_.height)) {
    SDL_DestroyTexture(texture_);
    texture_ = nullptr;
  }
  if (!texture_) {
    texture_ = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING,
                                 frame_.width, frame_.height);
    if (!texture_) return nullptr;
    textureRenderer_ = renderer;
    // A stored picture has a serial of at least 1, so 0 forces an upload into the new texture.
    textureSerial_ = 0;
  }
  if (textureSerial_ != frameSerial_) {
    SDL_UpdateTexture(texture_, nullptr, frame_.rgba.data(), frame_.width * 4);
    textureSerial_ = frameSerial_;
  }
  return texture_;
}

void VideoPlayer::SetRenderOverScreen(bool on, int order) {
  App* app = App::Current();
  // Dropping the earlier callback first keeps a repeated call from drawing twice and lets it
  // change the order.
  if (drawCallback_ != 0 && app) app->RemoveDrawCallback(drawCallback_);
  drawCallback_ = 0;
  if (!on || !app) return;
  std::shared_ptr<detail::Life> life = this->life();
  drawCallback_ = app->AddDrawCallback(order, [this, life](Renderer& r) {
    if (!life->alive || state_ != State::Playing) return;
    SDL_Texture* texture = Texture(r.sdl());
    if (!texture) return;
    // The smaller ratio fits both sides: 16x9 in 1000x1000 gives min(62.5, 111.1), so 1000x562.5
    // placed at y 218.75.
    float scale = std::min(static_cast<float>(r.width()) / static_cast<float>(frame_.width),
                           static_cast<float>(r.height()) / static_cast<float>(frame_.height));
    SDL_FRect to{0, 0, static_cast<float>(frame_.width) * scale,
                 static_cast<float>(frame_.height) * scale};
    to.x = (static_cast<float>(r.width()) - to.w) / 2;
    to.y = (static_cast<float>(r.height()) - to.h) / 2;
    SDL_RenderCopyF(r.sdl(), texture, nullptr, &to);
  });
}

// Runs from both OnDestroy and the destructor; the reset fields make the second run do nothing.
void VideoPlayer::ReleaseDrawing() {
  if (drawCallback_ != 0 && App::Current()) App::Current()->RemoveDrawCallback(drawCallback_);
  drawCallback_ = 0;
  if (texture_) SDL_DestroyTexture(texture_);
  texture_ = nullptr;
  textureRenderer_ = nullptr;
}

}  // namespace engine

#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/video/VideoPlayer.h"

namespace engine {

// Which sources a movie may come from: local files (a path or a file: URL)
// and http or https addresses. Anything else (other protocols, pipes,
// devices, FFmpeg's nesting protocols) is refused before FFmpeg sees it.
enum class VideoSource { File, Network, Refused };
VideoSource ClassifyVideoSource(std::string_view url);

// Movies through FFmpeg (libavformat, libavcodec, libswscale,
// libswresample). A decoder thread opens the source, decodes up to the first
// picture (prepared), then, once playing, keeps a few pictures ahead of the
// clock; Update shows each picture when its time has come. Pictures are
// converted to RGBA (scaled down to at most kMaxSide on the longer side); the
// first audio track is converted to the mixer's format and streamed to the
// channel given to SetAudioOutput.
//
// Only the protocols the source needs are allowed (FFmpeg's protocol
// whitelist: "file" for files; "http,https,tcp,tls" for addresses, so a
// remote playlist cannot reach local files). https verifies the server's
// certificate against the system's authorities or SetCaFile's file.
class FfmpegVideoPlayer : public VideoPlayer {
 public:
  static constexpr int kMaxSide = 1920;
  // Pictures decoded ahead of the one showing.
  static constexpr std::size_t kFramesAhead = 6;
  // Longest wait for network data once playing before the movie fails.
  static constexpr int kReadTimeoutSeconds = 15;

  FfmpegVideoPlayer() = default;
  ~FfmpegVideoPlayer() override;

  // Certificate authorities (PEM) for https sources; empty: the system's.
  void SetCaFile(std::string path) { caFile_ = std::move(path); }
  const std::string& caFile() const { return caFile_; }

 protected:
  void BeginPrepare() override;
  void BeginPlay() override;
  void EndPlayback() override;
  void Poll() override;

 public:
  struct Session;

 private:
  std::string caFile_;
  std::shared_ptr<Session> session_;
  bool preparedSeen_ = false;
  bool startedSent_ = false;
  double clockOrigin_ = 0;  // real time at which movie time 0 shows
};

}  // namespace engine

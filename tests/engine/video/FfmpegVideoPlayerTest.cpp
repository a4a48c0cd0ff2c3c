/*
 * Plays small generated movies through the FFmpeg player without a window and checks its events,
 * pictures and sound. The decoder works on its own thread, so the tests step frames and render the
 * mixer in a loop until the event log shows what they wait for, with a limit on the number of
 * frames. Sources range from plain files to loopback HTTP and HTTPS servers, a server that stays
 * silent and addresses that must be refused. The player's callbacks write to the fixture's log,
 * which is compared as an exact sequence.
 */
#include "engine/video/FfmpegVideoPlayer.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/video/MovieFile.h"
#include "platform/TestTls.h"
#include "support/HeadlessApp.h"

namespace {

using engine::AudioMixer;
using engine::FfmpegVideoPlayer;
using engine::VideoPlayer;
using engine::VideoSource;
using Log = std::vector<std::string>;
using Rgb = std::array<std::uint8_t, 3>;

constexpr Rgb kRed{220, 30, 30};
constexpr Rgb kBlue{30, 30, 220};

// The mixer outlives the app, whose teardown destroys the players that
// stream into it.
struct MixerFirst {
  AudioMixer mixer;
};

class FfmpegVideoPlayerTest : public MixerFirst, public support::HeadlessApp {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run side by side out of each other's folders.
    dir = std::filesystem::temp_directory_path() /
          ("engine_video_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  std::string MakeMovie(const std::string& name, moviefile::Spec spec) {
    std::string path = (dir / name).string();
    // Write returns an empty string on success and the reason otherwise, so a failure shows up in
    // the message of the check.
    std::string failure = moviefile::Write(path, spec);
    EXPECT_EQ(failure, "");
    return path;
  }

  // Makes a player on its own node and connects its events to the log before returning it, so a
  // later Prepare or Play cannot report something unseen. The callbacks capture the fixture.
  FfmpegVideoPlayer& MakePlayer(const std::string& url) {
    auto& node = engine::SceneManager::CreateRoot("movie");
    auto& p = node.AddComponent<FfmpegVideoPlayer>();
    p.SetUrl(url);
    p.prepared.Add([this](VideoPlayer&) { log.push_back("prepared"); });
    p.started.Add([this](VideoPlayer&) { log.push_back("started"); });
    p.ended.Add([this](VideoPlayer&) { log.push_back("ended"); });
    p.error.Add([this](VideoPlayer&, const std::string& m) {
      log.push_back("error");
      // The message is kept apart from the log, so that event sequences can be compared without
      // depending on its wording.
      lastError = m;
    });
    return p;
  }

  // Frames on the fixed step while the decoder thread works; the mixer is
  // rendered as a device would, a frame's worth at a time. Gives the decoder
  // a moment between frames, bounded to a few seconds in all.
  bool StepUntil(const std::function<bool()>& done, int maxFrames = 3000) {
    for (int i = 0; i < maxFrames; ++i) {
      frames.Step();
      // 800 samples a frame at 60 frames a second make 48000 a second.
      auto block = mixer.Render(800);
      heard.insert(heard.end(), block.begin(), block.end());
      // Checked after the step, so at least one frame runs even if the condition already held.
      // Running out of frames gives false, which callers turn into a failure where it matters.
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
  }

  // Compares the middle pixel, allowing a difference of 24 in each colour but none in alpha. With
  // 64 by 48 pixels of four bytes, the offset is (24 * 64 + 32) * 4 = 6272. A missing frame does
  // not match.
  static bool Near(const engine::VideoFrame* f, Rgb want) {
    if (!f) return false;
    std::size_t mid = (static_cast<std::size_t>(f->height / 2) * f->width + f->width / 2) * 4;
    for (int c = 0; c < 3; ++c) {
      if (std::abs(f->rgba[mid + c] - want[c]) > 24) return false;
    }
    return f->rgba[mid + 3] == 255;
  }

  std::filesystem::path dir;
  std::vector<float> heard;
  Log log;
  std::string lastError;
};

// Makes a movie of twice the given number of pictures, red in the first half and blue in the
// second, so the colour on screen tells how far playback has come. At 24 pictures a second, 6 of
// each last half a second.
moviefile::Spec RedThenBlue(int each) {
  moviefile::Spec spec;
  spec.colours.assign(each, kRed);
  spec.colours.insert(spec.colours.end(), each, kBlue);
  return spec;
}

TEST_F(FfmpegVideoPlayerTest, PlaysATinyMovieWithItsSoundHeadless) {
  std::string path = MakeMovie("clip.mkv", RedThenBlue(6));  // half a second
  auto& channel = mixer.CreateChannel();
  auto& player = MakePlayer(path);
  player.SetAudioOutput(&channel);
  player.Prepare();
  ASSERT_TRUE(StepUntil([&] { return !log.empty(); })) << "never prepared";
  // Preparing alone must not start playback, so the log holds this one entry, yet the first
  // picture can already be seen.
  ASSERT_EQ(log, (Log{"prepared"})) << lastError;
  ASSERT_TRUE(player.isPrepared());
  EXPECT_EQ(player.currentFrame()->width, 64);
  EXPECT_EQ(player.currentFrame()->height, 48);
  EXPECT_TRUE(Near(player.currentFrame(), kRed));
  EXPECT_EQ(engine::Renderer::kDesignWidth, 640);  // a texture can be made of it
  EXPECT_NE(player.Texture(app.renderer().sdl()), nullptr);

  // Drops what was rendered while preparing, which would pull the average level down.
  heard.clear();
  player.Play();
  // An error also ends the wait, so a failed playback is reported at once and not after the full
  // frame limit.
  ASSERT_TRUE(StepUntil([&] { return log.size() >= 3 || log.back() == "error"; }));
  EXPECT_EQ(log, (Log{"prepared", "started", "ended"})) << lastError;
  EXPECT_EQ(player.state(), VideoPlayer::State::Ended);
  EXPECT_TRUE(Near(player.currentFrame(), kBlue));
  EXPECT_GE(player.frameSerial(), 2u);
  // Twelve pictures are numbered 0 to 11, so the last begins at 11 / 24 = 0.4583 s. Stored as 458
  // ms it is off by about 0.0003, within the tolerance.
  EXPECT_NEAR(player.time(), 11.0 / 24, 1e-3);  // the last picture's time (ms in Matroska)
  // The sine reached the mixer (RMS of a half-scale sine is about 0.35).
  StepUntil([&] { return !channel.isPlaying(); }, 200);
  double sum = 0;
  for (float s : heard)
    sum += static_cast<double>(s) * s;
  EXPECT_GT(std::sqrt(sum / static_cast<double>(heard.size())), 0.1);
  EXPECT_FALSE(channel.isPlaying());  // the stream finished
}

TEST_F(FfmpegVideoPlayerTest, PlayWithoutPrepareAndAgainAfterTheEnd) {
  moviefile::Spec spec = RedThenBlue(2);
  // Without a sound track or an audio output, playback has to keep time and reach its end on its
  // own.
  spec.sound = false;
  std::string path = MakeMovie("short.mkv", spec);
  auto& player = MakePlayer("file:" + path);
  player.Play();
  // The log may still be empty here, so that is checked before back(), which must not be called on
  // an empty vector.
  ASSERT_TRUE(
      StepUntil([&] { return log.size() >= 3 || (!log.empty() && log.back() == "error"); }));
  EXPECT_EQ(log, (Log{"prepared", "started", "ended"})) << lastError;
  // Playing after the end prepares the movie anew, so the full set of three events comes a second
  // time.
  player.Play();  // from the start again
  ASSERT_TRUE(StepUntil([&] { return log.size() >= 6 || log.back() == "error"; }));
  EXPECT_EQ(log, (Log{"prepared", "started", "ended", "prepared", "started", "ended"}));
}

TEST_F(FfmpegVideoPlayerTest, ALoopingMovieGoesRound) {
  moviefile::Spec spec = RedThenBlue(2);
  spec.sound = false;
  auto& player = MakePlayer(MakeMovie("loop.mkv", spec));
  player.SetLooping(true);
  player.Play();
  ASSERT_TRUE(
      StepUntil([&] { return log.size() >= 4 || (!log.empty() && log.back() == "error"); }));
  // Every round reports its end, but the movie is prepared and started once, so four entries mean
  // two rounds.
  EXPECT_EQ(log, (Log{"prepared", "started", "ended", "ended"})) << lastError;
  EXPECT_TRUE(player.isPlaying());
  // A looping movie does not finish by itself; Stop is what brings the player back to Idle.
  player.Stop();
  EXPECT_EQ(player.state(), VideoPlayer::State::Idle);
}

TEST_F(FfmpegVideoPlayerTest, StopSilencesTheMovieAndANewUrlStopsToo) {
  std::string path = MakeMovie("long.mkv", RedThenBlue(24));  // two seconds
  auto& channel = mixer.CreateChannel();
  auto& player = MakePlayer(path);
  player.SetAudioOutput(&channel);
  player.Play();
  ASSERT_TRUE(
      StepUntil([&] { return log.size() >= 2 || (!log.empty() && log.back() == "error"); }));
  ASSERT_EQ(log, (Log{"prepared", "started"})) << lastError;
  EXPECT_TRUE(channel.isPlaying());
  player.Stop();
  EXPECT_EQ(player.state(), VideoPlayer::State::Idle);
  EXPECT_FALSE(channel.isPlaying());
  EXPECT_EQ(channel.stream(), nullptr);
  // Three seconds outlast the two-second movie, so an end that was still on its way would have
  // shown up.
  frames.StepSeconds(3);
  EXPECT_EQ(log, (Log{"prepared", "started"}));  // no end after a stop

  player.Play();
  ASSERT_TRUE(StepUntil([&] { return log.size() >= 4 || log.back() == "error"; }));
  // The file need not exist: changing the address stops the current movie and leaves the player
  // idle, without opening the new one.
  player.SetUrl(path + ".other");
  EXPECT_EQ(player.state(), VideoPlayer::State::Idle);
  EXPECT_FALSE(channel.isPlaying());
}

TEST_F(FfmpegVideoPlayerTest, SourcesThatCannotBePlayedReportAnError) {
  struct Case {
    const char* name;
    std::string url;
  };
  std::filesystem::path garbage = dir / "garbage.mkv";
  {
    std::FILE* f = std::fopen(garbage.c_str(), "wb");
    std::fputs("this is not a movie", f);
    // Closing writes out the buffered text, so it is done before a player opens the file.
    std::fclose(f);
  }
  std::vector<Case> cases = {
      {"missing file", (dir / "missing.mkv").string()},
      {"not a movie", garbage.string()},
      {"refused protocol", "tcp://127.0.0.1:9"},
      {"refused pipe", "pipe:0"},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.name);
    // The log is shared by all the cases, so it has to start empty for the exact comparison below.
    log.clear();
    auto& player = MakePlayer(tc.url);
    player.Play();
    ASSERT_TRUE(StepUntil([&] { return !log.empty(); }));
    EXPECT_EQ(log, (Log{"error"}));
    EXPECT_FALSE(lastError.empty());
    EXPECT_EQ(player.state(), VideoPlayer::State::Failed);
    // Removes this player before the next case, so that it cannot add events to that case's log.
    player.node().Destroy();
    frames.Step();
  }
}

TEST_F(FfmpegVideoPlayerTest, AServerThatNeverAnswersTimesOutAndStopsAtOnce) {
  // A loopback listener that takes connections but never answers.
  int server = ::socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(server, 0);
  // The port stays zero, which lets the system choose a free one; getsockname reads it back below
  // for the address.
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::bind(server, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  // The system completes connections into this backlog without an accept call, so the player
  // connects and then waits for a reply that does not come.
  ASSERT_EQ(::listen(server, 4), 0);
  socklen_t length = sizeof address;
  ::getsockname(server, reinterpret_cast<sockaddr*>(&address), &length);
  std::string url = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/card.mp4";

  auto& player = MakePlayer(url);
  // The player's own limit of half a second has to end the wait, long before the network read
  // would.
  player.SetPrepareTimeout(0.5);
  player.Play();
  ASSERT_TRUE(StepUntil([&] { return !log.empty(); }));
  EXPECT_EQ(log, (Log{"error"}));
  EXPECT_EQ(lastError, "preparing the movie timed out");

  // Stopping a player that waits for the network does not wait for it: the
  // network read itself would give up only after 15 s, so anything well under
  // that shows Stop cut it short (the margin is for a loaded machine).
  log.clear();
  player.Prepare();
  // Gives the player two frames with its request under way, so that Stop meets it in the middle of
  // waiting.
  frames.Step(2);
  auto before = std::chrono::steady_clock::now();
  player.Stop();
  EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(10));
  ::close(server);
}

// Serves the test's folder on 127.0.0.1 (byte ranges included, as FFmpeg asks
// for them) until destroyed.
template <class Server>
class LoopbackServer {
 public:
  // Forwards the remaining arguments to the server type: none for plain HTTP, the certificate and
  // key for HTTPS.
  template <class... Args>
  LoopbackServer(const std::filesystem::path& folder, Args&&... args)
      : server_(std::forward<Args>(args)...) {
    server_.set_mount_point("/", folder.string());
    // Binding comes before the thread starts, so the port is known and the thread has just the
    // listening left to do.
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // Returns once the server is running, so a player made right afterwards can connect.
    while (!server_.is_running())
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~LoopbackServer() {
    // Stopping makes the listening call return, without which the join would wait forever. The
    // thread uses this object, so it must have ended before the members are destroyed.
    server_.stop();
    thread_.join();
  }
  int port() const { return port_; }

 private:
  Server server_;
  int port_ = 0;
  std::thread thread_;
};

TEST_F(FfmpegVideoPlayerTest, PlaysOverHttp) {
  MakeMovie("card_1001.mkv", RedThenBlue(3));
  // Declared in the test body, so it is gone before TearDown removes the folder it serves.
  LoopbackServer<httplib::Server> server(dir);
  auto& channel = mixer.CreateChannel();
  auto& player = MakePlayer("http://127.0.0.1:" + std::to_string(server.port()) + "/card_1001.mkv");
  player.SetAudioOutput(&channel);
  player.Play();
  ASSERT_TRUE(
      StepUntil([&] { return log.size() >= 3 || (!log.empty() && log.back() == "error"); }));
  EXPECT_EQ(log, (Log{"prepared", "started", "ended"})) << lastError;
  EXPECT_TRUE(Near(player.currentFrame(), kBlue));
}

TEST_F(FfmpegVideoPlayerTest, HttpsVerifiesTheServerCertificate) {
  MakeMovie("card_1002.mkv", RedThenBlue(3));
  platform_test::TestTls tls;
  std::filesystem::path ca = dir / "ca.pem";
  ASSERT_TRUE(tls.WriteCaPem(ca));
  // The certificate is signed by the test's own authority, the one written to ca.pem above.
  LoopbackServer<httplib::SSLServer> server(dir, tls.ServerCert(), tls.ServerKey());
  std::string url = "https://127.0.0.1:" + std::to_string(server.port()) + "/card_1002.mkv";

  // Signed by an authority the system does not know: refused.
  auto& untrusted = MakePlayer(url);
  untrusted.Play();
  ASSERT_TRUE(StepUntil([&] { return !log.empty(); }));
  // The error is the sole entry: the refusal comes before the movie counts as prepared.
  EXPECT_EQ(log, (Log{"error"}));

  // With that authority's certificate as the CA file: plays.
  log.clear();
  auto& trusted = MakePlayer(url);
  // Set before Play, since the connection that needs it is made after that. The first player was
  // given no such file, which is the one difference between the two.
  trusted.SetCaFile(ca.string());
  trusted.Play();
  ASSERT_TRUE(
      StepUntil([&] { return log.size() >= 3 || (!log.empty() && log.back() == "error"); }));
  EXPECT_EQ(log, (Log{"prepared", "started", "ended"})) << lastError;
}

TEST(VideoSourceTest, OnlyFilesAndHttpAddressesAreAccepted) {
  struct Case {
    const char* url;
    VideoSource want;
  };
  // Schemes match in upper or lower case, and text without a scheme is taken as a file path. HTTP
  // addresses need the two slashes, so "https:cdn.example/card.mp4" is refused. The concat,
  // subfile and data entries are FFmpeg protocols and must not pass for file names.
  const Case cases[] = {
      {"/data/movies/title.mkv", VideoSource::File},
      {"movies/title.mkv", VideoSource::File},
      {"file:/data/title.mkv", VideoSource::File},
      {"FILE:title.mkv", VideoSource::File},
      {"http://cdn.example/card_1001.mp4", VideoSource::Network},
      {"HTTPS://cdn.example/card_1001.mp4?token=x", VideoSource::Network},
      {"https:cdn.example/card.mp4", VideoSource::Refused},
      {"ftp://cdn.example/card.mp4", VideoSource::Refused},
      {"tcp://127.0.0.1:80", VideoSource::Refused},
      {"concat:a.mkv|b.mkv", VideoSource::Refused},
      {"subfile,,start,0,end,0,,:/etc/passwd", VideoSource::Refused},
      {"data:video/mp4;base64,AAAA", VideoSource::Refused},
      {"", VideoSource::Refused},
  };
  for (const Case& tc : cases) {
    EXPECT_EQ(engine::ClassifyVideoSource(tc.url), tc.want) << tc.url;
  }
}

}  // namespace

// daifugo-online: headless online matches against the reference server.
//
//   daifugo-online --operator FILE [--clients N] [--seed S] [--kill-one] [--data-root DIR]
//
// Starts N client processes. Each one gets a device key and a user, logs in
// and fetches the match server through the game's own API pipeline, then
// matches, plays with automatic play through SocketClientListner and finishes
// one match. With --kill-one the first client is killed once its match runs
// and started again on the same data folder: it finds the stored match,
// rejoins and finishes. Prints one line "clients N finished N rejoined R" and
// exits 0 when every client finished its match.
//
// The clients' data folders go into a folder of the tool's own, made inside
// DIR (or in the temporary folder when none is given) and removed at the
// end with everything in it; nothing else in DIR is touched. On SIGTERM,
// SIGINT or SIGHUP it stops its clients (by their process ids), removes
// that folder and exits 128 + the signal.
//
// A client process (internal): daifugo-online --client --operator FILE --data-dir DIR
// prints "inplay" once its match runs and "finished place P" at the end.
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "../common/Arguments.h"
#include "../common/RealTimeFrames.h"
#include "api/Client.h"
#include "api/Reply.h"
#include "api/protocol/getMultiServerInfo.h"
#include "data/CoreServices.h"
#include "data/GameData.h"
#include "data/master/MasterData.h"
#include "engine/app/App.h"
#include "engine/app/FrameDriver.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "foundation/ConstDefine.h"
#include "foundation/RijndaelCrypt.h"
#include "foundation/Utility.h"
#include "match/Game.h"
#include "match/client/HeadlessMatchAppService.h"
#include "match/client/OnlineTableDriver.h"
#include "match/client/RecordingMatchLinkScreens.h"
#include "match/client/SocketClientListner.h"
#include "platform/Credentials.h"
#include "platform/Http.h"
#include "platform/OperatorConfig.h"
#include "platform/Paths.h"
#include "platform/Settings.h"

namespace {

namespace d = mallowfen::daifugo;

constexpr const char* kUsage =
    "usage: {} --operator FILE [--clients N] [--seed S] [--kill-one] [--data-root DIR]\n"
    "  --operator FILE  the operator file refserver wrote (--write-operator)\n"
    "  --clients N      headless clients, 1 to 4 (default 4); the server fills\n"
    "                   the other seats with CPU players\n"
    "  --seed S         a whole number naming the run (default 7)\n"
    "  --kill-one       kill the first client mid-match; it rejoins and finishes\n"
    "  --data-root DIR  where the clients' data folders go: a folder of this\n"
    "                   tool's own inside DIR, removed at the end (default: the\n"
    "                   temporary folder)\n";

// The usage with the name this tool was started under ("daifugo-sim online"
// when that started it).
std::string UsageFor(const std::string& program) {
  std::string text = kUsage;
  text.replace(text.find("{}"), 2, program);
  return text;
}

// The signal that asked the runner to stop, 0 while none did.
volatile std::sig_atomic_t gStopSignal = 0;

void OnStopSignal(int sig) {
  gStopSignal = sig;
}

// One API command through the client; false (with the reason on stderr) when
// it could not be sent, did not finish or did not succeed.
bool Call(tools::RealTimeFrames& frames, const char* what,
          const std::function<bool(ClientBase::OnResultDelegate)>& send,
          ClientBase::ProtocolPtr* reply) {
  bool done = false;
  int result = -1;
  if (!send([&](ClientBase::RESULTTYPE r, ClientBase::ProtocolPtr p) {
        result = r;
        if (reply) *reply = std::move(p);
        done = true;
      })) {
    std::fprintf(stderr, "daifugo-online: %s could not be sent\n", what);
    return false;
  }
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!done && std::chrono::steady_clock::now() < deadline) {
    frames.Step();
    // The reply is read in a frame (the game polls its transfers once per
    // frame), so the loop sleeps until the next one: waiting on the sockets
    // would spin while a reply that arrived waits for its frame.
    std::this_thread::sleep_for(frames.UntilNext());
  }
  if (!done) {
    std::fprintf(stderr, "daifugo-online: %s got no answer\n", what);
    return false;
  }
  if (result != ClientBase::SUCCESS) {
    const char* why = result == ClientBase::WWW_FAILED    ? " (server unreachable or refused)"
                      : result == ClientBase::WWW_TIMEOUT ? " (timed out)"
                                                          : "";
    std::fprintf(stderr, "daifugo-online: %s failed with result %d%s\n", what, result, why);
    return false;
  }
  return true;
}

int RunClient(const std::string& operatorFile, const std::string& dataDir) {
  const std::string_view startArgs[] = {"--operator", operatorFile, "--data-dir", dataDir};
  CoreServices::Result started = CoreServices::Install(startArgs, /*operatorRequired=*/true);
  if (!started.ok) {
    std::fprintf(stderr, "daifugo-online: %s\n", started.error.c_str());
    return 2;
  }
  // Every client speaks to the reference server alone: trusting its CA only
  // spares each of a load test's thousand processes reading the system's
  // bundle, which would make the clients, not the server, what is measured.
  auto http = std::make_unique<platform::Http>(platform::HttpConfig{
      .caFile = platform::OperatorConfig::Current()->caFile, .systemCas = false});
  if (!http->ok()) {
    std::fprintf(stderr, "daifugo-online: %s\n", http->Error().c_str());
    return 2;
  }
  platform::Http::Install(std::move(http));

  // Nothing is looked at: a tiny surface keeps each frame's clear and
  // present from costing what a phone-sized one does.
  engine::AppOptions appOptions;
  appOptions.width = 16;
  appOptions.height = 16;
  engine::App app(appOptions);
  if (!app.ok()) return 2;
  engine::FrameDriver frameDriver(app);
  // Game time follows the real clock, so the keep-alives and receive limits
  // mean what they mean in the game however fast this loop spins.
  tools::RealTimeFrames frames(frameDriver);
  MasterData::Instance();
  auto& root = engine::SceneManager::CreateRoot("Online");
  Client& client = root.AddComponent<Client>();
  frameDriver.Step();

  d::RecordingMatchLinkScreens screens;
  d::HeadlessMatchAppService appService;
  appService.screens = &screens;
  d::MatchAppService::Register(&appService);
  auto& link = root.AddComponent<d::SocketClientListner>(screens);
  link.phase = d::SocketClientListner::PHASE::WAIT_START;

  GameData& gd = GameData::Instance();
  gd.LoadMultiGameInfo();
  const bool resume = gd.multiServerIp && !gd.multiServerIp->empty() && gd.multiServerPort != 0;
  if (resume) {
    link.phase = d::SocketClientListner::PHASE::START;  // the start-up check finds the match
  } else {
    if (!gd.checkDeviceKey() &&
        !Call(
            frames, "createDeviceKey",
            [&](auto cb) { return client.CreateDeviceKey(std::move(cb)); }, nullptr))
      return 1;
    if (gd.userId <= 0 &&
        !Call(
            frames, "createUser",
            [&](auto cb) { return client.CreateUser("online", 0, std::move(cb)); }, nullptr))
      return 1;
    int loginError = 0;
    if (!Call(
            frames, "login", [&](auto cb) { return client.Login(loginError, std::move(cb)); },
            nullptr))
      return 1;
    gd.Save();
    ClientBase::ProtocolPtr reply;
    if (!Call(
            frames, "getMultiServerInfo",
            [&](auto cb) { return client.GetMultiServerInfo(2, std::move(cb)); }, &reply))
      return 1;
    auto info = ReplyAs<mallowfen::protocol::getMultiServerInfo>(reply);
    if (!info) {
      std::fprintf(stderr, "daifugo-online: getMultiServerInfo gave another message\n");
      return 1;
    }
    gd.multiToken = gd.token;
    gd.multiServerIp = info->multiServerIp;
    gd.multiServerPort = info->multiServerPort;
    gd.multiAuthKey = info->authKey;
  }
  screens.user.encryptUserId = gd.encryptUserId;

  d::OnlineTableDriver driver(link);
  bool loaded = false;
  screens.onLoadDaifugo = [&] { loaded = true; };
  if (!resume) link.StartMatching(nullptr);
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  while (!driver.ended()) {
    if (std::chrono::steady_clock::now() > deadline) {
      std::fprintf(stderr, "daifugo-online: the match did not end within 120 s\n");
      return 1;
    }
    frames.Step();  // the connection steps as a component of the frame
    if (loaded && !driver.started()) {
      GameData::Instance().SaveMultiGameInfo();  // what the match screen stores
      driver.Begin();
      std::printf("inplay\n");
      std::fflush(stdout);
    }
    driver.Step();
    if (link.phase == d::SocketClientListner::PHASE::WAIT_ERROR) {
      std::fprintf(stderr, "daifugo-online: the match connection ended in an error\n");
      return 1;
    }
    if (link.phase == d::SocketClientListner::PHASE::WAIT_ERROR_AND_OCHIMODORI) {
      loaded = false;
      screens.PressDialogOK();
    }
    // Until the next frame is due, as the game's loop waits for its next
    // frame: the link reads what arrived in the meantime at once.
    std::this_thread::sleep_for(frames.UntilNext());
  }
  int place = 0;
  if (driver.result) place = driver.result->PlaceOfSeat(d::Game::Instance().myPlayerIndex);
  std::printf("finished place %d\n", place);
  std::fflush(stdout);
  return 0;
}

struct Child {
  pid_t pid = -1;
  int out = -1;
  std::string buffer;
  bool inplay = false;
  bool finished = false;
  std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
  std::chrono::steady_clock::time_point inplayAt, endedAt;
};

// A client process: a fork of this one that runs the client at once. The
// runner has no thread of its own, so the fork is a whole copy; it spares
// each client loading and linking the game's libraries afresh, which on one
// machine running hundreds of tables costs more than the client's own work.
Child Spawn(const std::string& operatorFile, const std::string& dir) {
  Child c;
  int fds[2];
  if (pipe(fds) != 0) return c;
  std::fflush(nullptr);
  c.pid = fork();
  if (c.pid == 0) {
    dup2(fds[1], STDOUT_FILENO);
    close(fds[0]);
    close(fds[1]);
    for (int sig : {SIGTERM, SIGINT, SIGHUP})
      std::signal(sig, SIG_DFL);
    int code = RunClient(operatorFile, dir);
    std::fflush(nullptr);
    std::exit(code);
  }
  close(fds[1]);
  c.out = fds[0];
  return c;
}

void Pump(Child& c) {
  char buf[256];
  ssize_t n = read(c.out, buf, sizeof buf);
  if (n > 0) c.buffer.append(buf, static_cast<std::size_t>(n));
  if (!c.inplay && c.buffer.find("inplay") != std::string::npos) {
    c.inplay = true;
    c.inplayAt = std::chrono::steady_clock::now();
  }
  if (c.buffer.find("finished") != std::string::npos) c.finished = true;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string program =
      std::filesystem::path(argc > 0 ? argv[0] : "daifugo-online").filename().string();
  tools::Arguments args(program, UsageFor(program), argc, argv);
  std::string operatorFile, dataDir, dataRoot;
  int clients = 4;
  std::uint64_t seed = 7;
  bool clientMode = false, killOne = false;
  while (args.Next()) {
    if (args.Is("--help")) return args.Help();
    if (args.Is("--operator")) {
      if (!args.Value(operatorFile)) return 2;
    } else if (args.Is("--data-dir")) {
      if (!args.Value(dataDir)) return 2;
    } else if (args.Is("--data-root")) {
      if (!args.Value(dataRoot)) return 2;
    } else if (args.Is("--clients")) {
      if (!args.Number(clients, 1, 4)) return 2;
    } else if (args.Is("--seed")) {
      if (!args.Number(seed, std::uint64_t{0}, std::numeric_limits<std::uint64_t>::max())) return 2;
    } else if (args.Is("--client")) {
      clientMode = true;
    } else if (args.Is("--kill-one")) {
      killOne = true;
    } else {
      return args.Unknown();
    }
  }
  if (operatorFile.empty()) {
    args.Fail("--operator FILE is missing");
    return 2;
  }
  if (clientMode) {
    if (dataDir.empty()) {
      args.Fail("--client wants --data-dir DIR");
      return 2;
    }
    return RunClient(operatorFile, dataDir);
  }

  struct sigaction stop {};
  stop.sa_handler = OnStopSignal;
  sigemptyset(&stop.sa_mask);
  for (int sig : {SIGTERM, SIGINT, SIGHUP})
    sigaction(sig, &stop, nullptr);

  // The folder of this run's own, inside the given one.
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::path parent = dataRoot.empty() ? fs::temp_directory_path(ec) : fs::path(dataRoot);
  const bool madeParent = !dataRoot.empty() && !fs::exists(parent, ec);
  if (madeParent) fs::create_directories(parent, ec);
  std::string pattern = (parent / ("daifugo-online-" + std::to_string(seed) + "-XXXXXX")).string();
  if (!::mkdtemp(pattern.data())) {
    std::fprintf(stderr, "%s: cannot make a folder in %s: %s\n", program.c_str(), parent.c_str(),
                 std::strerror(errno));
    return 1;
  }
  const fs::path own = pattern;
  auto removeOwn = [&] {
    fs::remove_all(own, ec);
    if (madeParent) fs::remove(parent, ec);  // only when it is empty
  };
  std::vector<Child> children;
  std::vector<std::string> dirs;
  for (int i = 0; i < clients && !gStopSignal; ++i) {
    dirs.push_back((own / ("client-" + std::to_string(i))).string());
    children.push_back(Spawn(operatorFile, dirs.back()));
  }
  int rejoined = 0;
  bool killed = false;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(180);
  std::vector<int> exitCodes(children.size(), -1);
  std::size_t running = children.size();
  while (running > 0 && std::chrono::steady_clock::now() < deadline && !gStopSignal) {
    // One wait for output of any client (or 50 ms), then the ended ones are
    // reaped: the runner sleeps while its clients play. A stop signal ends
    // the wait at once.
    std::vector<pollfd> watched;
    for (const Child& c : children)
      if (c.pid > 0) watched.push_back({c.out, POLLIN, 0});
    ::poll(watched.data(), watched.size(), 50);
    for (std::size_t i = 0; i < children.size() && !gStopSignal; ++i) {
      Child& c = children[i];
      if (c.pid < 0) continue;
      for (const pollfd& p : watched)
        if (p.fd == c.out && (p.revents & POLLIN)) Pump(c);
      if (killOne && !killed && i == 0 && c.inplay) {
        kill(c.pid, SIGKILL);
        waitpid(c.pid, nullptr, 0);
        close(c.out);
        killed = true;
        ++rejoined;
        c = Spawn(operatorFile, dirs[i]);
        continue;
      }
      int status = 0;
      if (waitpid(c.pid, &status, WNOHANG) == c.pid) {
        while (true) {
          char buf[256];
          ssize_t n = read(c.out, buf, sizeof buf);
          if (n <= 0) break;
          c.buffer.append(buf, static_cast<std::size_t>(n));
        }
        if (c.buffer.find("finished") != std::string::npos) c.finished = true;
        exitCodes[i] = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        c.endedAt = std::chrono::steady_clock::now();
        close(c.out);
        c.pid = -1;
        --running;
      }
    }
  }
  for (auto& c : children)
    if (c.pid > 0) {
      kill(c.pid, SIGKILL);
      waitpid(c.pid, nullptr, 0);
      close(c.out);
      c.pid = -1;
    }
  if (gStopSignal) {
    removeOwn();
    std::fprintf(stderr, "%s: stopped by signal %d; its clients were stopped\n", program.c_str(),
                 static_cast<int>(gStopSignal));
    return 128 + gStopSignal;
  }
  int finished = 0;
  for (std::size_t i = 0; i < children.size(); ++i) {
    // A client much slower than a match takes says where its time went.
    const Child& c = children[i];
    auto secondsAfterStart = [&](std::chrono::steady_clock::time_point t) {
      return std::chrono::duration<double>(t - c.started).count();
    };
    if (c.endedAt > c.started && secondsAfterStart(c.endedAt) > 20)
      std::fprintf(stderr, "%s: client %zu in play after %.1f s, ended after %.1f s\n",
                   program.c_str(), i, c.inplay ? secondsAfterStart(c.inplayAt) : -1.0,
                   secondsAfterStart(c.endedAt));
    if (children[i].finished && exitCodes[i] == 0) {
      ++finished;
    } else if (exitCodes[i] < 0) {
      std::fprintf(stderr, "%s: client %zu did not finish in time or was killed\n", program.c_str(),
                   i);
    } else {
      std::fprintf(stderr, "%s: client %zu stopped (exit %d); its reason is above\n",
                   program.c_str(), i, exitCodes[i]);
    }
  }
  std::printf("clients %d finished %d rejoined %d\n", clients, finished, rejoined);
  removeOwn();
  return finished == clients && (!killOne || rejoined == 1) ? 0 : 1;
}

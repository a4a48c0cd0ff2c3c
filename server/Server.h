#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "Certificates.h"
#include "Cipher.h"
#include "Content.h"
#include "Db.h"
#include "Game.h"
#include "MasterData.h"
#include "Operator.h"
#include "RequestWatch.h"
#include "ScriptBook.h"
#include "match/MatchServer.h"

namespace httplib {
class SSLServer;
struct Request;
struct Response;
}  // namespace httplib

namespace refserver {

class WorkerPool;

struct ServerOptions {
  std::string host = "127.0.0.1";  // loopback only
  int port = 0;                    // 0: a free port
  // ":memory:", a SQLite file, or a folder (existing, or ending in "/") that
  // receives "refserver.sqlite".
  std::string state = ":memory:";
  std::optional<uint64_t> seed;
  std::string operatorFile;  // written at start when set; CA file beside it
  std::string assetsDir;     // holds <platform>/*.pak and <platform>/AssetVersion.json
  std::string textDir;       // legal texts; built-in texts when empty
  std::string contentFile = Content::DefaultPath();
  // Given values win over stored and generated ones.
  std::string apiPassPhrase;
  std::string filePassPhrase;
  std::string iv;
  std::string matchKeyPrefix;
  size_t maxBodyBytes = 1 << 20;
  // Workers: one per open HTTPS connection, started as connections arrive.
  int threads = 4096;
  // Per connection: the longest wait for the next bytes of a request (the
  // TLS handshake included) or for the peer to take a reply, and the longest
  // wait for a request to begin. The HTTP library waits the keep-alive time
  // for every request, the first on a new connection included, so a shorter
  // one would drop a client that finished its handshake but was held up a
  // moment before sending. Both are the game's own 10 s: a client held up on
  // a busy machine but still within its limit is not cut off (an idle
  // connection holds only its own worker).
  int readTimeoutSec = 10;
  int keepAliveSec = 10;
  // Workers beyond the first few, and reader connections of the state, that
  // have had nothing to do for this long are given back (with the memory
  // they held), so a burst leaves nothing behind.
  int idleReleaseMs = 5000;
  // The longest a TLS handshake, or a request's header and body, may take as
  // a whole (a peer that trickles a byte now and then is cut off): the
  // game's own 10 s.
  int requestLimitMs = 10000;
  match::MatchOptions match;  // the match server's layer, timers and CPU wait
  // Every login shows the start-up popups (./play); off, only a player's
  // "startup" admin event does, so scripted runs meet none by surprise.
  bool startupPopups = false;
  // The game events are on for every player (./play); off, only a player's
  // admin event switches one on.
  bool events = false;
};

// The reference server: the game API over HTTPS, the asset packages and the
// legal texts on one loopback port, with scripting and inspection routes
// under /admin/ guarded by a random token.
class Server {
 public:
  explicit Server(ServerOptions options);
  ~Server();
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;

  // Opens the state, binds the ports and serves on a thread of its own;
  // returns once requests are accepted. Throws std::runtime_error.
  void Start();
  // Stops serving and waits for the serving thread.
  void Stop();
  // Blocks until the server has stopped.
  void Wait();

  int ApiPort() const { return op_.apiPort; }
  int MatchPort() const { return matchPort_; }
  const OperatorSettings& Operator() const { return op_; }
  const std::string& AdminToken() const { return adminToken_; }
  const std::string& CaPem() const { return certs_.caCertPem; }
  ScriptBook& Script() { return script_; }
  Game& GameLogic() { return *game_; }
  Db& State() { return *db_; }
  MasterData& Master() { return *master_; }
  match::MatchServer& Match() { return *match_; }
  Cipher ApiCipher() const { return Cipher(op_.apiPassPhrase, op_.iv); }

  // HTTPS worker threads running now (0 before Start), for tests and load reports.
  std::size_t WorkerThreads();

  // The legal text of a name ("daifugo_kiyaku.txt" ...), built in or from textDir.
  std::optional<std::string> LegalText(const std::string& name) const;

 private:
  void LoadSecrets();
  // Keys the sign-in stand-in's tokens per account name (state secret).
  std::string signInSecret_;
  void WriteOperatorFiles();
  void OpenMatchPort();
  void WidenApiBacklog();
  void Routes();
  void HandleApi(const httplib::Request& req, httplib::Response& res);
  void HandleFile(const httplib::Request& req, httplib::Response& res, const std::string& routePath,
                  std::optional<std::string> body);
  void HandleAdmin(const httplib::Request& req, httplib::Response& res);
  void AdminRoute(const httplib::Request& req, httplib::Response& res, const nlohmann::json& body);
  bool SleepUnlessStopped(int ms);
  // Gives back idle reader connections, joins ended workers and returns
  // freed memory to the system, until the server stops.
  void SweepLoop();
  void ResetConnection(int remotePort);

  ServerOptions options_;
  std::unique_ptr<Db> db_;
  Content content_;
  OperatorSettings op_;
  CertificateSet certs_;
  std::unique_ptr<MasterData> master_;
  std::unique_ptr<Game> game_;
  std::unique_ptr<match::MatchServer> match_;
  ScriptBook script_;
  std::string adminToken_;
  std::unique_ptr<RequestWatch> watch_;  // outlives the connections of http_
  std::unique_ptr<httplib::SSLServer> http_;
  std::thread thread_;
  std::thread sweeper_;
  std::atomic<WorkerPool*> pool_{nullptr};  // owned by the HTTP library while it listens
  int matchFd_ = -1;
  int matchPort_ = 0;
  std::mutex stopMu_;
  std::condition_variable stopCv_;
  bool stopping_ = false;
  bool started_ = false;
};

}  // namespace refserver

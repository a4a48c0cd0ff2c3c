/*
 * Runs an HTTPS server on loopback that answers encrypted game commands, serves text and asset
 * files, and lets an admin interface queue scripted faults. Start opens the state database first,
 * because the secrets and the certificate come from it, then binds the API and match ports, and
 * only afterwards builds the game, the match server and the routes that need those values. One
 * thread listens, a worker pool runs the handlers, and a sweeper thread releases idle resources.
 * Admin handlers put faults into script_, and the command and file handlers take them out. The
 * flag stopping_, guarded by stopMu_, ends the sweeper and cuts scripted delays short.
 */
#include "Server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <httplib.h>
#include <malloc.h>
#include <netinet/in.h>
#include <openssl/pem.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cctype>
#include <cerrno>
#include <cstring>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <random>
#include <regex>
#include <sstream>

#include "WorkerPool.h"

namespace refserver {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Holds 62 characters, the modulus written out in Generate; the two must change together.
const char* kAlnum = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

// Draws n characters of kAlnum from the given generator, so that a seed repeats the string, or
// from RandomBytes when rng is null. A raw value of 75 gives index 75 % 62 = 13, the letter N.
std::string Generate(std::mt19937_64* rng, size_t n) {
  std::string s;
  if (rng) {
    for (size_t i = 0; i < n; ++i)
      s.push_back(kAlnum[(*rng)() % 62]);
  } else {
    std::string raw = RandomBytes(n);
    // The bytes are read as unsigned because a negative char would leave a negative remainder and
    // index before the table.
    for (unsigned char c : raw)
      s.push_back(kAlnum[c % 62]);
  }
  return s;
}

// Accepts 1 to 200 ASCII letters, digits, dots, underscores and hyphens, with no dot in front. A
// slash or the name ".." therefore fails before a caller joins the name to a folder, while "a..b"
// passes as an ordinary single name.
bool SafeName(const std::string& name) {
  if (name.empty() || name.size() > 200 || name[0] == '.') return false;
  for (char c : name) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
              c == '.' || c == '_' || c == '-';
    if (!ok) return false;
  }
  return true;
}

// Gives nullopt when the file cannot be opened; an empty file gives an empty string, so callers
// can tell the two apart.
std::optional<std::string> ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Writes `text` to `path` whole or not at all: through a fresh temporary
// file of a name nobody can foresee (created exclusively, readable by the
// owner only until it has its mode) in the same folder, then renamed over
// the target. A folder that others may write to is refused, unless it is
// sticky (as /tmp) and the file there, if any, is ours: there anyone could
// swap the file or a link for it.
void WritePrivateFile(const fs::path& path, const std::string& text, mode_t mode) {
  // A bare file name has no parent path, and the empty path would make stat fail.
  fs::path dir = path.has_parent_path() ? path.parent_path() : fs::path(".");
  struct stat st {};
  if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
    throw std::runtime_error("cannot write " + path.string() + ": no folder " + dir.string());
  if (st.st_mode & (S_IWGRP | S_IWOTH)) {
    struct stat target {};
    // lstat looks at a link itself, so a symbolic link at the target is not a regular file and
    // counts as not ours. A target that does not exist counts as ours, since there is nothing to
    // swap.
    bool ours = ::lstat(path.c_str(), &target) != 0
                    ? errno == ENOENT
                    : S_ISREG(target.st_mode) && target.st_uid == ::geteuid();
    if (!(st.st_mode & S_ISVTX) || !ours)
      throw std::runtime_error(
          "refusing to write " + path.string() + ": others may write to " + dir.string() +
          ((st.st_mode & S_ISVTX) ? " and the file there is not ours" : " (not a sticky folder)"));
  }
  // For "a/op.json" the template is "a/.op.json.XXXXXX". mkostemp overwrites the X's in place, so
  // tmp then holds the real name that unlink and rename need. The same folder matters because
  // rename cannot cross file systems.
  std::string tmp = (dir / ("." + path.filename().string() + ".XXXXXX")).string();
  int fd = ::mkostemp(tmp.data(), O_CLOEXEC);
  if (fd < 0)
    throw std::runtime_error("cannot write " + path.string() + ": " + std::strerror(errno));
  auto fail = [&](const char* what) {
    // Saved first, because close and unlink may overwrite errno before the message is built.
    int error = errno;
    ::close(fd);
    ::unlink(tmp.c_str());
    throw std::runtime_error(std::string("cannot ") + what + " " + path.string() + ": " +
                             std::strerror(error));
  };
  // fchmod sets the mode exactly, as the umask does not apply to it.
  if (::fchmod(fd, mode) != 0) fail("set the mode of");
  size_t off = 0;
  // write may take only part of the text, so off counts what has gone out and the rest is offered
  // again. An interrupted call is repeated; a result of 0 is an error, as repeating it could loop
  // forever.
  while (off < text.size()) {
    ssize_t n = ::write(fd, text.data() + off, text.size() - off);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) fail("write");
    off += static_cast<size_t>(n);
  }
  // The data must reach the disk before the rename, or a crash could leave the final name on an
  // incomplete file.
  if (::fsync(fd) != 0) fail("write");
  // The descriptor must not be closed a second time after close has failed, so this path does not
  // go through fail.
  if (::close(fd) != 0) {
    int error = errno;
    ::unlink(tmp.c_str());
    throw std::runtime_error("cannot write " + path.string() + ": " + std::strerror(error));
  }
  // rename swaps the name in one step: a reader opens either the old file or the complete new one.
  if (::rename(tmp.c_str(), path.c_str()) != 0) {
    int error = errno;
    ::unlink(tmp.c_str());
    throw std::runtime_error("cannot write " + path.string() + ": " + std::strerror(error));
  }
}

// The state holds secrets and keys: its file, and SQLite's -wal and -shm
// beside it, are the owner's alone, however they were made before.
void MakeStatePrivate(const fs::path& file) {
  // Creates the file if it is missing, with 0600 from its first moment. Start calls this before it
  // opens the database, so SQLite finds a file that is already private.
  int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0)
    throw std::runtime_error("cannot open state " + file.string() + ": " + std::strerror(errno));
  struct stat st {};
  // The mask 077 covers the rights of group and others: 0644 & 077 is 044, so that file is changed
  // to 0600, while a 0600 file is left alone.
  bool ok = ::fstat(fd, &st) == 0 && ((st.st_mode & 077) == 0 || ::fchmod(fd, 0600) == 0);
  int error = errno;
  ::close(fd);
  if (!ok)
    throw std::runtime_error("cannot make state " + file.string() +
                             " private: " + std::strerror(error));
  for (const char* suffix : {"-wal", "-shm"}) {
    fs::path side = file;
    side += suffix;
    // A side file that does not exist is skipped, as SQLite creates these only when it needs them.
    if (::stat(side.c_str(), &st) != 0 || (st.st_mode & 077) == 0) continue;
    if (::chmod(side.c_str(), 0600) != 0)
      throw std::runtime_error("cannot make " + side.string() +
                               " private: " + std::strerror(errno));
  }
}

// Built-in legal texts (with ordinary spaces, which the client turns into
// no-break spaces).
const std::map<std::string, std::string>& BuiltInTexts() {
  // Built once on the first call, which C++ makes thread-safe for a local static, so handlers on
  // several threads can share the returned reference.
  static const std::map<std::string, std::string> texts = {
      {"daifugo_kiyaku.txt",
       "VELT36 大富豪 利用規約 （開発用）\n\n第1条 （適用）\n本規約は、VELT36 大富豪 "
       "（以下 「本サービス」）の 利用条件を 定めるものです。\n\n第2条 （禁止事項）\n"
       "不正な 手段で 本サービスを 利用しては なりません。\n\nこの文書は 開発用の 仮の "
       "規約です。"},
      {"privacypolicy.txt",
       "VELT36 大富豪 プライバシーポリシー （開発用）\n\n1. 取得する 情報\n本サービスは "
       "プレイヤー名 および 対戦の 記録を 取得します。\n\n2. 利用目的\n取得した 情報は "
       "ゲームの 提供の ためだけに 利用します。"},
      {"daifugo_tokutei_android.txt",
       "特定商取引法に 基づく 表記 （開発用）\n販売事業者： VELT36 大富豪 開発チーム"},
      {"daifugo_shikin_android.txt",
       "資金決済法に 基づく 表示 （開発用）\n前払式支払手段： 有償コイン"},
      {"daifugo_subscription.txt",
       "VELT36パス について （開発用）\n購入から 30日間 ハートが 自動で 回復します。"},
      {"daifugo_subscription2.txt",
       "自動更新に ついて （開発用）\n期間終了の 24時間前までに 解約しない 限り 自動で "
       "更新されます。"},
      {"help.html", "<html><body><h1>ヘルプ （開発用）</h1></body></html>"},
      {"rule.html", "<html><body><h1>大富豪の ルール （開発用）</h1></body></html>"},
      {"subscription_help.html", "<html><body><h1>VELT36パス ヘルプ （開発用）</h1></body></html>"},
  };
  return texts;
}

}  // namespace

Server::Server(ServerOptions options) : options_(std::move(options)) {}

// Stop returns at once when Start threw halfway, since started_ is still false then. The match
// socket may be open already in that case and is closed here; after a full Stop matchFd_ is -1.
Server::~Server() {
  Stop();
  if (matchFd_ >= 0) ::close(matchFd_);
}

// A file in textDir takes precedence over the built-in text of the same name. With neither, the
// result is nullopt, which HandleFile turns into a 404.
std::optional<std::string> Server::LegalText(const std::string& name) const {
  if (!SafeName(name)) return std::nullopt;
  if (!options_.textDir.empty()) {
    fs::path dir = fs::weakly_canonical(options_.textDir);
    // Both paths have their links resolved, so a link in the folder that leads elsewhere ends up
    // with another parent and is passed over in favour of the built-in text.
    fs::path file = fs::weakly_canonical(dir / name);
    if (file.parent_path() == dir && fs::is_regular_file(file)) return ReadFile(file);
  }
  auto it = BuiltInTexts().find(name);
  if (it == BuiltInTexts().end()) return std::nullopt;
  return it->second;
}

// Fills op_, signInSecret_, certs_ and adminToken_. For a setting, a value from the options wins
// over the stored one, and the stored one over a generated one. Needs db_ to be open.
void Server::LoadSecrets() {
  db_->Exec("CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY, value TEXT)");
  std::optional<std::mt19937_64> rng;
  if (options_.seed) rng.emplace(*options_.seed * 0x9E3779B97F4A7C15ull + 36);
  auto setting = [&](const char* key, const std::string& given, size_t length) {
    // Generated even if it goes unused, so that every setting draws its fixed share from the
    // seeded generator. Passing an apiPassPhrase, for instance, does not change the iv that a
    // given seed produces.
    std::string generated = Generate(rng ? &*rng : nullptr, length);
    if (!given.empty()) {
      // An option is stored as well, so a later start without it keeps the same value.
      db_->Run("INSERT OR REPLACE INTO settings(key, value) VALUES(?, ?)", {key, given});
      return given;
    }
    if (auto stored = db_->QueryText("SELECT value FROM settings WHERE key=?", {key}))
      return *stored;
    db_->Run("INSERT INTO settings(key, value) VALUES(?, ?)", {key, generated});
    return generated;
  };
  op_.host = options_.host;
  op_.apiPassPhrase = setting("apiPassPhrase", options_.apiPassPhrase, 34);
  op_.filePassPhrase = setting("filePassPhrase", options_.filePassPhrase, 34);
  op_.iv = setting("iv", options_.iv, 16);
  op_.matchKeyPrefix = setting("matchKeyPrefix", options_.matchKeyPrefix, 2);
  op_.receiptKey = setting("receiptKey", "", 32);
  signInSecret_ = setting("signInSecret", "", 32);
  // Generated values have these sizes by construction; the check is for given and stored ones.
  if (op_.apiPassPhrase.size() != 34 || op_.filePassPhrase.size() != 34 || op_.iv.size() != 16 ||
      op_.matchKeyPrefix.size() != 2) {
    throw std::runtime_error(
        "pass phrases must have 34 characters, the IV 16 and the match key prefix 2");
  }

  auto cert = [&](const char* key) {
    // A missing row reads as an empty text, which lets a fresh database pass through the same
    // lines as an old one.
    return db_->QueryText("SELECT value FROM settings WHERE key=?", {key}).value_or("");
  };
  certs_.caCertPem = cert("caCert");
  certs_.caKeyPem = cert("caKey");
  certs_.serverCertPem = cert("serverCert");
  certs_.serverKeyPem = cert("serverKey");
  if (!certs_.Complete()) {
    // All four parts are made and replaced together, because a certificate works only with its own
    // key and the server's only with the CA that signed it.
    certs_ = MakeCertificates();
    for (auto [key, value] :
         std::vector<std::pair<const char*, std::string>>{{"caCert", certs_.caCertPem},
                                                          {"caKey", certs_.caKeyPem},
                                                          {"serverCert", certs_.serverCertPem},
                                                          {"serverKey", certs_.serverKeyPem}})
      db_->Run("INSERT OR REPLACE INTO settings(key, value) VALUES(?, ?)", {key, value});
  }
  // Drawn without the seed and not stored, so each start has a new token. Clients get it from the
  // admin file that WriteOperatorFiles writes.
  adminToken_ = Generate(nullptr, 40);
}

// Looks for the listening socket by its port, so op_.apiPort must be set before the call. If no
// descriptor matches, the queue keeps its length.
void Server::WidenApiBacklog() {
  // The HTTP library listens with a backlog of 5, which drops the SYNs of a
  // burst of clients (each drop costs the client a second or more). Listening
  // again on the bound socket widens its queue.
  for (int fd = 3; fd < 65536; ++fd) {
    int accepting = 0;
    socklen_t al = sizeof accepting;
    // getsockopt fails for numbers that are not open sockets, and a connected socket reports 0, so
    // only listening sockets reach the port test.
    if (getsockopt(fd, SOL_SOCKET, SO_ACCEPTCONN, &accepting, &al) != 0 || !accepting) continue;
    sockaddr_in local{};
    socklen_t ll = sizeof local;
    if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &ll) != 0) continue;
    if (local.sin_family != AF_INET || ntohs(local.sin_port) != op_.apiPort) continue;
    ::listen(fd, 1024);
    return;
  }
}

// Leaves matchFd_ listening and the port the kernel chose in matchPort_. It must run before
// WriteOperatorFiles, which publishes the port, and before the match server is given the
// descriptor.
void Server::OpenMatchPort() {
  // The match server joins later; its port is bound now so it can be handed out.
  matchFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (matchFd_ < 0) throw std::runtime_error("cannot open the match port");
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = 0;
  // inet_pton takes numeric addresses only; Start has replaced "localhost" by now.
  inet_pton(AF_INET, options_.host.c_str(), &addr.sin_addr);
  // On failure the descriptor stays in matchFd_, and the destructor closes it.
  if (::bind(matchFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      ::listen(matchFd_, 1024) != 0) {
    throw std::runtime_error(std::string("cannot listen on a match port: ") + std::strerror(errno));
  }
  socklen_t len = sizeof addr;
  // Port 0 asked the kernel for a free port, and only reading the bound address back tells which
  // one it is.
  getsockname(matchFd_, reinterpret_cast<sockaddr*>(&addr), &len);
  matchPort_ = ntohs(addr.sin_port);
}

// A call on a running server does nothing. An exception leaves started_ false, and the destructor
// releases what was set up until then.
void Server::Start() {
  if (started_) return;
  if (options_.host != "127.0.0.1" && options_.host != "localhost")
    throw std::runtime_error("the reference server binds to loopback only");
  if (options_.host == "localhost") options_.host = "127.0.0.1";
  // A peer that drops its connection must not end the process.
  std::signal(SIGPIPE, SIG_IGN);

  std::string dbPath = options_.state;
  // Without a state path the database lives in memory, so the generated secrets and certificates
  // last no longer than the connection to it.
  if (dbPath.empty()) dbPath = ":memory:";
  if (dbPath != ":memory:") {
    fs::path p(dbPath);
    // A trailing slash or an existing folder means a folder: "data/" becomes
    // "data/refserver.sqlite", closed to other users, while "data/x.db" is taken as the file
    // itself and only its parent folder is created.
    if (dbPath.back() == '/' || fs::is_directory(p)) {
      fs::create_directories(p);
      ::chmod(p.c_str(), 0700);
      p /= "refserver.sqlite";
    } else if (p.has_parent_path()) {
      fs::create_directories(p.parent_path());
    }
    MakeStatePrivate(p);
    dbPath = p.string();
  }
  db_ = std::make_unique<Db>(dbPath);
  content_ = Content::Load(options_.contentFile);
  LoadSecrets();

  // A memory BIO reads straight from the string without copying it, so certs_ must stay unchanged
  // until the PEM text is parsed.
  BIO* certBio =
      BIO_new_mem_buf(certs_.serverCertPem.data(), static_cast<int>(certs_.serverCertPem.size()));
  BIO* keyBio =
      BIO_new_mem_buf(certs_.serverKeyPem.data(), static_cast<int>(certs_.serverKeyPem.size()));
  X509* x509 = PEM_read_bio_X509(certBio, nullptr, nullptr, nullptr);
  EVP_PKEY* key = PEM_read_bio_PrivateKey(keyBio, nullptr, nullptr, nullptr);
  BIO_free(certBio);
  BIO_free(keyBio);
  if (!x509 || !key) {
    // Both free functions accept null, so it does not matter which of the two failed to parse.
    X509_free(x509);
    EVP_PKEY_free(key);
    throw std::runtime_error("stored certificate is unreadable");
  }
  http_ = std::make_unique<httplib::SSLServer>(x509, key);
  // The TLS context holds its own references by now; these calls give up only the local ones.
  X509_free(x509);
  EVP_PKEY_free(key);
  if (!http_->is_valid()) throw std::runtime_error("TLS set-up failed");
  // The key exchange of every handshake on the curves with fast code (a
  // system default may put P-384 first, whose generic arithmetic costs the
  // server a few milliseconds of processor time per connection, and every
  // request of the game comes on a connection of its own); a client that
  // offered another curve first is asked again for one of these.
  if (SSL_CTX_set1_groups_list(http_->ssl_context(), "X25519:P-256") != 1)
    throw std::runtime_error("TLS key exchange groups refused");
  // A limit of 0 or less becomes 1 ms and does not switch the watch off.
  watch_ = std::make_unique<RequestWatch>(
      std::chrono::milliseconds(std::max(1, options_.requestLimitMs)));
  watch_->Attach(http_->ssl_context());
  // The library calls its logger after it has written a response, which serves here as the signal
  // that the exchange is over; nothing is logged.
  http_->set_logger(
      [](const httplib::Request& req, const httplib::Response&) { RequestWatch::Answered(req); });
  auto threads = static_cast<size_t>(std::max(1, options_.threads));
  auto idle = std::chrono::milliseconds(std::max(1, options_.idleReleaseMs));
  // The library calls this factory when it begins to listen and deletes the pool when it stops.
  // pool_ is only a borrowed pointer for SweepLoop and WorkerThreads. The first size is capped by
  // the second: 64 threads give 16 and 64, 4 threads give 4 and 4.
  http_->new_task_queue = [this, threads, idle] {
    auto* pool = new WorkerPool(std::min<size_t>(16, threads), threads, idle);
    pool_ = pool;
    return pool;
  };
  http_->set_payload_max_length(options_.maxBodyBytes);
  http_->set_keep_alive_max_count(100);
  // A connection that sends no request within the keep-alive time, or stops
  // sending (or taking) mid-request for the read limit, is closed.
  http_->set_keep_alive_timeout(options_.keepAliveSec);
  http_->set_read_timeout(options_.readTimeoutSec, 0);
  http_->set_write_timeout(options_.readTimeoutSec, 0);

  // The HTTP library's own options let a second server bind a port that one
  // already listens on (SO_REUSEPORT), and the kernel then splits the
  // connections between the two: a taken port must be an error instead.
  http_->set_socket_options([](socket_t sock) {
    // SO_REUSEADDR alone lets a restarted server bind while old connections linger in TIME_WAIT,
    // but on Linux still refuses a port that another socket listens on.
    int yes = 1;
    ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  });
  if (options_.port == 0) {
    // With port 0 the real number is known only after the bind, and the operator files,
    // WidenApiBacklog and ResetConnection all depend on it.
    op_.apiPort = http_->bind_to_any_port(options_.host);
    if (op_.apiPort <= 0)
      throw std::runtime_error(std::string("cannot bind a free API port: ") + std::strerror(errno));
  } else {
    // Cleared so that the message cannot report a code left over from an earlier call. If the bind
    // fails without setting errno, EINVAL is shown instead of "Success".
    errno = 0;
    if (!http_->bind_to_port(options_.host, options_.port)) {
      int error = errno;
      throw std::runtime_error(
          "cannot listen on " + options_.host + ":" + std::to_string(options_.port) +
          (error == EADDRINUSE ? ": the port is taken (another server listens on it)"
                               : std::string(": ") + std::strerror(error ? error : EINVAL)));
    }
    op_.apiPort = options_.port;
  }
  WidenApiBacklog();
  OpenMatchPort();
  // Has to come after both ports are known and before op_ is passed on below, because it also
  // fills in op_.caFile.
  if (!options_.operatorFile.empty()) WriteOperatorFiles();

  master_ = std::make_unique<MasterData>(content_, op_);
  game_ = std::make_unique<Game>(*db_, content_, *master_, op_, options_.seed);
  game_->SetStartupPopups(options_.startupPopups);
  game_->SetGameEvents(options_.events);
  game_->SetMatchServer(options_.host, matchPort_);
  // A match seed of 0 counts as not given. It is then derived from the server's seed, so that one
  // number repeats a whole run, or drawn at random.
  if (!options_.match.seed) {
    if (options_.seed) {
      options_.match.seed = *options_.seed ^ 0x6d61746368ull;
    } else {
      // Each byte pushes the earlier ones up by eight bits: after 0x01 and 0x02 the seed is
      // 0x0102.
      for (unsigned char c : RandomBytes(sizeof(uint64_t)))
        options_.match.seed = (options_.match.seed << 8) | c;
    }
  }
  match_ = std::make_unique<match::MatchServer>(matchFd_, *game_, *db_, op_, options_.match);
  match_->Start();
  // The routes must be registered before the listener thread starts, as it reads them without a
  // lock.
  Routes();

  {
    std::lock_guard lock(stopMu_);
    // Clears what an earlier Stop left behind. It must precede the threads, or SweepLoop would end
    // at its first sleep.
    stopping_ = false;
  }
  thread_ = std::thread([this] { http_->listen_after_bind(); });
  // Polls up to 2000 times, 1 ms apart, until the accept loop runs. The library's stop() acts only
  // on a running server, so a Stop that came sooner could wait forever in join.
  for (int i = 0; i < 2000 && !http_->is_running(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  sweeper_ = std::thread([this] { SweepLoop(); });
  started_ = true;
}

// The order matters: wake the sleepers, join the sweeper, end the HTTP side so that no handler is
// left, and only then stop the match server and close its socket.
void Server::Stop() {
  if (!started_) return;
  {
    // Set under the mutex, so that a sleeper cannot test the flag, miss the notification and sleep
    // out its full time.
    std::lock_guard lock(stopMu_);
    stopping_ = true;
  }
  stopCv_.notify_all();
  // The sweeper looks at the worker pool, which the HTTP library deletes
  // when it stops listening.
  if (sweeper_.joinable()) sweeper_.join();
  http_->stop();
  if (thread_.joinable()) thread_.join();
  // The pool went away with the listener; from here on WorkerThreads reports 0.
  pool_ = nullptr;
  if (match_) match_->Stop();
  if (matchFd_ >= 0) ::close(matchFd_);
  matchFd_ = -1;
  started_ = false;
}

// Blocks until the listener thread ends, and returns at once if none was started.
void Server::Wait() {
  if (thread_.joinable()) thread_.join();
}

std::size_t Server::WorkerThreads() {
  // Copied once, so that the null test and the call use the same pointer; the pool exists only
  // while the library listens.
  WorkerPool* pool = pool_;
  return pool && started_ ? pool->Threads() : 0;
}

void Server::SweepLoop() {
  auto idle = std::chrono::milliseconds(std::max(1, options_.idleReleaseMs));
  // Looks four times per idle period, within bounds: 2000 ms gives a round every 500 ms, 20 ms
  // would give 5 and is raised to 10, and 60000 ms would give 15000 and is cut to 1000.
  auto period =
      std::clamp(idle / 4, std::chrono::milliseconds(10), std::chrono::milliseconds(1000));
  // The last count lets the loop trim only after a drop, say from 8 threads to 5, or after closed
  // readers, and not on every round.
  std::size_t lastThreads = 0;
  while (SleepUnlessStopped(static_cast<int>(period.count()))) {
    int closed = db_->CloseIdleReaders(idle);
    WorkerPool* pool = pool_;
    std::size_t threads = pool ? pool->Threads() : 0;  // joins the workers that ended
    // Freed memory stays with the allocator's arenas until it is trimmed.
    if (closed > 0 || threads < lastThreads) ::malloc_trim(0);
    lastThreads = threads;
  }
}

// Returns true when the full time has passed and false as soon as Stop is under way, even if it
// was already when the call began. wait_for returns the value of the predicate, hence the
// negation; the predicate also absorbs spurious wake-ups.
bool Server::SleepUnlessStopped(int ms) {
  std::unique_lock lock(stopMu_);
  return !stopCv_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return stopping_; });
}

// Writes three files named after one: "/run/op.json" comes with "/run/op.json.ca.pem" and
// "/run/op.json.admin.json". It needs the certificates and the token from LoadSecrets and both
// port numbers.
void Server::WriteOperatorFiles() {
  fs::path file = fs::absolute(options_.operatorFile);
  if (file.has_parent_path()) fs::create_directories(file.parent_path());
  fs::path ca = file;
  // += extends the file name itself, where / would name something inside it.
  ca += ".ca.pem";
  op_.caFile = ca.string();
  // The CA certificate is public and may be read by everyone, unlike the other two files; the CA's
  // private key stays in the database.
  WritePrivateFile(ca, certs_.caCertPem, 0644);
  WritePrivateFile(file, op_.ToJson().dump(2, ' ', true) + "\n", 0600);
  fs::path admin = file;
  admin += ".admin.json";
  json adminInfo = {{"adminBase", op_.BaseUrl() + "admin/"},
                    {"token", adminToken_},
                    {"header", "X-Admin-Token"},
                    {"matchPort", matchPort_}};
  WritePrivateFile(admin, adminInfo.dump(2) + "\n", 0600);
}

void Server::ResetConnection(int remotePort) {
  // Find this exchange's socket by its two ports and abort it, so the peer
  // sees the connection drop without an answer.
  for (int fd = 3; fd < 65536; ++fd) {
    sockaddr_in local{}, peer{};
    socklen_t ll = sizeof local, pl = sizeof peer;
    if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &ll) != 0) continue;
    if (local.sin_family != AF_INET || ntohs(local.sin_port) != op_.apiPort) continue;
    // The listening socket has the same local port but no peer, so it drops out here.
    if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &pl) != 0) continue;
    if (ntohs(peer.sin_port) != remotePort) continue;
    // Lingering for zero seconds makes the later close discard unsent data and reset the
    // connection. The descriptor is only shut down and not closed, because the library still owns
    // it and would otherwise close a number that may be in use again.
    linger lg{1, 0};
    setsockopt(fd, SOL_SOCKET, SO_LINGER, &lg, sizeof lg);
    ::shutdown(fd, SHUT_RDWR);
    return;
  }
}

void Server::Routes() {
  // Every handler first tells the watch that its request was read whole.
  using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;
  // Wrapping in one place covers both get and post. The handler is moved into the wrapper because
  // it has to outlive this function.
  auto served = [](Handler handler) {
    return [handler = std::move(handler)](const httplib::Request& req, httplib::Response& res) {
      RequestWatch::Served(req);
      handler(req, res);
    };
  };
  auto get = [&](const char* pattern, Handler handler) {
    http_->Get(pattern, served(std::move(handler)));
  };
  auto post = [&](const char* pattern, Handler handler) {
    http_->Post(pattern, served(std::move(handler)));
  };
  // The first group takes any path and the second the command: "/a/b/Login.vkx" gives "a/b" and
  // "Login". HandleApi reads the second.
  post(R"(/(.+)/([A-Za-z0-9_]+)\.vkx)",
       [this](const httplib::Request& req, httplib::Response& res) { HandleApi(req, res); });
  get(R"(/assets/([A-Za-z0-9_-]+)/([^/]+))",
      [this](const httplib::Request& req, httplib::Response& res) {
        std::string platform = req.matches[1];
        std::string name = req.matches[2];
        std::optional<std::string> body;
        // The pattern already limits the platform to letters, digits, underscores and hyphens; the
        // name may contain anything but a slash and is checked here.
        if (!options_.assetsDir.empty() && SafeName(name)) {
          fs::path root = fs::weakly_canonical(options_.assetsDir);
          fs::path file = fs::weakly_canonical(root / platform / name);
          // The left side has its links resolved, so a file or platform folder that is a link to
          // another place does not match, and the body stays unset.
          if (file.parent_path() == root / platform && fs::is_regular_file(file))
            body = ReadFile(file);
        }
        // Called without a body too, so that a missing file is recorded and answered in the same
        // place as the others.
        HandleFile(req, res, "assets/" + platform + "/" + name, body);
      });
  get(R"(/text/([^/]+))", [this](const httplib::Request& req, httplib::Response& res) {
    std::string name = req.matches[1];
    HandleFile(req, res, "text/" + name, LegalText(name));
  });
  get("/sns", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("<html><body><h1>VELT36 大富豪 公式 （開発用）</h1></body></html>",
                    "text/html; charset=utf-8");
  });
  // The Twitter web intent's stand-in: a page that shows the text a player
  // would post, escaped.
  get("/intent/tweet", [](const httplib::Request& req, httplib::Response& res) {
    std::string text = req.has_param("text") ? req.get_param_value("text") : "";
    std::string escaped;
    // Works byte by byte, which leaves Japanese text intact: the bytes of a multi-byte UTF-8
    // character are all above the ASCII range. "a<b" becomes "a&lt;b".
    for (char ch : text) {
      switch (ch) {
        case '<':
          escaped += "&lt;";
          break;
        case '>':
          escaped += "&gt;";
          break;
        case '&':
          escaped += "&amp;";
          break;
        case '"':
          escaped += "&quot;";
          break;
        default:
          escaped += ch;
      }
    }
    res.set_content("<html><body><h1>ポスト（開発用）</h1><pre>" + escaped + "</pre></body></html>",
                    "text/html; charset=utf-8");
  });
  get("/invite", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("<html><body><h1>VELT36 大富豪 への 招待 （開発用）</h1></body></html>",
                    "text/html; charset=utf-8");
  });
  // Desktop stand-in of the LINE and Apple sign-in: a page that hands back a
  // token (the account commands accept any such token). With
  // "account=NAME" the token is the same for every sign-in as that name, so
  // two devices signing in as one account can link and transfer; without
  // it a fresh one.
  get(R"(/signin/(line|apple))", [this](const httplib::Request& req, httplib::Response& res) {
    std::string provider = req.matches[1];
    std::string token;
    if (req.has_param("account")) {
      std::string account = req.get_param_value("account");
      bool valid = !account.empty() && account.size() <= 64;
      // The cast is needed because isalnum is undefined for the negative values that non-ASCII
      // bytes have where char is signed.
      for (char ch : account)
        valid = valid && (std::isalnum(static_cast<unsigned char>(ch)) || ch == '.' || ch == '_' ||
                          ch == '-');
      if (!valid) {
        res.status = 400;
        res.set_content("bad account name", "text/plain");
        return;
      }
      // The secret is kept in the database, so a name yields the same token after a restart on the
      // same state. The provider is part of the hashed text, which keeps the two sign-ins apart
      // for equal names.
      token = provider + "-" + HmacSha256Hex(signInSecret_, provider + ":" + account).substr(0, 32);
    } else {
      token = provider + "-" + Generate(nullptr, 32);
    }
    json body = provider == "line" ? json{{"accessToken", token}} : json{{"identityToken", token}};
    res.set_content(body.dump(), "application/json");
  });
  // One handler serves both verbs; AdminRoute checks the method for each route.
  auto admin = [this](const httplib::Request& req, httplib::Response& res) {
    HandleAdmin(req, res);
  };
  get(R"(/admin/([a-zA-Z]+))", admin);
  post(R"(/admin/([a-zA-Z]+))", admin);
}

// Decrypts the body, records it, takes a scripted reply if one is queued, and encrypts the game's
// answer with the scripted changes laid over it.
void Server::HandleApi(const httplib::Request& req, httplib::Response& res) {
  std::string command = req.matches[2];
  std::string path = req.path;
  Cipher cipher(op_.apiPassPhrase, op_.iv);
  auto text = cipher.Decrypt(req.body);
  if (!text) {
    res.status = 400;
    res.set_content("body does not decrypt", "text/plain");
    return;
  }
  // Recorded before any fault applies, so the request list also shows commands that were made to
  // fail. A body that does not decrypt is not recorded.
  script_.Record(command, path, *text);
  std::optional<ScriptedReply> scripted = script_.Take(command);
  using Fault = ScriptedReply::Fault;
  Fault fault = scripted ? scripted->fault : Fault::None;
  // The cases that return do so before the game sees the command, so its state does not change.
  // Delay carries on to the game after its wait, and WrongKey falls to the default and takes
  // effect at the encryption.
  switch (fault) {
    case Fault::Http500:
      res.status = 500;
      res.set_content("scripted failure", "text/plain");
      return;
    case Fault::Reset:
      ResetConnection(req.remote_port);
      // Only the library sees this status; the connection has been shut down.
      res.status = 500;
      return;
    case Fault::BrokenBase64:
      res.set_content("%%% this is not base64 %%%", "application-daifugo/json");
      return;
    case Fault::Raw:
      res.set_content(cipher.Encrypt(scripted->body), "application-daifugo/json");
      return;
    case Fault::Delay:
      // The wait occupies a worker thread, so it must end early when the server stops.
      if (!SleepUnlessStopped(scripted->delayMs)) {
        res.status = 503;
        return;
      }
      break;
    default:
      break;
  }
  // A body nesting deeper than any request of the game is malformed.
  json request = NestingWithin(*text, kMaxJsonDepth) ? json::parse(*text, nullptr, false)
                                                     : json(json::value_t::discarded);
  json reply;
  if (scripted && scripted->replace && scripted->reply) {
    // A full replacement does not run the command at all: the scripted keys are laid over a bare
    // envelope.
    reply = game_->ReplyEnvelope();
    for (auto it = scripted->reply->begin(); it != scripted->reply->end(); ++it)
      reply[it.key()] = it.value();
  } else {
    // Malformed and too deeply nested text both end up discarded and reach the game as null, so
    // the game decides how to answer them.
    reply = request.is_discarded() ? game_->Handle(command, json(nullptr))
                                   : game_->Handle(command, request);
    // Here the command has run with its effects. Only top-level keys are overwritten: laying
    // {"b":{}} over {"a":1,"b":{"c":2}} keeps a and loses c.
    if (scripted && scripted->reply)
      for (auto it = scripted->reply->begin(); it != scripted->reply->end(); ++it)
        reply[it.key()] = it.value();
  }
  // Replaces bytes that are not valid UTF-8, on which dump would otherwise throw, and escapes the
  // rest to plain ASCII.
  std::string plain = reply.dump(-1, ' ', true, json::error_handler_t::replace);
  if (fault == Fault::WrongKey) {
    // Keeps the length but yields a different phrase for any input. If the first and last
    // characters differ, reversing changes the last one; if they are equal, the replaced first
    // character differs from both.
    std::string other = op_.apiPassPhrase;
    std::reverse(other.begin(), other.end());
    other[0] = other[0] == 'x' ? 'y' : 'x';
    res.set_content(Cipher(other, op_.iv).Encrypt(plain), "application-daifugo/json");
  } else {
    res.set_content(cipher.Encrypt(plain), "application-daifugo/json");
  }
}

void Server::HandleFile(const httplib::Request& req, httplib::Response& res,
                        const std::string& routePath, std::optional<std::string> body) {
  (void)req;
  // Taken before the body is looked at, so a queued fault is used up even by a request for a
  // missing file.
  std::optional<FileFault> fault = script_.TakeFileFault(routePath);
  // The size test keeps size() - 5 from wrapping around on a short path. ".json" counts only at
  // the end, ".txt" and ".html" anywhere in the path.
  std::string type = routePath.size() > 5 && routePath.substr(routePath.size() - 5) == ".json"
                         ? "application/json"
                     : routePath.find(".txt") != std::string::npos  ? "text/plain; charset=utf-8"
                     : routePath.find(".html") != std::string::npos ? "text/html; charset=utf-8"
                                                                    : "application/octet-stream";
  auto record = [&](int status) { script_.RecordFile(routePath, status); };
  if (!body || (fault && fault->kind == FileFault::Kind::NotFound)) {
    res.status = 404;
    res.set_content("not found", "text/plain");
    record(404);
    return;
  }
  if (fault && fault->kind == FileFault::Kind::Http500) {
    res.status = 500;
    res.set_content("scripted failure", "text/plain");
    record(500);
    return;
  }
  // The faults below spoil the body and not the status, so they are recorded as 200.
  record(200);
  if (!fault) {
    res.set_content(*body, type);
    return;
  }
  if (fault->kind == FileFault::Kind::Short) {
    // The announced length is that of the shortened body, so the transfer itself looks complete;
    // Truncate and Cut below announce the full size.
    res.set_content(body->substr(0, fault->At(body->size())), type);
    return;
  }
  if (fault->kind == FileFault::Kind::Corrupt) {
    // Flipping all eight bits guarantees a changed byte, such as 0x41 to 0xbe. An empty body has
    // no byte to change.
    if (!body->empty()) (*body)[fault->At(body->size())] ^= static_cast<char>(0xff);
    res.set_content(*body, type);
    return;
  }
  if (fault->kind == FileFault::Kind::Pad) {
    body->append(static_cast<std::size_t>(fault->padBytes), '\0');
    res.set_content(*body, type);
    return;
  }
  // The library calls the provider after this function has returned, so the bytes are shared with
  // the lambda and the fault is copied.
  auto data = std::make_shared<std::string>(std::move(*body));
  FileFault f = *fault;
  res.set_content_provider(
      data->size(), type, [this, data, f](size_t offset, size_t length, httplib::DataSink& sink) {
        // The full size has been announced, so returning false early makes the client see a
        // connection that ends before the promised length. The library calls again with a higher
        // offset until everything is sent.
        size_t half = data->size() / 2;
        switch (f.kind) {
          case FileFault::Kind::Truncate:
            if (offset >= half) return false;
            // Stops exactly at the half: with 1000 bytes, offset 400 and length 600, only 100 are
            // written.
            return sink.write(data->data() + offset, std::min(length, half - offset));
          case FileFault::Kind::Cut: {
            size_t cut = f.At(data->size());
            if (offset >= cut) return false;  // closes the connection
            return sink.write(data->data() + offset, std::min(length, cut - offset));
          }
          case FileFault::Kind::Stall:
            if (offset >= half) {
              // Keeps the connection open but silent for stallMs, or until the server stops, and
              // then drops it.
              SleepUnlessStopped(f.stallMs);
              return false;
            }
            return sink.write(data->data() + offset, std::min(length, half - offset));
          case FileFault::Kind::Throttle: {
            // A tenth of the rate goes out every 100 ms: 5000 bytes per second means pieces of
            // 500. The minimum of 1 lets rates below 10 still make progress.
            size_t chunk = std::max<size_t>(1, static_cast<size_t>(f.bytesPerSecond) / 10);
            size_t n = std::min(length, chunk);
            if (!SleepUnlessStopped(100)) return false;
            return sink.write(data->data() + offset, n);
          }
          default:
            return sink.write(data->data() + offset, length);
        }
      });
}

// Checks the address and the token before it looks at the body, and hands AdminRoute nothing but a
// JSON object.
void Server::HandleAdmin(const httplib::Request& req, httplib::Response& res) {
  auto fail = [&](int status, const std::string& msg) {
    res.status = status;
    res.set_content(json{{"error", msg}}.dump(), "application/json");
  };
  if (req.remote_addr != "127.0.0.1" && req.remote_addr != "::1") return fail(403, "loopback only");
  if (!SecureEquals(req.get_header_value("X-Admin-Token"), adminToken_))
    return fail(403, "admin token required");
  // Depth is measured on the raw text, before the parser builds the nested values.
  if (!NestingWithin(req.body, kMaxJsonDepth)) return fail(400, "body nests too deep");
  // An empty body, as with a GET, becomes an empty object, because value() throws on anything
  // else.
  json body = req.body.empty() ? json::object() : json::parse(req.body, nullptr, false);
  if (body.is_discarded()) return fail(400, "body is not JSON");
  if (!body.is_object()) return fail(400, "body must be a JSON object");
  try {
    AdminRoute(req, res, body);
  } catch (const json::exception& e) {
    // A key of the wrong type (a text where a number belongs, ...).
    fail(400, std::string("wrong type in body: ") + e.what());
  }
}

// Branches with an answer of their own return; those that only change something fall through to
// the common ok at the end.
void Server::AdminRoute(const httplib::Request& req, httplib::Response& res, const json& body) {
  auto fail = [&](int status, const std::string& msg) {
    res.status = status;
    res.set_content(json{{"error", msg}}.dump(), "application/json");
  };
  std::string what = req.matches[1];
  std::string error;
  if (what == "script" && req.method == "POST") {
    std::string command = body.value("command", "");
    if (command != "*" && !Game::IsKnown(command)) return fail(400, "unknown command " + command);
    auto entry = ScriptedReply::FromJson(body, &error);
    if (!entry) return fail(400, error);
    script_.Queue(command, *entry);
  } else if (what == "fileFault" && req.method == "POST") {
    std::string path = body.value("path", "");
    if (path.empty()) return fail(400, "path required");
    auto f = FileFault::FromJson(body, &error);
    if (!f) return fail(400, error);
    script_.QueueFileFault(path, *f);
  } else if (what == "requests" && req.method == "GET") {
    int64_t after = 0;
    // atoll yields 0 for text that is not a number, the same as leaving the parameter out.
    if (req.has_param("after")) after = std::atoll(req.get_param_value("after").c_str());
    json list = json::array();
    for (const auto& r : script_.Requests(after))
      list.push_back(r.ToJson());
    // Recorded bodies are stored before they are parsed and may hold invalid UTF-8, which is
    // replaced here so that dump does not throw.
    res.set_content(list.dump(-1, ' ', true, json::error_handler_t::replace), "application/json");
    return;
  } else if (what == "files" && req.method == "GET") {
    json list = json::array();
    for (const auto& f : script_.Files())
      list.push_back({{"seq", f.seq}, {"path", f.path}, {"status", f.status}});
    res.set_content(list.dump(), "application/json");
    return;
  } else if (what == "purchases" && req.method == "GET") {
    int64_t userId =
        req.has_param("userId") ? std::atoll(req.get_param_value("userId").c_str()) : 0;
    res.set_content(game_->PurchaseRows(userId).dump(), "application/json");
    return;
  } else if (what == "player" && req.method == "GET") {
    int64_t userId =
        req.has_param("userId") ? std::atoll(req.get_param_value("userId").c_str()) : 0;
    res.set_content(game_->PlayerSummary(userId).dump(), "application/json");
    return;
  } else if ((what == "profile" || what == "event" || what == "grant" || what == "idolMessage") &&
             req.method == "POST") {
    try {
      // The condition above admits four names only, so the last arm stands for "event". A json
      // exception is not caught here and becomes a 400 in HandleAdmin.
      json answer = what == "profile"       ? game_->AdminProfile(body)
                    : what == "grant"       ? game_->AdminGrant(body)
                    : what == "idolMessage" ? game_->AdminIdolMessage(body)
                                            : game_->AdminEvent(body);
      answer["ok"] = true;
      res.set_content(answer.dump(), "application/json");
    } catch (const BadRequest& bad) {
      fail(400, bad.what);
    }
    return;
  } else if (what == "startupSheets" && req.method == "POST") {
    try {
      game_->SetStartupSheets(body);
    } catch (const BadRequest& bad) {
      return fail(400, bad.what);
    }
  } else if (what == "clear" && req.method == "POST") {
    script_.Clear();
  } else if (what == "terms" && req.method == "POST") {
    // A key left out keeps its current version, so one can be changed without the other.
    game_->SetTermsVersions(body.value("contractVerId", game_->ContractVersion()),
                            body.value("privacyPolicyVerId", game_->PrivacyVersion()));
  } else if (what == "clock" && req.method == "POST") {
    // Counted from real time and not from the previous offset: 86400 puts the game one day ahead,
    // and 0 brings it back. The int64_t default makes value() return 64 bits.
    int64_t offset = body.value("offsetSec", int64_t{0});
    game_->SetClock(
        [offset] { return std::chrono::system_clock::now() + std::chrono::seconds(offset); });
  } else if (what == "masterVersion" && req.method == "POST") {
    game_->SetMasterVersion(body.value("tableName", ""), body.value("version", 0));
  } else {
    return fail(404, "unknown admin route");
  }
  res.set_content(json{{"ok", true}}.dump(), "application/json");
}

}  // namespace refserver

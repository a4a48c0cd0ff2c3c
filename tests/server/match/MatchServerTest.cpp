// The reference match server seen from raw bytes on the wire, and its referee.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <thread>
#include <vector>

#include "match/MatchTable.h"
#include "server/TestServer.h"

namespace {

using refserver::match::Bytes;
using refserver::testing::Session;
using refserver::testing::TestServer;

// A match-server client written from the frame layout alone.
class RawClient {
 public:
  // receiveBuffer: the socket's receive buffer in bytes (0: the system's).
  explicit RawClient(int port, int receiveBuffer = 0) {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (receiveBuffer > 0)
      ::setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<std::uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ok_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  }
  ~RawClient() { ::close(fd_); }
  bool ok() const { return ok_; }
  int fd() const { return fd_; }

  void Raw(const Bytes& b) { ::send(fd_, b.data(), b.size(), MSG_NOSIGNAL); }
  // level 0: plain; 1 fields; 2 name and fields.
  void Send(const std::string& name, const Bytes& fields, int level = 0) {
    Bytes body;
    if (level) body.push_back(0);
    std::size_t nameAt = body.size();
    body.push_back(static_cast<std::uint8_t>(name.size()));
    body.insert(body.end(), name.begin(), name.end());
    std::size_t fieldsAt = body.size();
    body.insert(body.end(), fields.begin(), fields.end());
    if (level) {
      std::size_t from = level == 2 ? nameAt : fieldsAt;
      for (std::size_t i = from; i < body.size(); ++i)
        body[i] ^= key[(i - from) % key.size()];
    }
    Bytes frame;
    auto len = static_cast<std::uint32_t>(body.size() + 4);
    for (int s : {24, 16, 8, 0})
      frame.push_back(static_cast<std::uint8_t>(len >> s));
    frame.insert(frame.end(), body.begin(), body.end());
    Raw(frame);
  }
  // The next message: its name and its (decrypted) fields.
  std::optional<std::pair<std::string, Bytes>> Next(int level = 0, int ms = 5000) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
      if (held_.size() >= 4) {
        std::uint32_t len = (std::uint32_t{held_[0]} << 24) | (std::uint32_t{held_[1]} << 16) |
                            (std::uint32_t{held_[2]} << 8) | held_[3];
        if (held_.size() >= len) {
          Bytes body(held_.begin() + 4, held_.begin() + len);
          held_.erase(held_.begin(), held_.begin() + len);
          std::size_t at = 0;
          if (level && !body.empty() && body[0] == 0) {
            at = 1;
            if (level == 2)
              for (std::size_t i = 1; i < body.size(); ++i)
                body[i] ^= key[(i - 1) % key.size()];
          }
          std::size_t n = body.at(at);
          std::string name(body.begin() + static_cast<long>(at) + 1,
                           body.begin() + static_cast<long>(at + 1 + n));
          Bytes fields(body.begin() + static_cast<long>(at + 1 + n), body.end());
          if (level == 1 && at == 1)
            for (std::size_t i = 0; i < fields.size(); ++i)
              fields[i] ^= key[i % key.size()];
          return std::make_pair(name, fields);
        }
      }
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                      end - std::chrono::steady_clock::now())
                      .count();
      pollfd p{fd_, POLLIN, 0};
      if (::poll(&p, 1, static_cast<int>(std::max<long>(left, 0))) != 1) return std::nullopt;
      std::uint8_t chunk[4096];
      ssize_t r = ::recv(fd_, chunk, sizeof chunk, 0);
      if (r <= 0) return std::nullopt;
      held_.insert(held_.end(), chunk, chunk + r);
    }
  }
  // Skips messages until one of this name.
  std::optional<Bytes> Until(const std::string& name, int level = 0, int ms = 10000) {
    while (auto m = Next(level, ms))
      if (m->first == name) return m->second;
    return std::nullopt;
  }
  bool Closed(int ms = 5000) {
    while (auto m = Next(0, ms)) {
    }
    pollfd p{fd_, POLLIN, 0};
    if (::poll(&p, 1, 0) != 1) return true;
    char c;
    return ::recv(fd_, &c, 1, 0) <= 0;
  }

  Bytes key;

 private:
  int fd_ = -1;
  bool ok_ = false;
  Bytes held_;
};

void PutInt(Bytes& b, std::int32_t v) {
  auto u = static_cast<std::uint32_t>(v);
  for (int s : {24, 16, 8, 0})
    b.push_back(static_cast<std::uint8_t>(u >> s));
}
void PutStr(Bytes& b, const std::string& s) {
  b.push_back(static_cast<std::uint8_t>(s.size()));
  b.insert(b.end(), s.begin(), s.end());
}

Bytes AuthFields(const Session& s, std::int64_t authKey) {
  Bytes f;
  PutInt(f, static_cast<std::int32_t>(s.userId));
  PutStr(f, s.deviceKey);
  PutStr(f, s.token);
  PutStr(f, "1.0.0");
  PutInt(f, static_cast<std::int32_t>(authKey));
  return f;
}

Bytes MatchingFields() {
  Bytes f;
  PutInt(f, 0);
  PutInt(f, 0);
  f.push_back(0);
  f.push_back(0);
  for (int i = 0; i < 4; ++i)
    PutInt(f, 1);
  f.push_back(0);
  PutInt(f, 0);
  return f;
}

Bytes Key(int kind, const std::string& prefix, const std::string& seed) {
  const EVP_MD* md = kind == 1 ? EVP_md5() : kind == 11 ? EVP_sha256() : EVP_sha512();
  std::string text = prefix + seed;
  Bytes out(EVP_MAX_MD_SIZE);
  unsigned int n = 0;
  EVP_Digest(text.data(), text.size(), out.data(), &n, md, nullptr);
  out.resize(n);
  return out;
}

struct Layer {
  int level;
  int kind;
};

TEST(MatchServer, AuthenticatesInPlainThenSpeaksEachLevelAndHash) {
  for (Layer layer : {Layer{0, 1}, Layer{1, 1}, Layer{1, 11}, Layer{1, 12}, Layer{2, 1},
                      Layer{2, 11}, Layer{2, 12}}) {
    SCOPED_TRACE(std::to_string(layer.level) + "/" + std::to_string(layer.kind));
    refserver::ServerOptions o;
    o.match.level = layer.level;
    o.match.hashKind = layer.kind;
    o.match.cpuFillMs = 60000;
    TestServer t(o);
    Session s = t.NewPlayer();
    auto info = t.Call(s, "getMultiServerInfo", {{"matchingType", 2}});
    RawClient c(info.value("serverPortNo", 0));
    ASSERT_TRUE(c.ok());
    c.Send("authenticate", AuthFields(s, info.value("authKey", int64_t{0})));
    auto ok = c.Next();
    ASSERT_TRUE(ok);
    ASSERT_EQ(ok->first, "successAuthenticate");
    ASSERT_EQ(ok->second.at(0), layer.level);
    if (layer.level) {
      ASSERT_EQ(ok->second.at(1), layer.kind);
      std::string seed(ok->second.begin() + 3, ok->second.begin() + 3 + ok->second.at(2));
      c.key = Key(layer.kind, t.server.Operator().matchKeyPrefix, seed);
    }
    c.Send("serverKeepAlive", {}, layer.level);
    auto answer = c.Next(layer.level);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->first, "serverKeepAlive");
    c.Send("matching", MatchingFields(), layer.level);
    auto matched = c.Next(layer.level);
    ASSERT_TRUE(matched);
    EXPECT_EQ(matched->first, "successMatching");
    auto count = c.Next(layer.level);
    ASSERT_TRUE(count);
    EXPECT_EQ(count->first, "noticeMatching");
    EXPECT_EQ(count->second, (Bytes{1, 4}));
  }
}

TEST(MatchServer, RefusesBadCredentialsAndMalformedFrames) {
  TestServer t;
  Session s = t.NewPlayer();
  auto info = t.Call(s, "getMultiServerInfo", {{"matchingType", 2}});
  int port = info.value("serverPortNo", 0);
  std::int64_t key = info.value("authKey", int64_t{0});
  struct Case {
    const char* what;
    Session session;
    std::int64_t key;
  };
  Session wrongDevice = s;
  wrongDevice.deviceKey = "someone-else";
  Session wrongToken = s;
  wrongToken.token = "stale";
  for (const Case& c : {Case{"key", s, key + 1}, Case{"device", wrongDevice, key},
                        Case{"token", wrongToken, key}}) {
    SCOPED_TRACE(c.what);
    RawClient raw(port);
    raw.Send("authenticate", AuthFields(c.session, c.key));
    auto m = raw.Next();
    ASSERT_TRUE(m);
    EXPECT_EQ(m->first, "noticeError");
    EXPECT_TRUE(raw.Closed());
  }
  RawClient early(port);
  early.Send("matching", MatchingFields());
  auto refused = early.Next();
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->first, "noticeError");

  RawClient shortLength(port);
  shortLength.Raw({0, 0, 0, 2, 1, 1});
  EXPECT_TRUE(shortLength.Closed());
  RawClient truncated(port);
  truncated.Send("authenticate", {0, 0});
  auto bad = truncated.Next();
  ASSERT_TRUE(bad);
  EXPECT_EQ(bad->first, "noticeError");
}

TEST(MatchServer, APlayerWhoNeverMovesIsPlayedForByTheTimers) {
  refserver::ServerOptions o;
  o.match.level = 0;
  o.match.cpuFillMs = 20;
  o.match.cpuThinkMs = 0;
  o.match.turnMs = 30;
  o.match.reserveMs = 30;
  o.match.tradeMs = 30;
  o.match.readyMs = 30;
  TestServer t(o);
  Session s = t.NewPlayer();
  auto info = t.Call(s, "getMultiServerInfo", {{"matchingType", 2}});
  RawClient c(info.value("serverPortNo", 0));
  c.Send("authenticate", AuthFields(s, info.value("authKey", int64_t{0})));
  ASSERT_TRUE(c.Until("successAuthenticate"));
  c.Send("matching", MatchingFields());
  auto complete = c.Until("noticeMatchingComplete");
  ASSERT_TRUE(complete);
  // The first seat is the player's, known by the encrypted user id, with its name.
  ASSERT_EQ(complete->at(0), s.encryptUserId.size());
  std::size_t nameAt = 1 + s.encryptUserId.size() + 6 * 4;
  ASSERT_GT(complete->size(), nameAt);
  EXPECT_EQ(std::string(complete->begin() + static_cast<long>(nameAt) + 1,
                        complete->begin() + static_cast<long>(nameAt) + 1 + complete->at(nameAt)),
            "テスト");
  auto result = c.Until("noticeGameResult", 0, 20000);
  ASSERT_TRUE(result);
  ASSERT_GE(result->size(), 6u);
  std::int32_t len =
      (result->at(2) << 24) | (result->at(3) << 16) | (result->at(4) << 8) | result->at(5);
  std::string text(result->begin() + 6, result->begin() + 6 + len);
  auto plain = t.server.ApiCipher().Decrypt(text);
  ASSERT_TRUE(plain);
  auto json = nlohmann::json::parse(*plain);
  std::vector<int> order{json["ranking1stIndex"], json["ranking2ndIndex"], json["ranking3rdIndex"],
                         json["ranking4thIndex"]};
  std::sort(order.begin(), order.end());
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(t.server.Match().FinishedMatches(), 1);
  // The whole result, as an offline match's end gives it, credited into
  // the player's record once, with the player's data after the credit.
  ASSERT_TRUE(json.contains("playerRankList"));
  EXPECT_FALSE(json["playerRankList"].empty());
  ASSERT_TRUE(json.contains("userData"));
  const auto coins = json.value("getCoin", 0);
  EXPECT_GT(coins, 0);
  refserver::Game& game = t.server.GameLogic();
  const auto after = game.PlayerSummary(s.userId);
  EXPECT_EQ(json["userData"].value("coin", int64_t{-1}), after.value("coin", int64_t{-2}));
  EXPECT_EQ(after.value("onlineResults", 0), 1);
  EXPECT_GT(after.value("multiFugoType", 0), 0);
}

// An online match's result is credited once per player, whoever asks again.
TEST(MatchServer, AnOnlineResultIsCreditedOncePerMatch) {
  TestServer t;
  Session s = t.NewPlayer();
  refserver::Game& game = t.server.GameLogic();
  const auto before = game.PlayerSummary(s.userId).value("coin", int64_t{0});
  const std::array<int, 4> places{1, 3, 2, 4};
  auto first = game.CreditOnlineResult(s.userId, "run-7", places, {}, 0);
  auto again = game.CreditOnlineResult(s.userId, "run-7", places, {}, 0);
  const auto gained = first.value("getCoin", 0);
  EXPECT_GT(gained, 0);
  EXPECT_EQ(again.value("getCoin", -1), gained);
  EXPECT_EQ(game.PlayerSummary(s.userId).value("coin", int64_t{0}), before + gained);
  EXPECT_EQ(game.PlayerSummary(s.userId).value("onlineResults", 0), 1);
  // Another match credits again; a player nobody knows gets nothing.
  game.CreditOnlineResult(s.userId, "run-8", places, {}, 0);
  EXPECT_EQ(game.PlayerSummary(s.userId).value("onlineResults", 0), 2);
  EXPECT_TRUE(game.CreditOnlineResult(999999, "run-8", places, {}, 0).empty());
}

int OpenDescriptors() {
  int n = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator("/proc/self/fd"))
    ++n;
  return n;
}

// Waits (without an upper limit worth asserting on) for a condition the
// server reaches on its own threads.
template <typename F>
bool Eventually(F f) {
  for (int i = 0; i < 2000; ++i) {
    if (f()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return f();
}

// A server whose tables fill with CPU seats after `cpuFillMs` and then stay
// in play: the CPUs, the turns and the start all wait a minute.
refserver::ServerOptions TableStaysInPlay(int cpuFillMs) {
  refserver::ServerOptions o;
  o.match.level = 0;
  o.match.cpuFillMs = cpuFillMs;
  o.match.cpuThinkMs = 60000;
  o.match.turnMs = 60000;
  o.match.readyMs = 60000;
  return o;
}

TEST(MatchServer, ASecondConnectionForASeatInPlayTakesItOver) {
  TestServer t(TableStaysInPlay(20));
  Session s = t.NewPlayer();
  auto info = t.Call(s, "getMultiServerInfo", {{"matchingType", 2}});
  int port = info.value("serverPortNo", 0);
  std::int64_t key = info.value("authKey", int64_t{0});
  RawClient first(port);
  first.Send("authenticate", AuthFields(s, key));
  ASSERT_TRUE(first.Until("successAuthenticate"));
  first.Send("matching", MatchingFields());
  ASSERT_TRUE(first.Until("noticeMatchingComplete"));

  // The same player again (a copy of its data) while the first connection is open.
  RawClient second(port);
  second.Send("authenticate", AuthFields(s, key));
  ASSERT_TRUE(second.Until("successAuthenticate"));
  second.Send("ochimodori", {});
  auto rejoined = second.Until("successOchimodori");
  ASSERT_TRUE(rejoined);
  EXPECT_TRUE(first.Closed());
  // Both servers still answer.
  second.Send("serverKeepAlive", {});
  EXPECT_TRUE(second.Until("serverKeepAlive"));
  EXPECT_EQ(t.Call(s, "timeProc").value("resultType", -1), 0);
}

// The users named in a matching-complete message, seat by seat.
std::vector<std::string> SeatedIds(const Bytes& mc) {
  std::vector<std::string> ids;
  std::size_t at = 0;
  for (int seat = 0; seat < 4; ++seat) {
    std::size_t n = mc.at(at);
    ids.emplace_back(mc.begin() + static_cast<long>(at + 1),
                     mc.begin() + static_cast<long>(at + 1 + n));
    at += 1 + n + 6 * 4;
    at += 1 + mc.at(at) + 3 * 4;  // the name, then three ints
  }
  return ids;
}

TEST(MatchServer, AUserWaitsForOneSeatAtATime) {
  TestServer t(TableStaysInPlay(300));
  Session s = t.NewPlayer();
  auto info = t.Call(s, "getMultiServerInfo", {{"matchingType", 2}});
  int port = info.value("serverPortNo", 0);
  std::int64_t key = info.value("authKey", int64_t{0});

  // One link asking four times: one seat, the other three are CPUs.
  RawClient c(port);
  c.Send("authenticate", AuthFields(s, key));
  ASSERT_TRUE(c.Until("successAuthenticate"));
  for (int i = 0; i < 4; ++i)
    c.Send("matching", MatchingFields());
  auto mc = c.Until("noticeMatchingComplete");
  ASSERT_TRUE(mc);
  auto ids = SeatedIds(*mc);
  EXPECT_EQ(std::count(ids.begin(), ids.end(), s.encryptUserId), 1)
      << ids[0] << " " << ids[1] << " " << ids[2] << " " << ids[3];
  // Seated now: another link of the user gets no second seat.
  RawClient again(port);
  again.Send("authenticate", AuthFields(s, key));
  ASSERT_TRUE(again.Until("successAuthenticate"));
  again.Send("matching", MatchingFields());
  EXPECT_TRUE(again.Until("noticeError"));
  EXPECT_TRUE(again.Closed());

  // Two links of one waiting user: the newer takes the place, the older is told and closed.
  Session u = t.NewPlayer();
  auto uInfo = t.Call(u, "getMultiServerInfo", {{"matchingType", 2}});
  std::int64_t uKey = uInfo.value("authKey", int64_t{0});
  RawClient older(port), newer(port);
  older.Send("authenticate", AuthFields(u, uKey));
  ASSERT_TRUE(older.Until("successAuthenticate"));
  older.Send("matching", MatchingFields());
  ASSERT_TRUE(older.Until("successMatching"));
  newer.Send("authenticate", AuthFields(u, uKey));
  ASSERT_TRUE(newer.Until("successAuthenticate"));
  newer.Send("matching", MatchingFields());
  EXPECT_TRUE(older.Until("noticeError"));
  EXPECT_TRUE(older.Closed());
  auto formed = newer.Until("noticeMatchingComplete");
  ASSERT_TRUE(formed);
  ids = SeatedIds(*formed);
  EXPECT_EQ(std::count(ids.begin(), ids.end(), u.encryptUserId), 1);
}

TEST(MatchServer, APeerThatStopsReadingHoldsUpNoOtherTable) {
  refserver::ServerOptions o;
  o.match.level = 0;
  o.match.cpuFillMs = 20;
  o.match.cpuThinkMs = 0;
  o.match.turnMs = 30;
  o.match.reserveMs = 30;
  o.match.tradeMs = 30;
  o.match.readyMs = 30;
  // The stalled peer is not cut off while the other table plays.
  o.match.sendLimitMs = 120000;
  TestServer t(o);
  Session stalled = t.NewPlayer();
  Session player = t.NewPlayer();
  auto stalledInfo = t.Call(stalled, "getMultiServerInfo", {{"matchingType", 2}});
  auto info = t.Call(player, "getMultiServerInfo", {{"matchingType", 2}});
  int port = info.value("serverPortNo", 0);

  // A small receive buffer, and far more answers asked for than the sockets
  // hold: the server's sends to this peer cannot all go out until it reads.
  RawClient peer(port, 4096);
  peer.Send("authenticate", AuthFields(stalled, stalledInfo.value("authKey", int64_t{0})));
  ASSERT_TRUE(peer.Until("successAuthenticate"));
  constexpr int kAsked = 60000;
  Bytes burst;
  for (int i = 0; i < kAsked; ++i) {
    Bytes one = {0, 0, 0, 0, 15};
    std::string name = "serverKeepAlive";
    one.insert(one.end(), name.begin(), name.end());
    one[3] = static_cast<std::uint8_t>(one.size());
    burst.insert(burst.end(), one.begin(), one.end());
  }
  std::thread sender([&] { peer.Raw(burst); });
  auto keepAlives = [&] {
    auto names = t.server.Match().Received();
    return std::count(names.begin(), names.end(), "serverKeepAlive");
  };
  EXPECT_TRUE(Eventually([&] { return keepAlives() == kAsked; }));
  sender.join();

  // Another player's table is formed, played and finished meanwhile.
  RawClient c(port);
  c.Send("authenticate", AuthFields(player, info.value("authKey", int64_t{0})));
  ASSERT_TRUE(c.Until("successAuthenticate"));
  c.Send("matching", MatchingFields());
  ASSERT_TRUE(c.Until("noticeMatchingComplete"));
  EXPECT_TRUE(c.Until("noticeGameResult", 0, 60000));

  // The stalled peer then gets every answer, in one piece, and stays connected.
  int answered = 0;
  while (answered < kAsked) {
    auto m = peer.Next(0, 30000);
    if (!m || m->first != "serverKeepAlive") break;
    ++answered;
  }
  EXPECT_EQ(answered, kAsked);
  peer.Send("serverKeepAlive", {});
  EXPECT_TRUE(peer.Until("serverKeepAlive"));
}

TEST(MatchServer, EndedConnectionsLeaveNoDescriptorOrThread) {
  refserver::ServerOptions o;
  o.match.level = 0;
  o.match.cpuFillMs = 60000;
  TestServer t(o);
  Session s = t.NewPlayer();
  auto info = t.Call(s, "getMultiServerInfo", {{"matchingType", 2}});
  int port = info.value("serverPortNo", 0);
  std::int64_t key = info.value("authKey", int64_t{0});
  auto settled = [&] {
    return t.server.Match().OpenConnections() == 0 && t.server.Match().ReaderThreads() == 0;
  };
  ASSERT_TRUE(Eventually(settled));
  int before = OpenDescriptors();
  for (int i = 0; i < 200; ++i) {
    RawClient c(port);
    ASSERT_TRUE(c.ok());
    if (i % 2) {  // half of them get as far as the matching queue
      c.Send("authenticate", AuthFields(s, key));
      ASSERT_TRUE(c.Until("successAuthenticate"));
      c.Send("matching", MatchingFields());
      ASSERT_TRUE(c.Until("successMatching"));
    }
  }
  EXPECT_TRUE(Eventually(settled));
  EXPECT_TRUE(Eventually([&] { return OpenDescriptors() <= before; }))
      << OpenDescriptors() << " descriptors, " << before << " before";
}

// Whether the server ends the connection within a generous wait.
bool ClosedByServer(int fd, int seconds = 30) {
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (std::chrono::steady_clock::now() < end) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 100) != 1) continue;
    char buf[4096];
    ssize_t n = ::recv(fd, buf, sizeof buf, 0);
    if (n <= 0) return true;
  }
  return false;
}

int RawConnect(int port) {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<std::uint16_t>(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// Links that never authenticate, or stop in the middle of a frame, are
// closed after their limits; one announcing an oversized frame at once; an
// authenticated link that is merely quiet stays, and a new player is served
// meanwhile.
TEST(MatchServer, SilentAndHalfSentLinksAreClosedInTime) {
  refserver::ServerOptions o;
  o.match.level = 0;
  o.match.cpuFillMs = 60000;
  o.match.authLimitMs = 400;
  o.match.frameLimitMs = 400;
  TestServer t(o);
  Session s = t.NewPlayer();
  auto info = t.Call(s, "getMultiServerInfo", {{"matchingType", 2}});
  int port = info.value("serverPortNo", 0);
  std::int64_t key = info.value("authKey", int64_t{0});

  std::vector<int> silent;
  for (int i = 0; i < 20; ++i) {
    silent.push_back(RawConnect(port));
    ASSERT_GE(silent.back(), 0);
  }
  int halfHeader = RawConnect(port);
  ASSERT_GE(halfHeader, 0);
  const std::uint8_t two[] = {0, 0};  // half a length
  ::send(halfHeader, two, sizeof two, MSG_NOSIGNAL);
  RawClient quiet(port);
  quiet.Send("authenticate", AuthFields(s, key));
  ASSERT_TRUE(quiet.Until("successAuthenticate"));
  RawClient halfFrame(port);
  halfFrame.Send("authenticate", AuthFields(s, key));
  ASSERT_TRUE(halfFrame.Until("successAuthenticate"));
  halfFrame.Raw({0, 0, 0, 100, 15, 's', 'e', 'r'});  // 8 of 100 bytes
  RawClient huge(port);
  huge.Raw({0, 0x10, 0, 0, 0});  // a frame of 1 MiB announced
  EXPECT_TRUE(ClosedByServer(huge.fd()));

  for (int fd : silent)
    EXPECT_TRUE(ClosedByServer(fd));
  EXPECT_TRUE(ClosedByServer(halfHeader));
  EXPECT_TRUE(ClosedByServer(halfFrame.fd()));
  // Served meanwhile, and the quiet authenticated link is still there.
  RawClient probe(port);
  probe.Send("authenticate", AuthFields(s, key));
  EXPECT_TRUE(probe.Until("successAuthenticate"));
  quiet.Send("serverKeepAlive", {});
  EXPECT_TRUE(quiet.Until("serverKeepAlive"));
  EXPECT_TRUE(Eventually([&] { return t.server.Match().OpenConnections() == 2; }))
      << t.server.Match().OpenConnections() << " open";
  for (int fd : silent)
    ::close(fd);
  ::close(halfHeader);
}

// With the descriptors used up, the accept loop waits for one to come free
// instead of spinning on the failing accept, and serves again afterwards.
TEST(MatchServer, TheAcceptLoopWaitsWhileDescriptorsRunOut) {
#if defined(__SANITIZE_ADDRESS__)
  // The sanitizers' runtime needs descriptors of its own: its type checks
  // probe memory through a pipe, and with none left it reports every object
  // it checks as broken.
  GTEST_SKIP() << "needs the process's descriptors, which the sanitizers use too";
#endif
  refserver::ServerOptions o;
  o.match.level = 0;
  o.match.cpuFillMs = 60000;
  TestServer t(o);
  Session s = t.NewPlayer();
  auto info = t.Call(s, "getMultiServerInfo", {{"matchingType", 2}});
  int port = info.value("serverPortNo", 0);
  std::int64_t key = info.value("authKey", int64_t{0});

  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
  rlimit tight = saved;
  tight.rlim_cur = static_cast<rlim_t>(OpenDescriptors() + 8);
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &tight), 0);
  std::vector<int> links;
  for (int i = 0; i < 64; ++i) {
    int fd = RawConnect(port);
    if (fd < 0) break;
    links.push_back(fd);
  }
  // The connections beyond the limit wait in the listen queue.
  bool failing = Eventually([&] { return t.server.Match().FailedAccepts() > 0; });
  auto from = std::chrono::steady_clock::now();
  int failedFrom = t.server.Match().FailedAccepts();
  Eventually([&] { return std::chrono::steady_clock::now() - from > std::chrono::seconds(1); });
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
  int failed = t.server.Match().FailedAccepts() - failedFrom;
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &saved), 0);
  EXPECT_TRUE(failing);
  // A spinning loop fails thousands of times a second; a waiting one about ten.
  EXPECT_LT(failed, 20 * seconds + 20) << failed << " failed accepts in " << seconds << " s";
  for (int fd : links)
    ::close(fd);
  RawClient c(port);
  c.Send("authenticate", AuthFields(s, key));
  EXPECT_TRUE(c.Until("successAuthenticate", 0, 30000));
}

TEST(MatchTable, RefusesWhatTheRulesForbidAndFinishesEveryMatch) {
  for (std::uint64_t seed = 1; seed <= 2000; ++seed) {
    std::vector<std::string> names;
    std::array<int, 4> classes{1, 2, 4, 5};
    if (seed % 2) classes = {3, 3, 3, 3};
    refserver::match::MatchTable table(
        classes, seed, [&](const std::string& n, const Bytes&) { names.push_back(n); });
    table.Start();
    int steps = 0;
    while (!table.ended() && ++steps < 2000) {
      if (table.trading()) {
        for (int i = 0; i < 4; ++i) {
          if (!table.seat(i).gaveTrade) {
            ASSERT_TRUE(table.Trade(i, table.CpuTrade(i)));
          }
        }
        continue;
      }
      int who = table.current();
      int other = (who + 1) % 4;
      // Out of turn, cards not held and a card twice are refused.
      if (!table.seat(other).deck.empty()) {
        EXPECT_FALSE(table.Play(other, {table.seat(other).deck[0]}));
      }
      if (!table.seat(who).deck.empty()) {
        EXPECT_FALSE(
            table.Play(who, {table.seat(other).deck.empty() ? 9999 : table.seat(other).deck[0]}));
        int c = table.seat(who).deck[0];
        EXPECT_FALSE(table.Play(who, {c, c}));
      }
      auto cards = table.CpuPlay(who);
      if (cards.empty())
        ASSERT_TRUE(table.Pass(who));
      else
        ASSERT_TRUE(table.Play(who, cards));
    }
    ASSERT_TRUE(table.ended()) << "seed " << seed;
    auto order = table.Order();
    std::sort(order.begin(), order.end());
    EXPECT_EQ(order, (std::array<int, 4>{0, 1, 2, 3}));
    EXPECT_EQ(names.front(), "noticeDealCard");
    if (seed % 2 == 0) {  // classes 1, 2, 4 and 5 trade before the first period
      EXPECT_EQ(std::count(names.begin(), names.end(), "noticeTradeCard"), 4);
    }
  }
}

}  // namespace

namespace {

// Reads the fields of a noticeMatchingComplete after its four seats.
struct CompleteTail {
  std::vector<int> stamps;
  std::vector<std::pair<int, int>> cyalumes;
};

CompleteTail ReadTail(const Bytes& b) {
  std::size_t at = 0;
  auto u8 = [&] { return static_cast<int>(b.at(at++)); };
  auto i32 = [&] {
    std::uint32_t v = 0;
    for (int k = 0; k < 4; ++k)
      v = (v << 8) | b.at(at++);
    return static_cast<int>(v);
  };
  auto str = [&] { at += static_cast<std::size_t>(u8()); };
  for (int seat = 0; seat < 4; ++seat) {
    str();
    for (int k = 0; k < 6; ++k)
      i32();
    str();
    for (int k = 0; k < 3; ++k)
      i32();
  }
  CompleteTail t;
  for (int n = u8(), k = 0; k < n; ++k)
    t.stamps.push_back(i32());
  u8();
  u8();
  i32();
  for (int n = u8(), k = 0; k < n; ++k)
    i32();
  for (int n = u8(), k = 0; k < n; ++k) {
    int id = i32();
    t.cyalumes.emplace_back(id, i32());
  }
  return t;
}

}  // namespace

// Matching-complete carries the table's stamps and the recipient's
// glowstick deck with its stock; a stamp outside the sender's deck is not
// passed on; a shake names the lit sticks in the order they were lit.
TEST(MatchServer, StampsAndGlowsticksOfTheTableTravel) {
  refserver::ServerOptions o;
  o.match.level = 0;
  o.match.cpuFillMs = 20;
  TestServer t(o);
  Session s = t.NewPlayer();
  auto info = t.Call(s, "getMultiServerInfo", {{"matchingType", 2}});
  RawClient c(info.value("serverPortNo", 0));
  c.Send("authenticate", AuthFields(s, info.value("authKey", int64_t{0})));
  ASSERT_TRUE(c.Until("successAuthenticate"));
  c.Send("matching", MatchingFields());
  auto complete = c.Until("noticeMatchingComplete");
  ASSERT_TRUE(complete);
  CompleteTail tail = ReadTail(*complete);
  EXPECT_EQ(tail.stamps, (std::vector<int>{1, 2, 3, 4, 5}));
  ASSERT_EQ(tail.cyalumes.size(), 5u);
  EXPECT_EQ(tail.cyalumes[0], (std::pair<int, int>{501, 20}));
  EXPECT_EQ(tail.cyalumes[4], (std::pair<int, int>{505, 20}));

  Bytes stranger, own;
  PutInt(stranger, 99);
  PutInt(own, 4);
  c.Send("talk", stranger);
  c.Send("talk", own);
  auto talk = c.Until("noticeTalk");
  ASSERT_TRUE(talk);
  ASSERT_EQ(talk->size(), 5u);
  EXPECT_EQ(talk->at(4), 4);

  c.Send("switchCyalume", {2, 1});
  c.Send("switchCyalume", {0, 1});
  c.Send("switchCyalume", {3, 1});
  c.Send("switchCyalume", {3, 0});
  c.Send("switchCyalume", {9, 1});  // no such place
  c.Send("shakeCyalume", {});
  auto shake = c.Until("noticeShakeCyalume");
  ASSERT_TRUE(shake);
  ASSERT_EQ(shake->size(), 2u + 2 * 4);
  EXPECT_EQ(shake->at(1), 2);
  EXPECT_EQ(shake->at(5), 503 & 0xFF);
  EXPECT_EQ((shake->at(4) << 8) | shake->at(5), 503);
  EXPECT_EQ((shake->at(8) << 8) | shake->at(9), 501);
}

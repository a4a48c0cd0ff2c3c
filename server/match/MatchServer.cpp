/*
 * Runs the four-seat match tables behind the socket protocol. The accept thread gives a connection
 * a reader thread, which starts a writer; the reader cuts the byte stream into frames and hands
 * them to Handle, while answers go through SendTo into an outbox that the writer drains. A tick
 * thread fills up waiting players with CPU seats and drives the tables through their stages,
 * playing for seats that are empty or out of time. Readers, writers and ticks share the waiting
 * list, tables and connections under mu_, so Handle, Drive, SendTo, CloseConn and the referee's
 * callback all run with it held and must not lock it again.
 */
#include "match/MatchServer.h"

#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <optional>
#include <random>

#include "Cipher.h"

namespace refserver::match {

namespace {

// The longest frame a client sends is a few hundred bytes: beyond this a
// frame is refused as soon as its length arrives, so a half-sent one holds
// little memory.
constexpr std::size_t kMaxFrame = 64 << 10;
// Queued for a peer that does not take it: beyond this the peer is cut off.
constexpr std::size_t kMaxOutbox = 4 << 20;

// Loops because send may take only part of the buffer: of 1000 bytes, 600 may go first and the
// next call starts at offset 600. MSG_NOSIGNAL turns a write to a closed socket into an error
// return instead of a SIGPIPE that would end the process. A send that hits the socket's time limit
// also returns false, perhaps with half a frame out, so the connection cannot be used for sending
// after that.
bool SendAll(int fd, const Bytes& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// The first byte is the number of cards: 54 is accepted, 55 throws before a card is read.
// HandleFrames catches the WireError and closes the connection with an error notice.
std::vector<int> ReadCards(In& in) {
  int n = in.U8();
  if (n > 54) throw WireError("too many cards");
  std::vector<int> cards;
  for (int i = 0; i < n; ++i)
    cards.push_back(in.I32());
  return cards;
}

}  // namespace

// The referee's callback keeps the raw address of this table, so a table must stay where it was
// built; FormTable creates it through make_shared and passes only the pointer around. Whatever the
// referee announces goes through Broadcast and so lands in the history that Ochimodori replays.
MatchServer::Table::Table(std::array<int, 4> classes, std::uint64_t seed, MatchServer* server)
    : referee(std::make_unique<MatchTable>(classes, seed,
                                           [this, server](const std::string& name, const Bytes& f) {
                                             server->Broadcast(*this, name, f);
                                           })) {}

MatchServer::MatchServer(int listenFd, Game& game, Db& db, const OperatorSettings& op,
                         MatchOptions options)
    : listenFd_(listenFd), game_(game), db_(db), op_(op), options_(options), rng_(options.seed) {
  // Not from the seeded generator: a restarted server with the same seed
  // must not take its new tables for the old ones.
  runId_ = std::to_string(std::random_device{}()) + std::to_string(std::random_device{}()) + "-" +
           std::to_string(std::chrono::steady_clock::now().time_since_epoch().count());
  // Values outside the known sets fall back instead of failing: a level of -1 or 3 becomes 2, and
  // a hash kind other than 1, 11 or 12 becomes 11.
  if (options_.level < 0 || options_.level > 2) options_.level = 2;
  if (options_.hashKind != 1 && options_.hashKind != 11 && options_.hashKind != 12)
    options_.hashKind = 11;
}

MatchServer::~MatchServer() {
  Stop();
}

// stop_ is cleared before the threads exist, since both loops test it first and would end at once
// if it were still set.
void MatchServer::Start() {
  stop_ = false;
  acceptThread_ = std::thread([this] { AcceptLoop(); });
  tickThread_ = std::thread([this] { TickLoop(); });
}

void MatchServer::Stop() {
  // The exchange lets one caller do the work; the destructor's call after an explicit Stop returns
  // here. The accept thread has to be joined before the readers are collected, or it could add one
  // that nobody joins.
  if (stop_.exchange(true)) return;
  // No new connection after this; then every reader is woken.
  if (acceptThread_.joinable()) acceptThread_.join();
  if (tickThread_.joinable()) tickThread_.join();
  std::map<std::uint64_t, std::thread> readers;
  {
    std::lock_guard lock(mu_);
    for (auto& c : conns_)
      if (c->fd >= 0) ::shutdown(c->fd, SHUT_RDWR);
    // The reader threads are moved out and joined without mu_, because they need that lock to
    // finish: joining them while holding it would deadlock. The socket shutdown above is what gets
    // them out of their poll.
    readers.swap(readers_);
    endedReaders_.clear();
  }
  for (auto& [id, t] : readers)
    if (t.joinable()) t.join();
  std::lock_guard lock(mu_);
  for (auto& c : conns_)
    if (c->fd >= 0) ::close(c->fd);
  conns_.clear();
}

int MatchServer::FinishedMatches() {
  std::lock_guard lock(mu_);
  return finished_;
}

std::vector<std::string> MatchServer::Received() {
  std::lock_guard lock(mu_);
  return received_;
}

int MatchServer::OpenConnections() {
  std::lock_guard lock(mu_);
  return static_cast<int>(conns_.size());
}

int MatchServer::ReaderThreads() {
  std::lock_guard lock(mu_);
  return static_cast<int>(readers_.size());
}

// A thread cannot join itself, so a reader leaves its id in endedReaders_ as its last act and the
// accept loop collects it here. The joins run outside mu_, so that matches are not held up by
// them.
void MatchServer::JoinEndedReaders() {
  std::vector<std::thread> done;
  {
    std::lock_guard lock(mu_);
    for (auto id : endedReaders_) {
      auto it = readers_.find(id);
      if (it == readers_.end()) continue;
      done.push_back(std::move(it->second));
      readers_.erase(it);
    }
    endedReaders_.clear();
  }
  for (auto& t : done)
    if (t.joinable()) t.join();
}

int MatchServer::FailedAccepts() {
  return failedAccepts_;
}

int MatchServer::RefusedConnections() {
  return refused_;
}

void MatchServer::AcceptLoop() {
  // A limit of zero or less means the cap is derived from the descriptor limit: half of it, but at
  // least 16. A limit of 1024 gives 512, a limit of 20 gives 16, and an unlimited or unreadable
  // one gives 16384.
  std::size_t cap = static_cast<std::size_t>(std::max(0, options_.maxConnections));
  if (cap == 0) {
    rlimit limit{};
    cap = ::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY
              ? std::max<std::size_t>(16, static_cast<std::size_t>(limit.rlim_cur) / 2)
              : 16384;
  }
  while (!stop_) {
    JoinEndedReaders();
    pollfd p{listenFd_, POLLIN, 0};
    // The wait ends after 50 ms at the latest, so this loop notices stop_ and joins ended readers
    // even when nobody connects.
    if (::poll(&p, 1, 50) != 1) continue;
    int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) {
      // Out of descriptors (or memory) the connection stays queued and the
      // listening socket stays readable: waiting a moment keeps this loop
      // from spinning until a descriptor comes free.
      if (errno != EINTR && errno != EAGAIN && errno != ECONNABORTED) {
        ++failedAccepts_;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
      }
      continue;
    }
    {
      // Only this thread adds to conns_, so after the lock is released the count can fall but not
      // rise before the push further down, and the cap holds.
      std::lock_guard lock(mu_);
      if (conns_.size() >= cap) {
        ++refused_;
        ::close(fd);
        continue;
      }
    }
    // The limit is split into seconds and microseconds: 2500 ms becomes 2 s and 500000 us. For
    // SO_SNDTIMEO a zero time means no limit at all, which would let a stalled peer hold its
    // writer indefinitely.
    timeval tv{};
    tv.tv_sec = options_.sendLimitMs / 1000;
    tv.tv_usec = (options_.sendLimitMs % 1000) * 1000;
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
    auto conn = std::make_shared<Conn>();
    conn->fd = fd;
    // The lock is held until the thread is in readers_. A reader that ends at once has to wait for
    // it before posting its id, so JoinEndedReaders finds the thread that belongs to the id.
    std::lock_guard lock(mu_);
    conns_.push_back(conn);
    std::uint64_t id = ++nextReader_;
    readers_.emplace(id, std::thread([this, conn, id] {
                       ReadLoop(conn);
                       std::lock_guard done(mu_);
                       endedReaders_.push_back(id);
                     }));
  }
}

// Owns the connection from start to end. Leaving the loop, for whatever reason, leads to the same
// sequence: CloseConn tells the writer to finish, the writer is joined, and only then is the
// descriptor closed. Closing it earlier would let the system give the number to a new socket while
// the writer still sends on it.
void MatchServer::ReadLoop(std::shared_ptr<Conn> conn) {
  std::thread writer([this, conn] { WriteLoop(conn); });
  Bytes held;
  std::uint8_t chunk[4096];
  Clock::time_point frameStart{};
  bool authed = false;
  for (;;) {
    // Waiting is bounded until the peer has authenticated, and while it
    // holds part of a frame.
    std::optional<Clock::time_point> deadline;
    // Counted from the opening of the connection, not from the last byte, so a peer that sends a
    // little at a time does not extend it. With part of a frame held as well, the earlier of the
    // two deadlines counts.
    if (!authed) deadline = conn->opened + std::chrono::milliseconds(options_.authLimitMs);
    if (!held.empty()) {
      auto frameEnd = frameStart + std::chrono::milliseconds(options_.frameLimitMs);
      deadline = deadline ? std::min(*deadline, frameEnd) : frameEnd;
    }
    int waitMs = -1;
    if (deadline) {
      auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(*deadline - Clock::now()).count();
      if (left <= 0) break;
      // The cast above drops fractions, so 5.7 ms left counts as 5; the added millisecond keeps
      // poll from waking before the deadline. Waits are cut to 60 s: with 90 s left, poll times
      // out once, the loop computes the rest again and waits for that.
      waitMs = static_cast<int>(std::min<long long>(left + 1, 60000));
    }
    pollfd p{conn->fd, POLLIN, 0};
    int ready = ::poll(&p, 1, waitMs);
    if (ready < 0 && errno == EINTR) continue;
    if (ready < 0) break;
    if (ready == 0) continue;  // the deadline is checked above
    ssize_t n = ::recv(conn->fd, chunk, sizeof chunk, 0);
    if (n <= 0) break;
    if (held.empty()) frameStart = Clock::now();
    held.insert(held.end(), chunk, chunk + n);
    // HandleFrames only removes bytes, so a changed size means that at least one frame was
    // completed. Bytes that merely lengthen an unfinished frame leave its clock running.
    std::size_t before = held.size();
    if (!HandleFrames(conn, held)) break;
    // A frame that was completed starts the next one's clock from now.
    if (held.size() != before && !held.empty()) frameStart = Clock::now();
    if (!authed) {
      std::lock_guard lock(mu_);
      authed = conn->authed;
    }
  }
  {
    // Must come before the join: CloseConn sets closing and wakes the writer, which would
    // otherwise wait on an empty outbox forever.
    std::lock_guard lock(mu_);
    CloseConn(conn);
  }
  writer.join();
  std::lock_guard lock(mu_);
  ::close(conn->fd);
  conn->fd = -1;
  conns_.erase(std::remove(conns_.begin(), conns_.end(), conn), conns_.end());
}

// Holds mu_ except during the send itself, so a slow peer delays its own writer and not the whole
// server. An empty outbox is the only way out of the loop, which is why frames queued before a
// close still go out first.
void MatchServer::WriteLoop(const std::shared_ptr<Conn>& conn) {
  std::unique_lock lock(mu_);
  for (;;) {
    conn->wake.wait(lock, [&] { return !conn->outbox.empty() || conn->closing; });
    if (conn->outbox.empty()) break;
    Bytes frame = std::move(conn->outbox.front());
    conn->outbox.pop_front();
    conn->outboxBytes -= frame.size();
    int fd = conn->fd;
    lock.unlock();
    // The socket's send limit bounds how long a stalled peer holds this thread.
    bool sent = SendAll(fd, frame);
    lock.lock();
    if (!sent) {
      // From here on SendTo drops frames for this peer. The shutdown ends the reader, whose
      // CloseConn sets closing, and that in turn lets this loop finish.
      conn->broken = true;
      conn->outbox.clear();
      conn->outboxBytes = 0;
      ::shutdown(fd, SHUT_RDWR);
    }
  }
  // Everything queued before the close is out (or could not be sent).
  ::shutdown(conn->fd, SHUT_RDWR);
}

// Handles as many complete frames as held contains and leaves the rest for the next read. A frame
// starts with a four-byte big-endian length that counts itself: 00 00 00 0A announces 10 bytes, 6
// of them body. True means that more bytes are needed; false tells ReadLoop to end the connection.
bool MatchServer::HandleFrames(const std::shared_ptr<Conn>& conn, Bytes& held) {
  while (held.size() >= 4) {
    std::uint32_t len = (std::uint32_t{held[0]} << 24) | (std::uint32_t{held[1]} << 16) |
                        (std::uint32_t{held[2]} << 8) | held[3];
    // The lower bound guarantees a body of at least one byte and keeps the range from offset 4 to
    // len valid.
    if (len < 5 || len > kMaxFrame) return false;
    if (held.size() < len) return true;
    Bytes body(held.begin() + 4, held.begin() + len);
    held.erase(held.begin(), held.begin() + len);
    // Locked per frame, so other threads get a turn between two frames. One of them may have
    // closed this connection meanwhile, for example because the user resumed the match on another
    // link; hence the test that follows.
    std::lock_guard lock(mu_);
    if (!conn->open) return false;
    try {
      std::size_t at = 0;
      std::string name = conn->layer.Open(body, &at);
      // The observation log keeps the newest names only, so a long run does not grow it.
      if (received_.size() >= 100000) received_.erase(received_.begin(), received_.begin() + 50000);
      received_.push_back(name);
      In in(body, at);
      Handle(conn, name, in);
    } catch (const WireError&) {
      Fail(conn, 2, "不正なメッセージです。");
    }
    if (!conn->open) return false;
  }
  return true;
}

// Caller holds mu_. A missing, closed or broken connection is skipped silently, so callers need
// not check. The frame is built now and not in the writer, so it uses the layer's level and key as
// they are at queueing time; Authenticate depends on that.
void MatchServer::SendTo(const std::shared_ptr<Conn>& conn, const std::string& name,
                         const Bytes& fields, bool plain) {
  if (!conn || !conn->open || conn->broken) return;
  Bytes frame = conn->layer.Frame(name, fields, plain);
  // The frame being sent has already left the count. A queue that would reach exactly the limit is
  // still accepted, one byte more cuts the peer off and discards what it had waiting.
  if (conn->outboxBytes + frame.size() > kMaxOutbox) {
    // Its reader sees the socket end and closes the connection.
    conn->broken = true;
    conn->outbox.clear();
    conn->outboxBytes = 0;
    ::shutdown(conn->fd, SHUT_RDWR);
    return;
  }
  conn->outboxBytes += frame.size();
  conn->outbox.push_back(std::move(frame));
  conn->wake.notify_one();
}

// The order matters: CloseConn clears open, and SendTo ignores a connection that is no longer
// open, so the notice has to be queued first.
void MatchServer::Fail(std::shared_ptr<Conn> conn, int code, const std::string& msg) {
  Out f;
  f.U8(1).I32(code).U8(3).Str8(msg);
  SendTo(conn, "noticeError", f.b);
  CloseConn(conn);
}

// Safe to repeat: the reader calls it again after Fail, and the second call returns at once. The
// pointer is taken by value because Ochimodori passes the slot's own pointer, which is set to null
// below.
void MatchServer::CloseConn(std::shared_ptr<Conn> conn) {
  if (!conn->open) return;
  conn->open = false;
  // The writer sends what is queued (a last error notice, say) and then
  // shuts the socket down, which ends the reader.
  conn->closing = true;
  conn->wake.notify_one();
  waiting_.erase(std::remove_if(waiting_.begin(), waiting_.end(),
                                [&](const Waiting& w) { return w.conn == conn; }),
                 waiting_.end());
  if (conn->table && conn->seat >= 0) {
    auto& slot = conn->table->slots[static_cast<std::size_t>(conn->seat)];
    if (slot.conn == conn) {
      slot.conn = nullptr;  // the seat plays on as a CPU
      BroadcastPlayerList(*conn->table);
    }
  }
  BroadcastMatching();
}

// The history also grows while seats are disconnected, since a returning player needs the events
// missed. Messages sent straight through SendTo, such as player lists and stamps, are not
// replayed.
void MatchServer::Broadcast(Table& table, const std::string& name, const Bytes& fields) {
  table.history.emplace_back(name, fields);
  for (auto& slot : table.slots)
    if (slot.conn) SendTo(slot.conn, name, fields);
}

void MatchServer::Handle(const std::shared_ptr<Conn>& conn, const std::string& name, In& in) {
  if (name == "authenticate") return Authenticate(conn, in);
  if (!conn->authed) return Fail(conn, 3, "認証されていません。");
  if (name == "serverKeepAlive") return SendTo(conn, "serverKeepAlive", {});
  if (name == "clientKeepAlive") return;
  if (name == "matching") {
    for (int i = 0; i < 2; ++i)
      in.I32();
    in.U8();
    in.U8();
    for (int i = 0; i < 4; ++i)
      in.I32();
    in.U8();
    in.I32();
    // A connection keeps its table until Finish clears it. The loop after this looks for the same
    // user seated through another link; a seat whose link is gone does not block a new request.
    if (conn->table) return Fail(conn, 4, "すでに対戦中です。");
    for (auto& t : tables_)
      for (auto& seat : t->slots)
        if (t->stage != Table::Stage::Over && seat.human && seat.userId == conn->userId &&
            seat.conn)
          return Fail(conn, 4, "すでに対戦中です。");
    // A user waits for one seat at a time: a repeated request on the same
    // link changes nothing, and a newer link of the user (another device, a
    // copy of its data) takes over the waiting one's place.
    for (auto& w : waiting_) {
      if (w.conn->userId != conn->userId) continue;
      if (w.conn == conn) return SendTo(conn, "successMatching", {});
      // The entry is switched to the new link before the old one is closed. CloseConn removes the
      // waiting entry of the connection it closes, so the other order would lose the place in the
      // queue. The entry's start time stays, so the user does not wait longer for CPU seats.
      auto older = w.conn;
      w.conn = conn;
      SendTo(conn, "successMatching", {});
      Fail(older, 4, "別の端末で対戦を開始しました。");
      return;
    }
    SendTo(conn, "successMatching", {});
    waiting_.push_back({conn, Clock::now()});
    BroadcastMatching();
    // The fourth waiting player starts a table without waiting for the tick. The four are taken
    // off the list first, so later queue notices no longer reach them.
    if (waiting_.size() >= 4) {
      std::vector<std::shared_ptr<Conn>> humans;
      for (int i = 0; i < 4; ++i)
        humans.push_back(waiting_[static_cast<std::size_t>(i)].conn);
      waiting_.erase(waiting_.begin(), waiting_.begin() + 4);
      FormTable(humans);
    }
    return;
  }
  if (name == "ochimodori") return Ochimodori(conn);
  // A copy, because Finish at the end of this method resets the connection's own pointer. Without
  // a table the remaining messages are ignored rather than answered with an error: a card dropped
  // just after the match ended is no offence.
  auto table = conn->table;
  if (!table) return;
  auto& slot = table->slots[static_cast<std::size_t>(conn->seat)];
  if (name == "readyToBeginGame") {
    slot.readyBegin = true;
  } else if (name == "readyToReceiveDealCard") {
    slot.readyDeal = true;
  } else if (name == "pushHomeButton") {
  } else if (name == "dropCard") {
    auto cards = ReadCards(in);
    int remain = in.I32();
    int hayauchi = in.I16();
    (void)remain;
    slot.hayauchi = hayauchi;
    // An accepted play resets turnSeat, so the next tick starts a fresh clock even if the same
    // seat is to move again. A refused play leaves the clock running. Passing works the same way.
    if (table->stage == Table::Stage::Playing && table->referee->Play(conn->seat, cards))
      table->turnSeat = -1;
    else
      std::fprintf(stderr, "match: a play of seat %d was refused (%zu cards, stage %d)\n",
                   conn->seat, cards.size(), static_cast<int>(table->stage));
  } else if (name == "passTurn") {
    in.I32();
    slot.hayauchi = in.I16();
    if (table->stage == Table::Stage::Playing && table->referee->Pass(conn->seat))
      table->turnSeat = -1;
    else
      std::fprintf(stderr, "match: a pass of seat %d was refused (stage %d)\n", conn->seat,
                   static_cast<int>(table->stage));
  } else if (name == "tradeCard") {
    auto cards = ReadCards(in);
    if (table->stage == Table::Stage::Playing) table->referee->Trade(conn->seat, cards);
  } else if (name == "talk") {
    // Only a stamp of the sender's own deck goes to the table.
    int id = in.I32();
    const auto& mine = table->slots[static_cast<std::size_t>(conn->seat)].stamps;
    if (id != 0 && std::find(mine.begin(), mine.end(), id) != mine.end()) {
      Out f;
      f.U8(conn->seat).I32(id);
      for (auto& s : table->slots)
        if (s.conn) SendTo(s.conn, "noticeTalk", f.b);
    }
  } else if (name == "shakeCyalume") {
    // The sender's lit sticks, in the order they were lit.
    const auto& slot = table->slots[static_cast<std::size_t>(conn->seat)];
    Out f;
    f.U8(conn->seat).U8(static_cast<int>(slot.lit.size()));
    // lit holds places in the glowstick deck, not ids, so each one is looked up here.
    // switchCyalume admits only places inside the deck, which keeps this index valid.
    for (int place : slot.lit)
      f.I32(slot.cyalumes[static_cast<std::size_t>(place)].first);
    for (auto& s : table->slots)
      if (s.conn) SendTo(s.conn, "noticeShakeCyalume", f.b);
  } else if (name == "switchCyalume") {
    int place = in.U8();
    bool on = in.U8() != 0;
    auto& slot = table->slots[static_cast<std::size_t>(conn->seat)];
    auto& lit = slot.lit;
    // Removed in both cases, so switching off needs no more, and switching on a stick that is lit
    // already moves it to the end instead of listing it twice: with 0 and 2 lit, switching on 0
    // gives 2, 0.
    lit.erase(std::remove(lit.begin(), lit.end(), place), lit.end());
    if (on && place < static_cast<int>(slot.cyalumes.size()) &&
        slot.cyalumes[static_cast<std::size_t>(place)].first != 0)
      lit.push_back(place);
  }
  // A play, pass or trade may have ended the match; the results then go out now instead of with
  // the next tick.
  if (table->referee->ended() && table->stage == Table::Stage::Playing) Finish(table);
}

void MatchServer::Authenticate(const std::shared_ptr<Conn>& conn, In& in) {
  std::int64_t userId = in.I32();
  std::string deviceKey = in.Str8();
  std::string token = in.Str8();
  in.Str8();  // app version
  std::int64_t authKey = in.I32();
  if (conn->authed) return Fail(conn, 3, "認証済みです。");
  // Checked against the API state: the key issued to this user, its device
  // key and its login token (or the token its running match was joined with).
  // Both read the committed state only, as a command would, never another
  // command's rows while its transaction is open.
  bool ok = authKey != 0 && game_.AuthKeyOwner(authKey) == userId;
  std::string encryptId, name;
  if (ok) {
    auto user = game_.CommittedUser(userId);
    ok = user && !deviceKey.empty() && user->deviceKey == deviceKey;
    if (ok) {
      bool tokenOk = !token.empty() && user->token == token;
      for (auto& t : tables_)
        for (auto& s : t->slots)
          if (s.human && s.userId == userId && s.token == token && !token.empty()) tokenOk = true;
      ok = tokenOk;
      encryptId = user->encryptUserId;
      name = user->profile.value("playerName", "player");
    }
  }
  if (!ok) return Fail(conn, 1, "認証に失敗しました。");
  conn->authed = true;
  conn->userId = userId;
  conn->token = token;
  conn->userIdText = encryptId;
  conn->name = name;
  Out f;
  f.U8(options_.level);
  std::string seed;
  // Level 0 sends just the level byte and leaves the layer without a key. Otherwise the client
  // gets the hash kind and 16 characters drawn from 26 letters and 10 digits, from which the key
  // is made.
  if (options_.level != 0) {
    static const char* kAlphabet = "abcdefghijklmnopqrstuvwxyz0123456789";
    for (int i = 0; i < 16; ++i)
      seed += kAlphabet[rng_() % 36];
    f.U8(options_.hashKind).Str8(seed);
  }
  SendTo(conn, "successAuthenticate", f.b, true);
  // The layer changes only after the answer is queued. That answer goes out plain, because the
  // client needs the seed in it before it can read anything made with the key.
  if (options_.level != 0) {
    conn->layer.level = options_.level;
    conn->layer.key = MakeKey(options_.hashKind, op_.matchKeyPrefix, seed);
  }
}

// Puts a returning user back into a running match. The seat is found by user id, and the
// connection receives everything broadcast so far in one message.
void MatchServer::Ochimodori(const std::shared_ptr<Conn>& conn) {
  for (auto& t : tables_) {
    if (t->stage == Table::Stage::Over) continue;
    for (int i = 0; i < 4; ++i) {
      auto& s = t->slots[static_cast<std::size_t>(i)];
      if (!s.human || s.userId != conn->userId) continue;
      // The previous link is closed before the seat changes hands. It still refers to this table
      // and seat, so leaving it open would let two links play for one player.
      if (s.conn && s.conn != conn) CloseConn(s.conn);
      s.conn = conn;
      conn->table = t;
      conn->seat = i;
      Out f;
      // One more than the history, because noticeMatchingComplete differs per recipient and is not
      // stored there: after 12 broadcasts the count is 13. Each entry is a name, a length and the
      // body.
      f.I16(static_cast<int>(t->history.size() + 1));
      Bytes mc = MatchingComplete(*t, i);
      f.Str8("noticeMatchingComplete").I32(static_cast<std::int32_t>(mc.size())).Raw(mc);
      for (auto& [name, body] : t->history)
        f.Str8(name).I32(static_cast<std::int32_t>(body.size())).Raw(body);
      // The reserve travels as a 16-bit number, so 60000 ms is sent as 32767 instead of wrapping
      // to a negative value. The slot itself keeps the full amount.
      f.I16(std::min(s.reserveMs, 32767)).I16(options_.turnMs).I16(s.hayauchi);
      f.U8(0).U8(0).U8(0);
      SendTo(conn, "successOchimodori", f.b);
      BroadcastPlayerList(*t);
      return;
    }
  }
  Fail(conn, 5, "対戦はすでに終了しています。");
}

// A seat reads 0 only when its human is disconnected; a seat that was a CPU from the start reads
// 1. One player present, one gone and two CPUs give 1, 0, 1, 1.
void MatchServer::BroadcastPlayerList(Table& table) {
  Out f;
  for (const auto& s : table.slots)
    f.U8(!s.human || s.conn ? 1 : 0);
  for (int i = 0; i < 4; ++i)
    f.U8(0);
  for (auto& s : table.slots)
    if (s.conn) SendTo(s.conn, "noticePlayerList", f.b);
}

void MatchServer::BroadcastMatching() {
  Out f;
  f.U8(static_cast<int>(std::min<std::size_t>(waiting_.size(), 4))).U8(4);
  for (auto& w : waiting_)
    SendTo(w.conn, "noticeMatching", f.b);
}

// Seats the humans in the order given and fills the rest with CPUs. A user's class comes from the
// last match finished on this server and is 3 for one not seen yet.
void MatchServer::FormTable(std::vector<std::shared_ptr<Conn>> humans) {
  std::array<int, 4> classes{3, 3, 3, 3};
  for (std::size_t i = 0; i < humans.size() && i < 4; ++i) {
    auto it = classes_.find(humans[i]->userId);
    if (it != classes_.end()) classes[i] = it->second;
  }
  auto table = std::make_shared<Table>(classes, rng_(), this);
  table->key = runId_ + "-" + std::to_string(++tablesMade_);
  for (int i = 0; i < 4; ++i) {
    auto& s = table->slots[static_cast<std::size_t>(i)];
    s.reserveMs = options_.reserveMs;
    if (static_cast<std::size_t>(i) < humans.size()) {
      auto& c = humans[static_cast<std::size_t>(i)];
      s.human = true;
      s.userId = c->userId;
      s.userIdText = c->userIdText;
      s.name = c->name;
      s.token = c->token;
      // Read once when the table is formed; the match keeps using these copies, also for a player
      // who reconnects.
      Game::MatchDecks decks = game_.CommittedMatchDecks(c->userId);
      s.stamps = std::move(decks.stamps);
      s.cyalumes = std::move(decks.cyalumes);
      s.conn = c;
      c->table = table;
      c->seat = i;
    } else {
      s.userIdText = "cpu-" + std::to_string(i);
      s.name = "CPU" + std::to_string(i);
    }
  }
  // The queue notice reports the list, which these players have left, so the full count is sent to
  // them separately. It says four of four even when CPUs take some of the seats.
  Out full;
  full.U8(4).U8(4);
  for (auto& s : table->slots)
    if (s.conn) SendTo(s.conn, "noticeMatching", full.b);
  for (int i = 0; i < 4; ++i) {
    auto& s = table->slots[static_cast<std::size_t>(i)];
    if (s.conn) SendTo(s.conn, "noticeMatchingComplete", MatchingComplete(*table, i));
  }
  table->since = Clock::now();
  tables_.push_back(table);
}

Bytes MatchServer::MatchingComplete(const Table& table, int forSeat) const {
  Out f;
  for (int i = 0; i < 4; ++i) {
    const auto& s = table.slots[static_cast<std::size_t>(i)];
    // The class is sent reversed: 1 becomes 5, 3 stays 3 and 5 becomes 1. A value outside 1 to 5
    // is sent as 0.
    int cls = table.referee->seat(i).cls;
    f.Str8(s.userIdText).I32(5001 + i).I32(1).I32(1).I32(1).I32(1).I32(0).Str8(s.name);
    f.I32(100).I32(cls >= 1 && cls <= 5 ? 6 - cls : 0).I32(0);
  }
  // The stamps of the whole table, so that every player's stamps show.
  std::vector<int> stamps;
  for (const auto& s : table.slots)
    for (int id : s.stamps)
      if (id != 0 && std::find(stamps.begin(), stamps.end(), id) == stamps.end())
        stamps.push_back(id);
  f.U8(static_cast<int>(stamps.size()));
  for (int id : stamps)
    f.I32(id);
  f.U8(0);   // no bonus time
  f.U8(0);   // no event
  f.I32(0);  // guide member: the client picks one
  f.U8(0);   // unused ints
  // The recipient's glowstick deck with the stock of each.
  const auto& mine = table.slots[static_cast<std::size_t>(forSeat)].cyalumes;
  f.U8(static_cast<int>(mine.size()));
  for (const auto& [id, cnt] : mine)
    f.I32(id).I32(cnt);
  return f.b;
}

void MatchServer::TickLoop() {
  while (!stop_) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::lock_guard lock(mu_);
    auto now = Clock::now();
    // New entries go to the back and a takeover keeps the start time, so the front has waited
    // longest and is the only one to test.
    if (!waiting_.empty() &&
        now - waiting_.front().since >= std::chrono::milliseconds(options_.cpuFillMs)) {
      std::vector<std::shared_ptr<Conn>> humans;
      for (auto& w : waiting_)
        if (humans.size() < 4) humans.push_back(w.conn);
      waiting_.erase(waiting_.begin(),
                     waiting_.begin() + static_cast<std::ptrdiff_t>(humans.size()));
      FormTable(humans);
    }
    auto tables = tables_;
    for (auto& t : tables)
      Drive(t, now);
    // Finished tables leave the list here and nowhere else, so Finish can run from Handle or Drive
    // without disturbing a loop over tables_.
    tables_.erase(std::remove_if(tables_.begin(), tables_.end(),
                                 [](const std::shared_ptr<Table>& t) {
                                   return t->stage == Table::Stage::Over;
                                 }),
                  tables_.end());
  }
}

void MatchServer::Drive(const std::shared_ptr<Table>& table, Clock::time_point now) {
  // A seat without a connection counts as ready, so a table is not held up by players who left.
  // Connected players who do not answer delay a stage by readyMs at most.
  auto allReady = [&](bool Slot::*flag) {
    return std::all_of(table->slots.begin(), table->slots.end(),
                       [flag](const Slot& s) { return !s.conn || s.*flag; });
  };
  auto waited = [&](int ms) { return now - table->since >= std::chrono::milliseconds(ms); };
  switch (table->stage) {
    case Table::Stage::Formed:
      if (allReady(&Slot::readyBegin) || waited(options_.readyMs)) {
        Broadcast(*table, "noticeBeginGame", {});
        table->stage = Table::Stage::Begun;
        table->since = now;
      }
      return;
    case Table::Stage::Begun:
      if (allReady(&Slot::readyDeal) || waited(options_.readyMs)) {
        table->stage = Table::Stage::Playing;
        table->since = now;
        table->referee->Start();
      }
      return;
    case Table::Stage::Over:
      return;
    case Table::Stage::Playing:
      break;
  }
  MatchTable& ref = *table->referee;
  if (ref.trading()) {
    // turnSeat also tells which clock is running: -2 stands for the trade phase, -1 for none, and
    // 0 to 3 for the seat to move. The time is therefore set once on entering the phase, not on
    // every tick.
    if (table->turnSeat != -2) {
      table->turnSeat = -2;
      table->turnStart = now;
    }
    bool late = now - table->turnStart >= std::chrono::milliseconds(options_.tradeMs);
    // trading() is tested again for every seat, since the trade just made may complete the phase.
    // Disconnected seats trade at once, connected ones are traded for only when the time is up.
    for (int i = 0; i < 4 && ref.trading(); ++i) {
      const auto& s = table->slots[static_cast<std::size_t>(i)];
      if (ref.seat(i).gaveTrade) continue;
      if (!s.conn || late) ref.Trade(i, ref.CpuTrade(i));
    }
  } else if (!ref.ended()) {
    int seat = ref.current();
    if (table->turnSeat != seat) {
      table->turnSeat = seat;
      table->turnStart = now;
    }
    auto& s = table->slots[static_cast<std::size_t>(seat)];
    auto elapsed =
        std::chrono::duration_cast<std::chrono::milliseconds>(now - table->turnStart).count();
    bool act = false;
    if (!s.conn) {
      act = elapsed >= options_.cpuThinkMs;
    } else if (elapsed >= options_.turnMs + s.reserveMs) {
      s.reserveMs = 0;
      act = true;
    }
    if (act) {
      if (s.conn && elapsed > options_.turnMs)
        s.reserveMs = std::max(0, s.reserveMs - static_cast<int>(elapsed - options_.turnMs));
      auto cards = ref.CpuPlay(seat);
      // A human out of time passes when the field allows it.
      bool played = cards.empty() ? ref.Pass(seat) : false;
      // A refused pass, as when the seat has to lead, asks for cards again and plays them; if no
      // play succeeds, a pass is the last resort.
      if (!played) {
        if (cards.empty()) cards = ref.CpuPlay(seat);
        if (!cards.empty()) played = ref.Play(seat, cards);
      }
      if (!played) ref.Pass(seat);
      // Cleared whatever the outcome, so the next tick starts a new clock for the seat then
      // current instead of acting again at once.
      table->turnSeat = -1;
    }
  }
  if (ref.ended()) Finish(table);
}

void MatchServer::Finish(const std::shared_ptr<Table>& table) {
  // Both Handle and Drive may get here; the stage is set before anything is credited, so a table
  // is settled once.
  if (table->stage == Table::Stage::Over) return;
  table->stage = Table::Stage::Over;
  auto order = table->referee->Order();
  int index = table->referee->TakeIndex();
  Cipher cipher(op_.apiPassPhrase, op_.iv);
  // Turns the order (seats by place) into places by seat: an order of 2, 0, 3, 1 gives places 2,
  // 4, 1, 3. A seat number out of range is skipped, and a seat not named keeps place 4.
  std::array<int, 4> places{4, 4, 4, 4};
  for (int p = 0; p < 4; ++p) {
    const int seat = order[static_cast<std::size_t>(p)];
    if (seat >= 0 && seat < 4) places[static_cast<std::size_t>(seat)] = p + 1;
  }
  for (int i = 0; i < 4; ++i) {
    auto& s = table->slots[static_cast<std::size_t>(i)];
    const int place = places[static_cast<std::size_t>(i)];
    // The class for the user's next table: first gives 1, second 2, third 4 and fourth 5. It is
    // kept in memory only.
    if (s.human) classes_[s.userId] = place == 1 ? 1 : place == 2 ? 2 : place == 3 ? 4 : 5;
    // A player's result is credited into the player's record, once per
    // match, and sent whole, as an offline match's end gives it.
    nlohmann::json result;
    // Tests human and not conn, so a player who dropped out is still credited. An exception is
    // logged and stays with this seat; the others get their results, and this one gets the zero
    // result below.
    if (s.human) {
      try {
        result = game_.CreditOnlineResult(s.userId, table->key, places, {}, i);
      } catch (const std::exception& e) {
        std::fprintf(stderr, "match: the result of user %lld was not credited: %s\n",
                     static_cast<long long>(s.userId), e.what());
      }
    }
    if (!result.is_object() || result.empty())
      result = {{"getCoin", 0}, {"getPlayerRankExp", 0}, {"getCardExp", 0}};
    result["ranking1stIndex"] = order[0];
    result["ranking2ndIndex"] = order[1];
    result["ranking3rdIndex"] = order[2];
    result["ranking4thIndex"] = order[3];
    Out f;
    f.I16(index).Str32(cipher.Encrypt(result.dump()));
    if (s.human) table->history.emplace_back("noticeGameResult", f.b);
    if (s.conn) SendTo(s.conn, "noticeGameResult", f.b);
  }
  for (auto& s : table->slots) {
    // Lets the connection ask for a new match without reconnecting. It also breaks the ring of
    // shared pointers between connection and table, which would otherwise keep both alive.
    if (s.conn) {
      s.conn->table = nullptr;
      s.conn->seat = -1;
    }
  }
  ++finished_;
}

}  // namespace refserver::match

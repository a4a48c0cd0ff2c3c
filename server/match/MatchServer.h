#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "Db.h"
#include "Game.h"
#include "Operator.h"
#include "match/MatchTable.h"
#include "match/MatchWire.h"

namespace refserver::match {

struct MatchOptions {
  int level = 2;         // XOR layer switched on at authentication: 0, 1 or 2
  int hashKind = 11;     // 1 MD5, 11 SHA-256, 12 SHA-512
  int cpuFillMs = 3000;  // CPU seats fill a table this long after its first entrant
  int turnMs = 5000;     // per turn, then the seat's reserve
  int reserveMs = 25000;
  int tradeMs = 20000;
  int cpuThinkMs = 800;
  int readyMs = 10000;     // waiting for the clients' ready messages at most
  int sendLimitMs = 5000;  // a peer that takes nothing for this long is cut off
  // A connection that has not authenticated this long after it opened, or
  // holds part of a frame this long, is closed: the game's own 10 s (the
  // client sends "authenticate" at once and a whole frame at a time).
  int authLimitMs = 10000;
  int frameLimitMs = 10000;
  // Connections open at once at most (0: half the process's descriptor
  // limit), so that the API keeps descriptors for its own.
  int maxConnections = 0;
  std::uint64_t seed = 0;
};

// The match server of the reference server: TCP on the already bound
// loopback port, the frame and XOR layer, authentication against the API
// state (the key getMultiServerInfo issued, the device key and login
// token), matching with CPU seats, the match refereed by MatchTable with
// server-side timers, CPU play for a dropped seat, stamps and glowsticks,
// keep-alive answers, the encrypted result and rejoin with the full notice
// history. One lock guards every table and connection. Nothing is sent
// under it: a message goes into its connection's queue, which the
// connection's writer thread sends, so a peer that stops reading holds up
// its own writer only. A connection's socket is closed by its own reader
// thread once its writer has ended, so no send can reach a reused descriptor.
class MatchServer {
 public:
  MatchServer(int listenFd, Game& game, Db& db, const OperatorSettings& op, MatchOptions options);
  ~MatchServer();
  MatchServer(const MatchServer&) = delete;
  MatchServer& operator=(const MatchServer&) = delete;

  void Start();
  void Stop();

  // Observation for tests: matches finished so far, and every message name
  // received in order.
  int FinishedMatches();
  std::vector<std::string> Received();
  // Connections open now, and reader threads not yet joined (each ended
  // connection's thread is joined by the accept loop).
  int OpenConnections();
  int ReaderThreads();
  // Accepts that failed so far (descriptors ran out, ...), and connections
  // refused at the cap.
  int FailedAccepts();
  int RefusedConnections();

 private:
  using Clock = std::chrono::steady_clock;
  struct Conn;
  struct Table;
  struct Slot {
    bool human = false;
    std::int64_t userId = 0;
    std::string userIdText;  // the encrypted user id the client knows itself by
    std::string name;
    std::string token;
    std::shared_ptr<Conn> conn;  // none: absent (CPU plays for the seat)
    bool readyBegin = false;     // "readyToBeginGame" received
    bool readyDeal = false;      // "readyToReceiveDealCard" received
    int reserveMs = 0;
    int hayauchi = 0;
    std::vector<int> stamps;                    // the player's stamp deck
    std::vector<std::pair<int, int>> cyalumes;  // glowstick deck: id, stock
    std::vector<int> lit;                       // deck places lit, in order
  };
  struct Table {
    explicit Table(std::array<int, 4> classes, std::uint64_t seed, MatchServer* server);
    std::unique_ptr<MatchTable> referee;
    std::array<Slot, 4> slots;
    std::vector<std::pair<std::string, Bytes>> history;
    enum class Stage { Formed, Begun, Playing, Over } stage = Stage::Formed;
    Clock::time_point since;  // start of the stage
    Clock::time_point turnStart;
    int turnSeat = -1;
    bool turnTrading = false;
    // Names the match wherever its result is credited: the server's run and
    // the table's number in it.
    std::string key;
  };
  struct Conn {
    int fd = -1;
    Clock::time_point opened = Clock::now();
    Layer layer;
    std::int64_t userId = 0;
    bool authed = false;
    std::string token;
    std::string userIdText;
    std::string name;
    std::shared_ptr<Table> table;
    int seat = -1;
    bool open = true;
    // Frames for the writer, in order; `closing`: the writer sends what is
    // queued, then shuts the socket down. `broken`: a send failed or the
    // queue overflowed, and nothing more is queued.
    std::deque<Bytes> outbox;
    std::size_t outboxBytes = 0;
    bool closing = false;
    bool broken = false;
    std::condition_variable wake;
  };
  struct Waiting {
    std::shared_ptr<Conn> conn;
    Clock::time_point since;
  };

  void AcceptLoop();
  void ReadLoop(std::shared_ptr<Conn> conn);
  void WriteLoop(const std::shared_ptr<Conn>& conn);
  // The frames held so far: false when the connection is to end.
  bool HandleFrames(const std::shared_ptr<Conn>& conn, Bytes& held);
  void JoinEndedReaders();
  void TickLoop();
  void Handle(const std::shared_ptr<Conn>& conn, const std::string& name, In& in);
  void Authenticate(const std::shared_ptr<Conn>& conn, In& in);
  void Ochimodori(const std::shared_ptr<Conn>& conn);
  void SendTo(const std::shared_ptr<Conn>& conn, const std::string& name, const Bytes& fields,
              bool plain = false);
  // Both take their own reference: the caller's may be a seat's pointer that
  // closing clears.
  void Fail(std::shared_ptr<Conn> conn, int code, const std::string& msg);
  void CloseConn(std::shared_ptr<Conn> conn);
  void Broadcast(Table& table, const std::string& name, const Bytes& fields);
  void FormTable(std::vector<std::shared_ptr<Conn>> humans);
  Bytes MatchingComplete(const Table& table, int forSeat) const;
  void Drive(const std::shared_ptr<Table>& table, Clock::time_point now);
  void Finish(const std::shared_ptr<Table>& table);
  void BroadcastMatching();
  // Who is connected at a table (sent on every drop and rejoin; not kept in the history).
  void BroadcastPlayerList(Table& table);

  int listenFd_;
  Game& game_;
  Db& db_;
  const OperatorSettings& op_;
  MatchOptions options_;
  std::mt19937_64 rng_;
  std::mutex mu_;
  std::atomic<bool> stop_{false};
  std::thread acceptThread_;
  std::thread tickThread_;
  std::map<std::uint64_t, std::thread> readers_;
  std::vector<std::uint64_t> endedReaders_;  // ids whose thread has returned
  std::uint64_t nextReader_ = 0;
  std::vector<std::shared_ptr<Conn>> conns_;
  std::vector<Waiting> waiting_;
  std::vector<std::shared_ptr<Table>> tables_;
  std::map<std::int64_t, int> classes_;  // class of each user's last online match
  std::vector<std::string> received_;
  int finished_ = 0;
  std::atomic<int> failedAccepts_{0};
  std::atomic<int> refused_{0};
  // Tells this run's tables from those of earlier runs over the same state.
  std::string runId_;
  std::uint64_t tablesMade_ = 0;
};

}  // namespace refserver::match

#pragma once

#include <openssl/ssl.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <set>
#include <thread>

namespace httplib {
struct Request;
}

namespace refserver {

// Bounds, as a whole, the time an HTTPS connection may take over its TLS
// handshake and over each request's header and body. The HTTP library's
// read limit only bounds the wait between two reads, so a peer that sends
// a byte now and then would hold its worker for ever. The clock of a
// request starts with its first record and stops when its handler runs;
// between requests (the keep-alive wait, which the library bounds itself)
// and while a reply is made and sent, none runs. A connection past its
// limit has its socket shut down, which ends its worker's read.
//
// It follows each connection through callbacks of the TLS context (the
// handshake's start and end, every record read, the connection's free), so
// it knows a socket only while the library still holds it open.
class RequestWatch {
 public:
  // `limit` bounds the handshake and each request alike.
  explicit RequestWatch(std::chrono::milliseconds limit);
  ~RequestWatch();
  RequestWatch(const RequestWatch&) = delete;
  RequestWatch& operator=(const RequestWatch&) = delete;

  // Installs the callbacks on the server's TLS context (before it serves).
  void Attach(SSL_CTX* ctx);
  // The request was read whole: its handler runs now.
  static void Served(const httplib::Request& req);
  // Its reply went out: the next request's clock starts with its first record.
  static void Answered(const httplib::Request& req);

  // Connections cut for taking too long, so far.
  int Cut();

 private:
  enum Phase : int { kHandshake, kIdle, kReading, kServing };
  struct Entry {
    std::atomic<RequestWatch*> owner{nullptr};
    int fd = -1;
    std::atomic<int> phase{kHandshake};
    std::atomic<std::int64_t> deadlineMs{0};  // 0: none
  };

  static int SslIndex();
  static int CtxIndex();
  static std::int64_t NowMs();
  static Entry* Of(const SSL* ssl);
  static void OnInfo(const SSL* ssl, int where, int ret);
  static void OnRecord(int writing, int version, int contentType, const void* buf, size_t len,
                       SSL* ssl, void* arg);
  static void OnFree(void* parent, void* ptr, CRYPTO_EX_DATA* ad, int idx, long argl, void* argp);
  void Loop();

  std::chrono::milliseconds limit_;
  std::mutex mu_;
  std::condition_variable cv_;
  bool stop_ = false;
  std::set<Entry*> entries_;
  int cut_ = 0;
  std::thread thread_;
};

}  // namespace refserver

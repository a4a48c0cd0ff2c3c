#include "RequestWatch.h"

#include <httplib.h>
#include <sys/socket.h>

#include <algorithm>

namespace refserver {

RequestWatch::RequestWatch(std::chrono::milliseconds limit) : limit_(limit) {
  thread_ = std::thread([this] { Loop(); });
}

RequestWatch::~RequestWatch() {
  {
    std::lock_guard lock(mu_);
    stop_ = true;
  }
  cv_.notify_all();
  if (thread_.joinable()) thread_.join();
  // Connections still open (a server that never stopped) no longer report here.
  std::lock_guard lock(mu_);
  for (Entry* e : entries_)
    e->owner = nullptr;
}

int RequestWatch::SslIndex() {
  static const int index = SSL_get_ex_new_index(0, nullptr, nullptr, nullptr, &OnFree);
  return index;
}

int RequestWatch::CtxIndex() {
  static const int index = SSL_CTX_get_ex_new_index(0, nullptr, nullptr, nullptr, nullptr);
  return index;
}

std::int64_t RequestWatch::NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void RequestWatch::Attach(SSL_CTX* ctx) {
  SSL_CTX_set_ex_data(ctx, CtxIndex(), this);
  SslIndex();
  SSL_CTX_set_info_callback(ctx, &OnInfo);
  SSL_CTX_set_msg_callback(ctx, &OnRecord);
}

RequestWatch::Entry* RequestWatch::Of(const SSL* ssl) {
  return ssl ? static_cast<Entry*>(SSL_get_ex_data(ssl, SslIndex())) : nullptr;
}

void RequestWatch::OnInfo(const SSL* ssl, int where, int /*ret*/) {
  if (where & SSL_CB_HANDSHAKE_START) {
    if (Of(ssl)) return;  // a later handshake message of a known connection
    auto* owner = static_cast<RequestWatch*>(SSL_CTX_get_ex_data(SSL_get_SSL_CTX(ssl), CtxIndex()));
    if (!owner) return;
    auto* e = new Entry;
    e->owner = owner;
    e->fd = SSL_get_fd(ssl);
    e->deadlineMs = NowMs() + owner->limit_.count();
    // The connection owns the entry from here on; OnFree ends it.
    SSL_set_ex_data(const_cast<SSL*>(ssl), SslIndex(), e);
    std::lock_guard lock(owner->mu_);
    owner->entries_.insert(e);
  } else if (where & SSL_CB_HANDSHAKE_DONE) {
    Entry* e = Of(ssl);
    int handshake = kHandshake;
    if (e && e->phase.compare_exchange_strong(handshake, kIdle)) e->deadlineMs = 0;
  }
}

void RequestWatch::OnRecord(int writing, int /*version*/, int contentType, const void* /*buf*/,
                            size_t /*len*/, SSL* ssl, void* /*arg*/) {
  // Every record read has its header reported: the first after a reply
  // starts the next request's clock.
  if (writing || contentType != SSL3_RT_HEADER) return;
  Entry* e = Of(ssl);
  int idle = kIdle;
  RequestWatch* owner = e ? e->owner.load() : nullptr;
  if (owner && e->phase.compare_exchange_strong(idle, kReading))
    e->deadlineMs = NowMs() + owner->limit_.count();
}

void RequestWatch::OnFree(void* /*parent*/, void* ptr, CRYPTO_EX_DATA* /*ad*/, int /*idx*/,
                          long /*argl*/, void* /*argp*/) {
  // Called as the library frees the connection, before it closes the socket.
  auto* e = static_cast<Entry*>(ptr);
  if (!e) return;
  if (RequestWatch* owner = e->owner) {
    std::lock_guard lock(owner->mu_);
    owner->entries_.erase(e);
  }
  delete e;
}

void RequestWatch::Served(const httplib::Request& req) {
  if (Entry* e = Of(req.ssl)) {
    e->phase = kServing;
    e->deadlineMs = 0;
  }
}

void RequestWatch::Answered(const httplib::Request& req) {
  if (Entry* e = Of(req.ssl)) {
    e->deadlineMs = 0;
    e->phase = kIdle;
  }
}

int RequestWatch::Cut() {
  std::lock_guard lock(mu_);
  return cut_;
}

void RequestWatch::Loop() {
  auto period =
      std::clamp(limit_ / 10, std::chrono::milliseconds(10), std::chrono::milliseconds(250));
  std::unique_lock lock(mu_);
  while (!cv_.wait_for(lock, period, [this] { return stop_; })) {
    std::int64_t now = NowMs();
    for (Entry* e : entries_) {
      std::int64_t deadline = e->deadlineMs;
      if (deadline == 0 || now < deadline) continue;
      // The socket is still the connection's: its entry goes (under this
      // lock) before the library closes it.
      e->deadlineMs = 0;
      ::shutdown(e->fd, SHUT_RDWR);
      ++cut_;
    }
  }
}

}  // namespace refserver

#pragma once

#include <openssl/ssl.h>

#include <chrono>
#include <string>

namespace loadtest {

// One TLS client context for every client thread of a process: the CA file
// is read once, where a context per client would decode it again for each
// one (and OpenSSL's decoders take process-wide locks, so a thousand clients
// would measure those locks rather than the server). Verifies the server's
// chain and its address as the game does; offers the key exchange groups a
// phone offers.
class TlsContext {
 public:
  // The context, or an empty one (`ok()` false) with the reason in `error`.
  TlsContext(const std::string& caFile, std::string* error);
  ~TlsContext();
  TlsContext(const TlsContext&) = delete;
  TlsContext& operator=(const TlsContext&) = delete;

  bool ok() const { return ctx_ != nullptr; }
  SSL_CTX* get() const { return ctx_; }

 private:
  SSL_CTX* ctx_ = nullptr;
};

struct PostReply {
  int status = 0;     // the HTTP status; 0 when there was no whole reply
  std::string body;   // the reply's body
  std::string error;  // why there is no reply
};

// One POST on a fresh connection to HOST (an IPv4 address) : PORT, as the
// game sends its commands: connect, handshake, request, the whole reply,
// close, all before `deadline`.
PostReply Post(const TlsContext& tls, const std::string& host, int port, const std::string& path,
               const std::string& contentType, const std::string& body,
               std::chrono::steady_clock::time_point deadline);

}  // namespace loadtest

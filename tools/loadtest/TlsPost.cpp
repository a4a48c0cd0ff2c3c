/*
 * Sends one HTTP/1.1 POST over a fresh TLS connection and returns the status and body, or a text
 * saying which stage failed. A TlsContext holds the OpenSSL settings and the CA certificates; Post
 * takes it by const reference and makes its own socket and SSL object from it. The socket is
 * non-blocking: Drive repeats an OpenSSL call and WaitFor polls between tries, both against the
 * one absolute deadline the caller gave. Connection releases the socket and SSL object on
 * whichever return Post takes.
 */
#include "TlsPost.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <openssl/err.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace loadtest {

namespace {

using Clock = std::chrono::steady_clock;

std::string OpenSslError() {
  unsigned long e = ERR_get_error();
  if (e == 0) return "unknown TLS error";
  char buf[256];
  ERR_error_string_n(e, buf, sizeof buf);
  // Drops whatever else is queued on this thread, since SSL_get_error and the ERR_peek_error test
  // in Drive look at the same queue and would take a leftover entry for a new failure.
  ERR_clear_error();
  return buf;
}

// Waits until fd is ready for `events` or the deadline passes.
bool WaitFor(int fd, short events, Clock::time_point deadline) {
  for (;;) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) return false;
    pollfd p{fd, events, 0};
    // The millisecond count was rounded down, so one is added to avoid waking just before the
    // deadline. The cap keeps the value within int; a longer wait simply goes round the loop
    // again.
    int n = ::poll(&p, 1, static_cast<int>(std::min<long long>(left.count() + 1, 60000)));
    // Also true on a socket error or hang-up, which poll reports unasked; the caller's next call
    // on the socket brings out the cause.
    if (n > 0) return true;
    if (n < 0 && errno != EINTR) return false;
  }
}

struct Connection {
  int fd = -1;
  SSL* ssl = nullptr;
  ~Connection() {
    // The SSL object goes before the descriptor, because the shutdown still writes to it.
    // SSL_set_fd leaves closing the descriptor to this struct.
    if (ssl) {
      SSL_shutdown(ssl);  // one close_notify, not waited for
      SSL_free(ssl);
    }
    if (fd >= 0) ::close(fd);
  }
};

// Runs one TLS step (handshake, read or write) until it is done, waiting for
// the socket in between; its result, or <= 0 with `error` set.
template <typename Step>
int Drive(Connection& c, Step step, Clock::time_point deadline, const char* what,
          std::string* error) {
  for (;;) {
    int r = step();
    if (r > 0) return r;
    int e = SSL_get_error(c.ssl, r);
    // Either direction can come up in any step: a handshake both reads and writes, so the wait
    // follows what OpenSSL asks for and not the kind of step.
    if (e == SSL_ERROR_WANT_READ || e == SSL_ERROR_WANT_WRITE) {
      if (!WaitFor(c.fd, e == SSL_ERROR_WANT_READ ? POLLIN : POLLOUT, deadline)) {
        *error = std::string("timed out in the ") + what;
        return -1;
      }
      continue;
    }
    // A close returns 0 and leaves `error` untouched. Post turns that into an error during the
    // handshake and the request, but takes it as the end of the data while reading the reply.
    if (e == SSL_ERROR_ZERO_RETURN) return 0;  // the peer closed
    if (e == SSL_ERROR_SYSCALL && ERR_peek_error() == 0) {
      if (r == 0) return 0;  // closed without close_notify: the reply ends here
      *error = std::string(what) + ": " + std::strerror(errno);
      return -1;
    }
    *error = std::string(what) + ": " + OpenSslError();
    return -1;
  }
}

}  // namespace

TlsContext::TlsContext(const std::string& caFile, std::string* error) {
  SSL_CTX* ctx = SSL_CTX_new(TLS_client_method());
  if (!ctx) {
    *error = "cannot make a TLS context: " + OpenSslError();
    return;
  }
  SSL_CTX_set_min_proto_version(ctx, TLS1_2_VERSION);
  // Without this a client handshake would succeed even when the server's certificate does not
  // chain to the CA file.
  SSL_CTX_set_verify(ctx, SSL_VERIFY_PEER, nullptr);
  if (SSL_CTX_load_verify_locations(ctx, caFile.c_str(), nullptr) != 1) {
    *error = "cannot read the CA file " + caFile + ": " + OpenSslError();
    SSL_CTX_free(ctx);
    return;
  }
  // The key exchange a phone makes (a system default may put P-384 first,
  // whose generic arithmetic would make these clients the bottleneck).
  SSL_CTX_set1_groups_list(ctx, "X25519:P-256");
  // Each exchange is a connection of its own, as the game's are: no session
  // is resumed.
  SSL_CTX_set_session_cache_mode(ctx, SSL_SESS_CACHE_OFF);
  ctx_ = ctx;
}

TlsContext::~TlsContext() {
  if (ctx_) SSL_CTX_free(ctx_);
}

PostReply Post(const TlsContext& tls, const std::string& host, int port, const std::string& path,
               const std::string& contentType, const std::string& body,
               Clock::time_point deadline) {
  PostReply reply;
  Connection c;
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<uint16_t>(port));
  if (inet_pton(AF_INET, host.c_str(), &addr.sin_addr) != 1) {
    reply.error = "not an IPv4 address: " + host;
    return reply;
  }
  c.fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (c.fd < 0) {
    reply.error = std::string("socket: ") + std::strerror(errno);
    return reply;
  }
  int one = 1;
  setsockopt(c.fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  if (::connect(c.fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    if (errno != EINPROGRESS) {
      reply.error = std::string("connect: ") + std::strerror(errno);
      return reply;
    }
    if (!WaitFor(c.fd, POLLOUT, deadline)) {
      reply.error = "timed out connecting";
      return reply;
    }
    // Writable only means that the connection attempt is over; SO_ERROR tells whether it
    // succeeded.
    int err = 0;
    socklen_t len = sizeof err;
    getsockopt(c.fd, SOL_SOCKET, SO_ERROR, &err, &len);
    if (err != 0) {
      reply.error = std::string("connect: ") + std::strerror(err);
      return reply;
    }
  }
  c.ssl = SSL_new(tls.get());
  if (!c.ssl) {
    reply.error = "SSL_new: " + OpenSslError();
    return reply;
  }
  SSL_set_fd(c.ssl, c.fd);
  // The server's certificate must name the address connected to.
  X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(c.ssl), host.c_str());
  if (Drive(
          c, [&] { return SSL_connect(c.ssl); }, deadline, "handshake", &reply.error) <= 0) {
    if (reply.error.empty()) reply.error = "handshake: closed by the server";
    return reply;
  }
  std::string request = "POST " + path + " HTTP/1.1\r\nHost: " + host + ":" + std::to_string(port) +
                        "\r\nContent-Type: " + contentType +
                        "\r\nContent-Length: " + std::to_string(body.size()) +
                        "\r\nConnection: close\r\n\r\n" + body;
  std::size_t sent = 0;
  while (sent < request.size()) {
    int n = Drive(
        c,
        [&] {
          // `sent` changes only after Drive returns, so a repeated SSL_write gets the same pointer
          // and length, as OpenSSL requires after a partial attempt.
          return SSL_write(c.ssl, request.data() + sent,
                           static_cast<int>(std::min<std::size_t>(request.size() - sent, 1 << 20)));
        },
        deadline, "request", &reply.error);
    if (n <= 0) {
      if (reply.error.empty()) reply.error = "request: closed by the server";
      return reply;
    }
    sent += static_cast<std::size_t>(n);
  }
  std::string in;
  std::size_t headerEnd = std::string::npos;
  long long contentLength = -1;
  char buf[16384];
  for (;;) {
    // Stops as soon as the announced body is in, without waiting for the server to close. With no
    // Content-Length, contentLength stays -1 and reading goes on until the close.
    if (headerEnd != std::string::npos && contentLength >= 0 &&
        in.size() >= headerEnd + static_cast<std::size_t>(contentLength))
      break;
    int n = Drive(
        c, [&] { return SSL_read(c.ssl, buf, sizeof buf); }, deadline, "reply", &reply.error);
    if (n < 0) return reply;
    if (n == 0) break;  // closed: the reply ends here
    in.append(buf, static_cast<std::size_t>(n));
    if (headerEnd == std::string::npos) {
      auto end = in.find("\r\n\r\n");
      if (end == std::string::npos) continue;
      // Index of the first body byte. If the blank line's sequence starts at 40, the body starts
      // at 44, and a Content-Length of 5 ends the loop at 49 bytes.
      headerEnd = end + 4;
      std::string head = in.substr(0, end);
      // Header names may come in any case. Only this copy is lowered; `in` keeps the body as
      // received.
      std::transform(head.begin(), head.end(), head.begin(),
                     [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
      auto at = head.find("\r\ncontent-length:");
      // 17 is the length of the searched text, line break included; atoll skips the space after
      // the colon, so "content-length: 12" gives 12.
      if (at != std::string::npos) contentLength = std::atoll(head.c_str() + at + 17);
    }
  }
  if (headerEnd == std::string::npos || in.compare(0, 9, "HTTP/1.1 ") != 0) {
    reply.error = "no whole reply";
    return reply;
  }
  if (contentLength >= 0 && in.size() < headerEnd + static_cast<std::size_t>(contentLength)) {
    reply.error = "the reply was cut short";
    return reply;
  }
  // The nine characters checked above precede the status code, so "HTTP/1.1 200 OK" gives 200.
  reply.status = std::atoi(in.c_str() + 9);
  reply.body = in.substr(
      headerEnd, contentLength >= 0 ? static_cast<std::size_t>(contentLength) : std::string::npos);
  return reply;
}

}  // namespace loadtest

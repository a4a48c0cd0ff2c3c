#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

// How an HTTP exchange ended. Which libcurl result gives which kind:
// - Done: the transfer completed (CURLE_OK) with a status below 300.
// - HttpError: the transfer completed with a status of 400 or more, or with
//   a redirect (3xx), which is never followed; the status and the body (the
//   error page) are kept.
// - ConnectionError: everything on the way to and from the server: no
//   connection or name resolution, TLS failures (an untrusted certificate
//   included), the time limit or the stall limit reached
//   (CURLE_OPERATION_TIMEDOUT), a connection
//   lost while sending or receiving, a malformed reply.
// - DataError: the received data could not be taken: the body exceeded the
//   size cap (CURLE_FILESIZE_EXCEEDED or our own count), the stream receiver
//   refused a block (CURLE_WRITE_ERROR), a bad content encoding.
// - Aborted: `HttpRequest::Abort` was called before the exchange ended.
// The API pipeline takes Done as its DONE result; ConnectionError, HttpError
// and DataError as FAIL (so a timeout reaches callers as WWW_FAILED); Aborted,
// an end with no known outcome, as DISPOSE (WWW_TIMEOUT).
enum class HttpOutcome { Running, Done, ConnectionError, HttpError, DataError, Aborted };

const char* HttpOutcomeName(HttpOutcome outcome);

// Receives a streamed body block by block, on the main thread inside
// `Http::Poll`. Returning false ends the exchange as DataError. It may call
// `Abort` on any request but must not destroy one (nor call `Poll`). Bodies of error statuses
// are kept in the request instead of being handed to the receiver.
using HttpReceiver = std::function<bool(const char* data, std::size_t size)>;

struct HttpOptions {
  // Request headers ("content-type", "application-daifugo/json" replaces the
  // default content type). An empty "Expect:" is always sent.
  std::vector<std::pair<std::string, std::string>> headers;
  // Limit for the whole exchange; zero: none. The game passes whole seconds.
  std::chrono::milliseconds timeout{0};
  // The exchange ends (as a connection error) when no body data arrives for
  // this long, counted from the start and from each block; zero: no limit.
  // The game passes whole seconds.
  std::chrono::milliseconds stallLimit{0};
  // Largest body accepted; zero: 16 MiB for bodies kept in memory, no
  // limit for streamed ones.
  std::uint64_t maxBodyBytes = 0;
};

// A fault that a test makes an exchange end in, without touching the network.
struct HttpFault {
  HttpOutcome outcome = HttpOutcome::ConnectionError;
  long status = -1;
  std::string body;   // delivered as the reply (streamed to the receiver for Done)
  std::string error;  // error text
  // The request goes out and the server handles it, but its reply is
  // dropped: the exchange ends as `outcome` once the server has answered
  // (a reply lost on the way back).
  bool deliver = false;
};
using HttpFaultHook =
    std::function<std::optional<HttpFault>(std::string_view method, std::string_view url)>;

class Http;

// One exchange. Destroying it disposes of it: a running transfer is stopped
// and nothing is reported.
class HttpRequest {
 public:
  ~HttpRequest();
  HttpRequest(const HttpRequest&) = delete;
  HttpRequest& operator=(const HttpRequest&) = delete;

  bool IsDone() const { return outcome_ != HttpOutcome::Running; }
  HttpOutcome Outcome() const { return outcome_; }
  // HTTP status, -1 when none was received.
  long Status() const { return status_; }
  // The reply body (memory requests, and error pages of any request).
  const std::string& Body() const { return body_; }
  // The error text when the outcome is not Done; names no secret.
  const std::string& Error() const { return error_; }
  std::uint64_t BytesReceived() const { return received_; }
  const std::string& Url() const { return url_; }

  // Ends the exchange as Aborted (at once, or within the running Poll when
  // called from a receiver). Nothing happens once it is done.
  void Abort();

 private:
  friend class Http;
  struct Core;
  HttpRequest(std::shared_ptr<Core> core, std::string method, std::string url);
  static std::size_t OnWrite(char* data, std::size_t size, std::size_t count, void* self);
  static int OnProgress(void* self, long long, long long, long long, long long);
  void Finish(HttpOutcome outcome, std::string error);
  void FinishFromCurl(int code);
  void Detach();

  std::shared_ptr<Core> core_;
  void* easy_ = nullptr;
  void* headerList_ = nullptr;
  std::string method_;
  std::string url_;
  std::string requestBody_;
  HttpReceiver receiver_;
  std::uint64_t maxBody_ = 0;
  bool abortRequested_ = false;
  bool overCap_ = false;
  bool refused_ = false;
  bool stalled_ = false;
  std::chrono::milliseconds stallLimit_{0};
  std::chrono::steady_clock::time_point lastData_;
  std::optional<HttpFault> fault_;
  std::optional<HttpFault> dropReply_;  // a deliver fault, applied when the reply is in
  HttpOutcome outcome_ = HttpOutcome::Running;
  long status_ = -1;
  std::string body_;
  std::string error_;
  std::uint64_t received_ = 0;
  char errorBuffer_[256] = {};
};

struct HttpConfig {
  // Extra trusted CA certificates (PEM), added to the system's; empty: none.
  std::filesystem::path caFile;
  // false: only caFile's certificates are trusted, and the system's bundle
  // (some 150 certificates, ~50 ms to read) is never loaded. For the
  // development tools, whose every process speaks to the reference server
  // alone.
  bool systemCas = true;
};

// The HTTP client: libcurl's multi interface, driven by `Poll` once per
// frame on the main thread. Nothing in it blocks: name resolution, TLS and
// transfers advance a little in every Poll. TLS peers are always verified;
// only http and https are spoken, and redirects are never followed.
class Http {
 public:
  explicit Http(HttpConfig config = {});
  ~Http();
  Http(const Http&) = delete;
  Http& operator=(const Http&) = delete;

  // False when the CA file could not be read (`Error` says which file).
  bool ok() const;
  const std::string& Error() const;

  std::unique_ptr<HttpRequest> Post(std::string url, std::string body, HttpOptions options = {});
  std::unique_ptr<HttpRequest> Get(std::string url, HttpOptions options = {});
  std::unique_ptr<HttpRequest> GetStreamed(std::string url, HttpReceiver receiver,
                                           HttpOptions options = {});

  // Advances every transfer and marks the ended ones done. Main thread.
  void Poll();
  // Waits until a transfer has something to do or `max` passed (tools and
  // tests that have no frame loop).
  void Wait(std::chrono::milliseconds max);
  std::size_t RunningCount() const;

  // Every new request is first offered to the hook; a fault it returns ends
  // the request in the next Poll. Null removes the hook.
  void SetFaultHook(HttpFaultHook hook);

  // The client the game uses; one without extra CA until `Install`.
  static Http& Shared();
  static void Install(std::unique_ptr<Http> http);

 private:
  std::unique_ptr<HttpRequest> Start(std::string method, std::string url, std::string body,
                                     HttpReceiver receiver, HttpOptions options);
  std::shared_ptr<HttpRequest::Core> core_;
};

}  // namespace platform

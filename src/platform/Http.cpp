#include "platform/Http.h"

#include <curl/curl.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <algorithm>
#include <cstdio>
#include <mutex>

#include "engine/scene/ServiceSlot.h"

namespace platform {

namespace {

constexpr std::uint64_t kDefaultMemoryCap = 16u * 1024u * 1024u;
constexpr std::size_t kErrorPageCap = 64u * 1024u;

std::once_flag& GlobalInitFlag() {
  static std::once_flag flag;
  return flag;
}

}  // namespace

struct HttpRequest::Core {
  CURLM* multi = nullptr;
  std::vector<X509*> extraCas;
  // The trusted certificates of every TLS connection: the system's (curl's
  // built-in bundle and folder) and the extra CAs, read once on the first
  // connection and shared by the connections' contexts. Letting curl read
  // the bundle itself parses its ~150 certificates again for every
  // connection, and a POST always opens a fresh one.
  X509_STORE* trust = nullptr;
  std::string systemCaFile, systemCaPath;
  bool systemCas = true;
  std::string error;
  HttpFaultHook faultHook;
  std::vector<HttpRequest*> running;  // in the multi handle or waiting for a fault
  bool inPerform = false;

  ~Core() {
    if (multi) curl_multi_cleanup(multi);
    for (X509* cert : extraCas)
      X509_free(cert);
    if (trust) X509_STORE_free(trust);
  }

  // The shared store, built on first use (on the thread that drives the
  // transfers); null when it cannot be made.
  X509_STORE* Trust() {
    if (trust) return trust;
    X509_STORE* store = X509_STORE_new();
    if (!store) return nullptr;
    if (!systemCaFile.empty()) X509_STORE_load_file(store, systemCaFile.c_str());
    if (!systemCaPath.empty()) X509_STORE_load_path(store, systemCaPath.c_str());
    for (X509* cert : extraCas)
      X509_STORE_add_cert(store, cert);
    ERR_clear_error();  // a certificate listed twice is not a failure
    trust = store;
    return trust;
  }

  // curl's context hook: every connection verifies against the shared store
  // (curl itself is told to read no CA file, see Start).
  static CURLcode UseSharedTrust(CURL*, void* sslCtx, void* self) {
    X509_STORE* store = static_cast<Core*>(self)->Trust();
    if (!store) return CURLE_SSL_CACERT_BADFILE;
    SSL_CTX_set1_cert_store(static_cast<SSL_CTX*>(sslCtx), store);
    return CURLE_OK;
  }

  void Forget(HttpRequest* request) {
    running.erase(std::remove(running.begin(), running.end(), request), running.end());
  }
};

const char* HttpOutcomeName(HttpOutcome outcome) {
  switch (outcome) {
    case HttpOutcome::Running:
      return "running";
    case HttpOutcome::Done:
      return "done";
    case HttpOutcome::ConnectionError:
      return "connection error";
    case HttpOutcome::HttpError:
      return "HTTP error status";
    case HttpOutcome::DataError:
      return "data error";
    case HttpOutcome::Aborted:
      return "aborted";
  }
  return "?";
}

HttpRequest::HttpRequest(std::shared_ptr<Core> core, std::string method, std::string url)
    : core_(std::move(core)), method_(std::move(method)), url_(std::move(url)) {}

HttpRequest::~HttpRequest() {
  Detach();
}

void HttpRequest::Detach() {
  core_->Forget(this);
  if (easy_) {
    curl_multi_remove_handle(core_->multi, easy_);
    curl_easy_cleanup(easy_);
    easy_ = nullptr;
  }
  if (headerList_) {
    curl_slist_free_all(static_cast<curl_slist*>(headerList_));
    headerList_ = nullptr;
  }
}

void HttpRequest::Finish(HttpOutcome outcome, std::string error) {
  if (IsDone()) return;
  outcome_ = outcome;
  error_ = std::move(error);
  Detach();
  receiver_ = nullptr;
}

void HttpRequest::Abort() {
  if (IsDone()) return;
  abortRequested_ = true;
  // Inside a transfer callback the handle must stay; the callbacks end it.
  if (!core_->inPerform) Finish(HttpOutcome::Aborted, "aborted");
}

std::size_t HttpRequest::OnWrite(char* data, std::size_t size, std::size_t count, void* self) {
  auto* r = static_cast<HttpRequest*>(self);
  std::size_t n = size * count;
  if (r->abortRequested_) return 0;
  if (r->status_ < 0) {
    long status = 0;
    curl_easy_getinfo(r->easy_, CURLINFO_RESPONSE_CODE, &status);
    r->status_ = status > 0 ? status : -1;
  }
  r->received_ += n;
  r->lastData_ = std::chrono::steady_clock::now();
  if (r->maxBody_ != 0 && r->received_ > r->maxBody_) {
    r->overCap_ = true;
    return 0;
  }
  if (!r->receiver_ || r->status_ >= 300) {
    if (r->receiver_ && r->body_.size() + n > kErrorPageCap) return n;  // keep the start only
    r->body_.append(data, n);
    return n;
  }
  if (!r->receiver_(data, n)) {
    r->refused_ = true;
    return 0;
  }
  return r->abortRequested_ ? 0 : n;
}

int HttpRequest::OnProgress(void* self, long long, long long, long long, long long) {
  auto* r = static_cast<HttpRequest*>(self);
  if (r->abortRequested_) return 1;
  if (r->stallLimit_.count() > 0 &&
      std::chrono::steady_clock::now() - r->lastData_ >= r->stallLimit_) {
    r->stalled_ = true;
    return 1;
  }
  return 0;
}

void HttpRequest::FinishFromCurl(int result) {
  auto code = static_cast<CURLcode>(result);
  long status = 0;
  curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &status);
  status_ = status > 0 ? status : -1;
  std::string detail = errorBuffer_[0] ? errorBuffer_ : curl_easy_strerror(code);
  if (abortRequested_) return Finish(HttpOutcome::Aborted, "aborted");
  switch (code) {
    case CURLE_OK:
      if (status_ >= 300 && status_ < 400) {
        return Finish(HttpOutcome::HttpError,
                      "redirect (HTTP status " + std::to_string(status_) + ") refused");
      }
      if (status_ >= 400) {
        return Finish(HttpOutcome::HttpError, "HTTP status " + std::to_string(status_));
      }
      return Finish(HttpOutcome::Done, "");
    case CURLE_ABORTED_BY_CALLBACK:
      if (stalled_) return Finish(HttpOutcome::ConnectionError, "no data received in time");
      return Finish(HttpOutcome::Aborted, "aborted");
    case CURLE_WRITE_ERROR:
      if (overCap_) return Finish(HttpOutcome::DataError, "reply larger than allowed");
      if (refused_) return Finish(HttpOutcome::DataError, "receiver refused the data");
      return Finish(HttpOutcome::DataError, detail);
    case CURLE_FILESIZE_EXCEEDED:
      return Finish(HttpOutcome::DataError, "reply larger than allowed");
    case CURLE_BAD_CONTENT_ENCODING:
    case CURLE_OUT_OF_MEMORY:
      return Finish(HttpOutcome::DataError, detail);
    default:
      return Finish(HttpOutcome::ConnectionError, detail);
  }
}

Http::Http(HttpConfig config) : core_(std::make_shared<HttpRequest::Core>()) {
  std::call_once(GlobalInitFlag(), [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  core_->multi = curl_multi_init();
  if (!core_->multi) core_->error = "cannot create the HTTP client";
  core_->systemCas = config.systemCas;
  if (!config.systemCas && config.caFile.empty()) core_->error = "no CA file to trust";
  if (!config.caFile.empty()) {
    FILE* file = std::fopen(config.caFile.c_str(), "r");
    if (!file) {
      core_->error = "CA file " + config.caFile.string() + " cannot be read";
    } else {
      while (X509* cert = PEM_read_X509(file, nullptr, nullptr, nullptr)) {
        core_->extraCas.push_back(cert);
      }
      std::fclose(file);
      if (core_->extraCas.empty()) {
        core_->error = "CA file " + config.caFile.string() + " holds no certificate";
      }
    }
  }
}

Http::~Http() {
  // Requests that outlive the client keep the shared core; stop their transfers.
  for (HttpRequest* r : std::vector<HttpRequest*>(core_->running)) {
    r->Finish(HttpOutcome::Aborted, "client closed");
  }
}

bool Http::ok() const {
  return core_->error.empty();
}
const std::string& Http::Error() const {
  return core_->error;
}

std::unique_ptr<HttpRequest> Http::Post(std::string url, std::string body, HttpOptions options) {
  return Start("POST", std::move(url), std::move(body), nullptr, std::move(options));
}

std::unique_ptr<HttpRequest> Http::Get(std::string url, HttpOptions options) {
  return Start("GET", std::move(url), {}, nullptr, std::move(options));
}

std::unique_ptr<HttpRequest> Http::GetStreamed(std::string url, HttpReceiver receiver,
                                               HttpOptions options) {
  return Start("GET", std::move(url), {}, std::move(receiver), std::move(options));
}

std::unique_ptr<HttpRequest> Http::Start(std::string method, std::string url, std::string body,
                                         HttpReceiver receiver, HttpOptions options) {
  std::unique_ptr<HttpRequest> r(new HttpRequest(core_, method, std::move(url)));
  r->requestBody_ = std::move(body);
  r->receiver_ = std::move(receiver);
  r->maxBody_ =
      options.maxBodyBytes != 0 ? options.maxBodyBytes : (r->receiver_ ? 0 : kDefaultMemoryCap);

  if (core_->faultHook) {
    if (auto fault = core_->faultHook(method, r->url_)) {
      if (fault->deliver) {
        r->dropReply_ = std::move(*fault);
      } else {
        r->fault_ = std::move(*fault);
        core_->running.push_back(r.get());
        return r;
      }
    }
  }
  if (!ok()) {
    r->Finish(HttpOutcome::ConnectionError, core_->error);
    return r;
  }

  CURL* easy = curl_easy_init();
  if (!easy) {
    r->Finish(HttpOutcome::ConnectionError, "cannot create the request");
    return r;
  }
  r->easy_ = easy;
  curl_easy_setopt(easy, CURLOPT_URL, r->url_.c_str());
  curl_easy_setopt(easy, CURLOPT_PRIVATE, r.get());
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, r->errorBuffer_);
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  // Transport redirects are not followed: a redirect could take an encrypted
  // body (or the request's headers) to another host or to plain HTTP, and the
  // game moves servers with its own result code instead. A 3xx reply ends the
  // exchange as HttpError.
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 0L);
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "https");
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  if (core_->systemCas && core_->systemCaFile.empty() && core_->systemCaPath.empty() &&
      !core_->trust) {
    // Where this curl finds the system's CAs when left to itself.
    char* file = nullptr;
    char* path = nullptr;
    if (curl_easy_getinfo(easy, CURLINFO_CAINFO, &file) == CURLE_OK && file)
      core_->systemCaFile = file;
    if (curl_easy_getinfo(easy, CURLINFO_CAPATH, &path) == CURLE_OK && path)
      core_->systemCaPath = path;
  }
  curl_easy_setopt(easy, CURLOPT_CAINFO, nullptr);
  curl_easy_setopt(easy, CURLOPT_CAPATH, nullptr);
  curl_easy_setopt(easy, CURLOPT_SSL_CTX_FUNCTION, &HttpRequest::Core::UseSharedTrust);
  curl_easy_setopt(easy, CURLOPT_SSL_CTX_DATA, core_.get());
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &HttpRequest::OnWrite);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, r.get());
  curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &HttpRequest::OnProgress);
  curl_easy_setopt(easy, CURLOPT_XFERINFODATA, r.get());
  if (r->maxBody_ != 0) {
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(r->maxBody_));
  }
  if (options.timeout.count() > 0) {
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(options.timeout.count()));
  }
  // The stall limit is checked in the progress callback, which curl runs
  // in every Poll: its own low-speed check averages over several seconds.
  r->stallLimit_ = options.stallLimit;
  r->lastData_ = std::chrono::steady_clock::now();
  if (r->method_ == "POST") {
    curl_easy_setopt(easy, CURLOPT_POST, 1L);
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, r->requestBody_.data());
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                     static_cast<curl_off_t>(r->requestBody_.size()));
    // A POST is not idempotent (it may spend hearts or make a purchase). On a
    // reused connection that the server has already dropped, curl would send
    // it again by itself; a connection of its own makes a dropped exchange a
    // failure the caller sees and retries deliberately.
    curl_easy_setopt(easy, CURLOPT_FRESH_CONNECT, 1L);
    curl_easy_setopt(easy, CURLOPT_FORBID_REUSE, 1L);
  }
  curl_slist* headers = curl_slist_append(nullptr, "Expect:");
  for (const auto& [name, value] : options.headers) {
    bool clean = name.find_first_of(":\r\n") == std::string::npos &&
                 value.find_first_of("\r\n") == std::string::npos && !name.empty();
    if (!clean) {
      curl_slist_free_all(headers);
      r->Finish(HttpOutcome::ConnectionError, "malformed request header");
      return r;
    }
    headers = curl_slist_append(headers, (name + ": " + value).c_str());
  }
  r->headerList_ = headers;
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);

  if (curl_multi_add_handle(core_->multi, easy) != CURLM_OK) {
    r->Finish(HttpOutcome::ConnectionError, "cannot start the request");
    return r;
  }
  core_->running.push_back(r.get());
  return r;
}

void Http::Poll() {
  // Faults first: they end as if the exchange had run.
  for (HttpRequest* r : std::vector<HttpRequest*>(core_->running)) {
    if (!r->fault_ || r->IsDone()) continue;
    HttpFault fault = std::move(*r->fault_);
    r->fault_.reset();
    r->status_ = fault.status;
    if (fault.outcome == HttpOutcome::Done && r->receiver_) {
      r->received_ = fault.body.size();
      if (!fault.body.empty() && !r->receiver_(fault.body.data(), fault.body.size())) {
        r->Finish(HttpOutcome::DataError, "receiver refused the data");
        continue;
      }
    } else {
      r->received_ = fault.body.size();
      r->body_ = std::move(fault.body);
    }
    std::string error = fault.error.empty() && fault.outcome != HttpOutcome::Done
                            ? HttpOutcomeName(fault.outcome)
                            : fault.error;
    r->Finish(fault.outcome == HttpOutcome::Running ? HttpOutcome::ConnectionError : fault.outcome,
              error);
  }

  int runningHandles = 0;
  core_->inPerform = true;
  curl_multi_perform(core_->multi, &runningHandles);
  core_->inPerform = false;

  int left = 0;
  std::vector<std::pair<HttpRequest*, CURLcode>> ended;
  while (CURLMsg* msg = curl_multi_info_read(core_->multi, &left)) {
    if (msg->msg != CURLMSG_DONE) continue;
    HttpRequest* r = nullptr;
    curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&r));
    if (r) ended.emplace_back(r, msg->data.result);
  }
  for (auto& [r, code] : ended) {
    if (r->dropReply_) {
      HttpFault fault = std::move(*r->dropReply_);
      r->dropReply_.reset();
      r->body_.clear();
      r->status_ = fault.status;
      r->Finish(fault.outcome, fault.error.empty() ? HttpOutcomeName(fault.outcome) : fault.error);
      continue;
    }
    r->FinishFromCurl(code);
  }

  // Aborts asked for from inside a callback of a transfer that has not ended yet.
  for (HttpRequest* r : std::vector<HttpRequest*>(core_->running)) {
    if (r->abortRequested_) r->Finish(HttpOutcome::Aborted, "aborted");
  }
}

void Http::Wait(std::chrono::milliseconds max) {
  int fds = 0;
  curl_multi_poll(core_->multi, nullptr, 0, static_cast<int>(max.count()), &fds);
}

std::size_t Http::RunningCount() const {
  return core_->running.size();
}

void Http::SetFaultHook(HttpFaultHook hook) {
  core_->faultHook = std::move(hook);
}

Http& Http::Shared() {
  return engine::ServiceSlot<Http>::Get([] { return std::make_unique<Http>(); });
}

void Http::Install(std::unique_ptr<Http> http) {
  engine::ServiceSlot<Http>::Install(std::move(http));
}

}  // namespace platform

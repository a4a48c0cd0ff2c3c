/*
 * Runs the HTTP client against a local HTTPS server and checks how each exchange ends: its
 * outcome, status, body and error text. A request only moves forward while its client is polled,
 * so the tests start one, drive it with RunUntilDone or Poll, and then read the result. The
 * certificate and CA file are shared by the fixture's tests, while server and client are new for
 * each. The last test needs no server, because a fault hook supplies the replies.
 */
#include "platform/Http.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <cctype>
#include <condition_variable>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <thread>

#include "TempDir.h"
#include "TestTls.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using platform::Http;
using platform::HttpConfig;
using platform::HttpFault;
using platform::HttpOptions;
using platform::HttpOutcome;
using platform::HttpRequest;
using platform_test::TempDir;
using platform_test::TestTls;

// An HTTPS server on 127.0.0.1 with a certificate made by the test. Handlers
// that hold a reply back wait on `released` so that the server can stop fast.
class TestServer {
 public:
  explicit TestServer(const TestTls& tls) : server_(tls.ServerCert(), tls.ServerKey()) {
    server_.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content(req.body, "text/plain");
    });
    server_.Post("/headers", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content("content-type=" + req.get_header_value("Content-Type") +
                          ";expect=" + (req.has_header("Expect") ? "present" : "absent"),
                      "text/plain");
    });
    server_.Get("/file", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(FileBody(), "application/octet-stream");
    });
    server_.Get("/status500", [](const httplib::Request&, httplib::Response& res) {
      res.status = 500;
      res.set_content("server broke", "text/plain");
    });
    // Holds the reply for up to 10 s, far longer than the client's 300 ms in the timeout test, so
    // the client gives up first.
    server_.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
      WaitForRelease(10s);
      res.set_content("late", "text/plain");
    });
    // The provider is called again with the offset reached so far: at 0 it sends 1000 bytes, at
    // 1000 it goes silent until released and then ends the body.
    server_.Get("/stall", [this](const httplib::Request&, httplib::Response& res) {
      res.set_chunked_content_provider("application/octet-stream",
                                       [this](size_t offset, httplib::DataSink& sink) {
                                         if (offset == 0) {
                                           std::string first(1000, 'a');
                                           sink.write(first.data(), first.size());
                                           return true;
                                         }
                                         WaitForRelease(10s);
                                         sink.done();
                                         return true;
                                       });
    });
    server_.Get("/redirect-file", [](const httplib::Request&, httplib::Response& res) {
      res.set_redirect("file:///etc/passwd");
    });
    server_.Get("/redirect-ok",
                [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/file"); });
    // A redirect of the given status to the address in `to`.
    auto redirectTo = [](const httplib::Request& req, httplib::Response& res) {
      // The query value arrives decoded, so code=307&to=%2Ffile answers 307 with the location
      // /file.
      res.set_redirect(req.get_param_value("to"), std::stoi(req.get_param_value("code")));
    };
    server_.Get("/redirect-to", redirectTo);
    server_.Post("/redirect-to", redirectTo);
    // Binding before the thread starts means port_ is known and no longer changes when Url reads
    // it. The loop below keeps a test from connecting, or the destructor from stopping the server,
    // before it is running.
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running())
      std::this_thread::sleep_for(1ms);
  }

  ~TestServer() {
    // Release has to come first: a handler still waiting would otherwise hold up the shutdown for
    // as long as 10 s. The join then ends the thread before the members it uses are destroyed.
    Release();
    server_.stop();
    thread_.join();
  }

  static const std::string& FileBody() {
    // A function-local static is initialised once even when the server's thread and the test's
    // thread ask together.
    static const std::string body = [] {
      std::string s(1u << 20, '\0');
      // The pattern starts 0, 131, 11 (262 - 251) and repeats after 251 bytes. As 251 is an odd
      // prime, blocks of a power-of-two size differ from their neighbours, so a lost or swapped
      // block changes the result.
      for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = static_cast<char>((i * 131) % 251);
      return s;
    }();
    return body;
  }

  std::string Url(const std::string& path) const {
    return "https://127.0.0.1:" + std::to_string(port_) + path;
  }

  void Release() {
    std::lock_guard lock(mutex_);
    // Set under the mutex, so a waiter that has just tested the flag cannot miss the notification.
    // The flag stays true, and later waits return at once.
    released_ = true;
    cv_.notify_all();
  }

 private:
  void WaitForRelease(std::chrono::seconds max) {
    std::unique_lock lock(mutex_);
    // The predicate covers spurious wake-ups and a release that came before the wait. The result
    // is ignored: after the maximum the handler simply goes on.
    cv_.wait_for(lock, max, [this] { return released_; });
  }

  httplib::SSLServer server_;
  int port_ = 0;
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable cv_;
  bool released_ = false;
};

class HttpTest : public ::testing::Test {
 protected:
  // The key, certificate and CA file are made once for the whole suite, and SetUp reuses them for
  // each new server and client.
  static void SetUpTestSuite() {
    tls_ = new TestTls();
    dir_ = new TempDir();
    ASSERT_TRUE(tls_->WriteCaPem(caFile()));
  }
  static void TearDownTestSuite() {
    delete dir_;
    delete tls_;
  }
  static fs::path caFile() { return dir_->path() / "ca.pem"; }

  void SetUp() override {
    server_ = std::make_unique<TestServer>(*tls_);
    http_ = std::make_unique<Http>(HttpConfig{caFile()});
    ASSERT_TRUE(http_->ok()) << http_->Error();
  }

  // Frames of the main loop: poll until the request is done.
  static void RunUntilDone(Http& http, HttpRequest& request, std::chrono::seconds max = 10s) {
    // Reaching the limit is not reported here. The loop just returns, and the caller's check of
    // the outcome then fails because the request is still unfinished. The steady clock keeps the
    // limit independent of changes to the system time.
    auto end = std::chrono::steady_clock::now() + max;
    while (!request.IsDone() && std::chrono::steady_clock::now() < end) {
      http.Wait(20ms);
      http.Poll();
    }
  }

  static TestTls* tls_;
  static TempDir* dir_;
  // Members are destroyed in reverse order, so the client goes before the server it talks to.
  std::unique_ptr<TestServer> server_;
  std::unique_ptr<Http> http_;
};

TestTls* HttpTest::tls_ = nullptr;
TempDir* HttpTest::dir_ = nullptr;

TEST_F(HttpTest, PostSendsBodyAndHeaderAndGetsTheEcho) {
  std::string body(200000, 'Q');  // large enough that a 100-continue wait would show
  HttpOptions options;
  options.headers = {{"content-type", "application-daifugo/json"}};
  options.timeout = 10s;
  auto request = http_->Post(server_->Url("/echo"), body, options);
  RunUntilDone(*http_, *request);
  ASSERT_EQ(request->Outcome(), HttpOutcome::Done) << request->Error();
  EXPECT_EQ(request->Status(), 200);
  EXPECT_EQ(request->Body(), body);
}

TEST_F(HttpTest, PostHeadersReachTheServerWithoutExpect) {
  HttpOptions options;
  options.headers = {{"content-type", "application-daifugo/json"}};
  auto request = http_->Post(server_->Url("/headers"), std::string(200000, 'x'), options);
  RunUntilDone(*http_, *request);
  ASSERT_EQ(request->Outcome(), HttpOutcome::Done) << request->Error();
  // The server reports what it received, so this checks the headers on the wire and not just the
  // options. The large body matters, as that is where a client may add Expect by itself.
  EXPECT_EQ(request->Body(), "content-type=application-daifugo/json;expect=absent");
}

TEST_F(HttpTest, GetStreamedToAFile) {
  TempDir tmp;
  fs::path file = tmp / "package";
  std::ofstream out(file, std::ios::binary);
  int blocks = 0;
  auto request = http_->GetStreamed(server_->Url("/file"), [&](const char* data, std::size_t n) {
    out.write(data, static_cast<std::streamsize>(n));
    ++blocks;
    return true;
  });
  RunUntilDone(*http_, *request);
  // Closing flushes the stream's buffer; without it the file read back below could lack its last
  // bytes.
  out.close();
  ASSERT_EQ(request->Outcome(), HttpOutcome::Done) << request->Error();
  // More than one call shows that the 1 MiB body was passed on in pieces, and the empty Body()
  // that it was not also collected in memory.
  EXPECT_GT(blocks, 1);
  EXPECT_TRUE(request->Body().empty());
  std::ifstream in(file, std::ios::binary);
  std::string got((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(got, TestServer::FileBody());
}

// The receiver accepts whatever it is given, so the empty string shows it was not called. The
// error text goes to Body() instead, which keeps an error page out of a file being downloaded.
TEST_F(HttpTest, ServerErrorIsAnHttpErrorAndNotStreamed) {
  std::string streamed;
  auto request = http_->GetStreamed(server_->Url("/status500"), [&](const char* d, std::size_t n) {
    streamed.append(d, n);
    return true;
  });
  RunUntilDone(*http_, *request);
  EXPECT_EQ(request->Outcome(), HttpOutcome::HttpError);
  EXPECT_EQ(request->Status(), 500);
  EXPECT_EQ(request->Body(), "server broke");
  EXPECT_TRUE(streamed.empty());
}

TEST_F(HttpTest, TimeoutEndsAsConnectionError) {
  HttpOptions options;
  options.timeout = 300ms;  // stands for the game's 10 s
  auto request = http_->Get(server_->Url("/slow"), options);
  RunUntilDone(*http_, *request);
  EXPECT_EQ(request->Outcome(), HttpOutcome::ConnectionError);
  // No response arrived before the time ran out, so there is no HTTP status and -1 stands in its
  // place.
  EXPECT_EQ(request->Status(), -1);
}

TEST_F(HttpTest, StalledDownloadEnds) {
  HttpOptions options;
  options.stallLimit = 1500ms;  // stands for whole seconds; roomy enough for a loaded machine
  std::size_t got = 0;
  auto request = http_->GetStreamed(
      server_->Url("/stall"),
      [&](const char*, std::size_t n) {
        got += n;
        return true;
      },
      options);
  RunUntilDone(*http_, *request);
  EXPECT_EQ(request->Outcome(), HttpOutcome::ConnectionError);
  // The bytes that came before the silence were still delivered, so a receiver can hold partial
  // data when the outcome is an error.
  EXPECT_EQ(got, 1000u);
}

TEST_F(HttpTest, AbortFromTheReceiverAndFromOutside) {
  // The lambda needs the request that GetStreamed has yet to return, so it captures this pointer
  // by reference. It is filled in below before the first poll, and the receiver runs only from
  // then on.
  HttpRequest* self = nullptr;
  auto fromReceiver = http_->GetStreamed(server_->Url("/stall"), [&](const char*, std::size_t) {
    self->Abort();
    // Returning true keeps a refusal by the receiver out of the picture: false would end as
    // DataError, so Aborted can only come from Abort().
    return true;
  });
  self = fromReceiver.get();
  RunUntilDone(*http_, *fromReceiver);
  EXPECT_EQ(fromReceiver->Outcome(), HttpOutcome::Aborted);

  auto outside = http_->Get(server_->Url("/slow"));
  http_->Poll();
  outside->Abort();
  // The outcome and the running count change inside Abort() itself, with no further Poll.
  EXPECT_EQ(outside->Outcome(), HttpOutcome::Aborted);
  EXPECT_EQ(http_->RunningCount(), 0u);
  http_->Poll();  // nothing left over from the aborted transfers
}

TEST_F(HttpTest, DisposingARunningRequestStopsIt) {
  auto request = http_->Get(server_->Url("/slow"));
  http_->Poll();
  EXPECT_EQ(http_->RunningCount(), 1u);
  // Destroying the handle ends the transfer at once. The Poll below checks that the client copes
  // with a transfer whose request object no longer exists.
  request.reset();
  EXPECT_EQ(http_->RunningCount(), 0u);
  http_->Poll();
}

std::string PercentEncoded(const std::string& text) {
  std::string out;
  // Unsigned matters: a negative char is undefined for isalnum and would print as more than two
  // hex digits.
  for (unsigned char ch : text) {
    if (std::isalnum(ch) || ch == '-' || ch == '.' || ch == '_') {
      out.push_back(static_cast<char>(ch));
    } else {
      // Room for the percent sign, two digits and the terminating NUL: ':' becomes %3A.
      char buf[4];
      std::snprintf(buf, sizeof buf, "%%%02X", ch);
      out += buf;
    }
  }
  return out;
}

// A plain-HTTP listener that counts what reaches it.
class PlainListener {
 public:
  PlainListener() {
    // The logger runs for GET and POST alike, so one counter covers both handlers.
    server_.set_logger([this](const httplib::Request&, const httplib::Response&) { ++hits; });
    server_.Get(".*", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("plain", "text/plain");
    });
    server_.Post(".*", [this](const httplib::Request& req, httplib::Response& res) {
      // Handlers run on the server's threads while the test reads through Bodies(), so both sides
      // take the lock.
      std::lock_guard lock(mutex_);
      bodies_ += req.body;
      res.set_content("plain", "text/plain");
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running())
      std::this_thread::sleep_for(1ms);
  }
  ~PlainListener() {
    server_.stop();
    thread_.join();
  }
  std::string Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }
  std::string Bodies() {
    std::lock_guard lock(mutex_);
    return bodies_;
  }
  // Atomic because server threads increment it while the test's thread reads it.
  std::atomic<int> hits{0};

 private:
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  std::mutex mutex_;
  std::string bodies_;
};

TEST_F(HttpTest, RedirectsAreNeverFollowed) {
  PlainListener plain;
  const std::string secret = "encrypted-body-that-must-stay-on-https";
  struct Case {
    int code;
    bool post;
    std::string to;
  };
  // 307 and 308 keep the method and body, so following them would send the secret over plain HTTP.
  // The "/file" cases stay on the same HTTPS server and would end with 200 if followed, which
  // shows that a harmless target makes no difference.
  for (const Case& c :
       {Case{307, true, plain.Url("/zoz/login.vkx")}, Case{308, true, plain.Url("/zoz/login.vkx")},
        Case{302, false, plain.Url("/file")}, Case{301, false, "/file"}, Case{303, true, "/file"},
        Case{302, false, "file:///etc/passwd"}}) {
    SCOPED_TRACE(std::to_string(c.code) + " to " + c.to);
    // Encoding keeps the target's own ':' and '/' from mixing with the outer URL: "/file" is sent
    // as %2Ffile.
    std::string url =
        server_->Url("/redirect-to?code=" + std::to_string(c.code) + "&to=" + PercentEncoded(c.to));
    auto request = c.post ? http_->Post(url, secret) : http_->Get(url);
    RunUntilDone(*http_, *request);
    EXPECT_EQ(request->Outcome(), HttpOutcome::HttpError);
    EXPECT_EQ(request->Status(), c.code);
    // A refused redirect shares HttpError with replies such as 500, so the error text is what
    // tells them apart.
    EXPECT_NE(request->Error().find("redirect"), std::string::npos) << request->Error();
  }
  // Checked after the loop, so it covers all the cases together.
  EXPECT_EQ(plain.hits, 0);
  EXPECT_EQ(plain.Bodies().find(secret), std::string::npos);
}

TEST_F(HttpTest, NonHttpSchemesAreRefused) {
  auto request = http_->Get("file:///etc/hostname");
  RunUntilDone(*http_, *request);
  EXPECT_EQ(request->Outcome(), HttpOutcome::ConnectionError);
  // An empty body shows that nothing of the local file was read.
  EXPECT_TRUE(request->Body().empty());
}

TEST_F(HttpTest, UntrustedCertificateIsRefusedUntilTheCaFileIsAdded) {
  // A default client knows nothing of the CA made by the test, so verification of the server's
  // certificate fails and the request ends without an HTTP reply.
  Http systemOnly;
  auto refused = systemOnly.Get(server_->Url("/file"));
  RunUntilDone(systemOnly, *refused);
  EXPECT_EQ(refused->Outcome(), HttpOutcome::ConnectionError);
  EXPECT_FALSE(refused->Error().empty());

  auto trusted = http_->Get(server_->Url("/file"));
  RunUntilDone(*http_, *trusted);
  EXPECT_EQ(trusted->Outcome(), HttpOutcome::Done);

  // Each client keeps its own trusted store, read once and shared by its
  // connections: the CA one client was given is not trusted by another, and
  // every later connection of the first still verifies against it.
  auto stillRefused = systemOnly.Post(server_->Url("/echo"), "x");
  RunUntilDone(systemOnly, *stillRefused);
  EXPECT_EQ(stillRefused->Outcome(), HttpOutcome::ConnectionError);
  for (int i = 0; i < 3; ++i) {
    auto again = http_->Post(server_->Url("/echo"), "x");
    RunUntilDone(*http_, *again);
    EXPECT_EQ(again->Outcome(), HttpOutcome::Done) << again->Error();
  }
}

TEST_F(HttpTest, SizeCapAndRefusingReceiverAreDataErrors) {
  HttpOptions small;
  // The file is 1048576 bytes, far above this limit of 1000.
  small.maxBodyBytes = 1000;
  auto capped = http_->Get(server_->Url("/file"), small);
  RunUntilDone(*http_, *capped);
  EXPECT_EQ(capped->Outcome(), HttpOutcome::DataError);

  // The server's reply is complete and valid here; the false from the receiver alone turns the
  // exchange into DataError.
  auto refused =
      http_->GetStreamed(server_->Url("/file"), [](const char*, std::size_t) { return false; });
  RunUntilDone(*http_, *refused);
  EXPECT_EQ(refused->Outcome(), HttpOutcome::DataError);
}

TEST_F(HttpTest, UnreadableCaFileIsReported) {
  // The constructor reports the problem through ok() and Error() instead of throwing, so callers
  // have to ask before using the client.
  Http broken(HttpConfig{dir_->path() / "missing.pem"});
  EXPECT_FALSE(broken.ok());
  EXPECT_NE(broken.Error().find("missing.pem"), std::string::npos);
  // Trusting nothing at all is refused as well.
  Http trustsNothing(HttpConfig{.caFile = {}, .systemCas = false});
  EXPECT_FALSE(trustsNothing.ok());
}

TEST_F(HttpTest, ACaFileAloneIsEnoughWithoutTheSystemBundle) {
  // The counterpart of the client with no CA source at all: one source is enough. The second round
  // checks that the CA still applies to a later request.
  Http own(HttpConfig{.caFile = caFile(), .systemCas = false});
  ASSERT_TRUE(own.ok()) << own.Error();
  for (int i = 0; i < 2; ++i) {
    auto request = own.Post(server_->Url("/echo"), "x");
    RunUntilDone(own, *request);
    EXPECT_EQ(request->Outcome(), HttpOutcome::Done) << request->Error();
  }
}

TEST(HttpFaults, HookEndsAnExchangeInEveryKind) {
  const HttpOutcome kinds[] = {HttpOutcome::Done, HttpOutcome::ConnectionError,
                               HttpOutcome::HttpError, HttpOutcome::DataError,
                               HttpOutcome::Aborted};
  Http http;
  for (HttpOutcome kind : kinds) {
    // Each round replaces the hook, and kind is captured by value so that the hook keeps its own
    // copy.
    http.SetFaultHook(
        [kind](std::string_view method, std::string_view url) -> std::optional<HttpFault> {
          // nullopt means no fault for this request. Only a POST whose URL contains "/zoz/" gets
          // one.
          if (method != "POST" || url.find("/zoz/") == std::string_view::npos) return std::nullopt;
          return HttpFault{kind, kind == HttpOutcome::HttpError ? 503 : 200, "reply", ""};
        });
    // The .invalid domain is reserved and does not resolve, so a Done outcome can only come from
    // the hook.
    auto request = http.Post("https://api.invalid/zoz/login.vkx", "body");
    // Even a faked exchange does not finish inside Post. It takes a Poll, so callers meet the same
    // order of events as with a real transfer.
    EXPECT_FALSE(request->IsDone());
    http.Poll();
    ASSERT_TRUE(request->IsDone());
    EXPECT_EQ(request->Outcome(), kind);
    if (kind == HttpOutcome::Done) {
      EXPECT_EQ(request->Body(), "reply");
    }
  }
  // A streamed Done fault hands its body to the receiver.
  http.SetFaultHook([](std::string_view, std::string_view) -> std::optional<HttpFault> {
    return HttpFault{HttpOutcome::Done, 200, "package bytes", ""};
  });
  std::string got;
  auto streamed =
      http.GetStreamed("https://files.invalid/android/pkg", [&](const char* d, std::size_t n) {
        got.append(d, n);
        return true;
      });
  // A single Poll both delivers the body to the receiver and finishes the request.
  http.Poll();
  EXPECT_EQ(streamed->Outcome(), HttpOutcome::Done);
  EXPECT_EQ(got, "package bytes");
}

}  // namespace

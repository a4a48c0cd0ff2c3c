#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/scene/Component.h"
#include "foundation/JSONObject.h"

namespace platform {
class Http;
class HttpRequest;
}  // namespace platform

namespace mallowfen::protocol {
class Protocol;
}

// The API request pipeline: sends the API messages to the game's server one
// at a time, in queue order, over HTTPS. Each request body is the message's
// compact JSON text encrypted with the body cipher; each reply is decrypted
// and parsed on a worker and handed back to the main thread, where the
// message reads it and the caller's callback runs exactly once.
//
// While the player is logged in and no request was queued for `TimeprocSec`
// seconds, the pipeline sends the keep-alive `timeProc` by itself.
//
// A component: created on a long-lived node; every frame it sends, keeps
// alive and finishes (Update). Main thread only.
class ClientBase : public engine::Component {
 public:
  enum RESULTTYPE : int {
    SUCCESS = 0,
    API_FIALED = 1,
    WWW_FAILED = 2,
    WWW_TIMEOUT = 3,
    REDIRECT = 4,
  };

  using ProtocolPtr = std::shared_ptr<mallowfen::protocol::Protocol>;
  using OnResultDelegate = std::function<void(RESULTTYPE result, ProtocolPtr protocol)>;

  // One queued request.
  class API {
   public:
    API(ProtocolPtr protocol, OnResultDelegate onResult, bool saveLog);

    ProtocolPtr protocol;
    OnResultDelegate onResult;
    mallowfen::JSONObjectPtr json;  // the parsed reply

    bool isFiniehd() const { return finished_; }

    // Calls the callback with WWW_FAILED, then finishes.
    void OnRequestFail();
    void OnError();
    // Calls the callback with WWW_TIMEOUT, then finishes.
    void OnRequestDispose();
    void Finish() { finished_ = true; }
    void OnRequestWWW() {}
    void SaveLogFile() {}
    void AppendLog() {}

    // Calls the callback once; later calls do nothing. A callback that
    // throws is caught and logged (the command's name and the exception's
    // text) here, so no exception leaves the frame.
    void Callback(RESULTTYPE result);

   private:
    bool called_ = false;
    bool finished_ = false;
  };

  // The outcome of one HTTP exchange.
  class RequestResult {
   public:
    enum RESULT_TYPE { BUSY = 0, DONE = 1, FAIL = 2, DISPOSE = 3 };
    RESULT_TYPE resultType = BUSY;
    int64_t responseCode = -1;
    std::string result;  // the reply text, or the error text
  };

  ClientBase();
  ~ClientBase() override;

  // Fields in the order the game declares them.
  std::string serverURL;
  std::string version = "1.0.0";
  float TimeoutSec = 10.0f;
  float TimeprocSec = 30.0f;
  float timeprocWait = 0.0f;
  bool saveLog = false;
  std::optional<std::deque<std::shared_ptr<API>>> queueAPI;
  std::shared_ptr<API> currentAPI;
  std::shared_ptr<RequestResult> requestResult;

  // The pass phrase of the body cipher.
  virtual std::string PassKey() = 0;

  // Restarts the keep-alive timer and queues the message (whose Create has
  // run). False, and no callback ever, before the pipeline was created.
  bool RequestAPI(ProtocolPtr protocol, OnResultDelegate onResult);
  // A device key and a token of more than 4 characters and a user id.
  bool IsLogin() const;
  // Queues the keep-alive when logged in. Virtual, so that the pipeline's own
  // keep-alive and a caller's reach the same operation whatever the static
  // type (`Client` gives the same behaviour under its own name).
  virtual bool TimeProc(OnResultDelegate onResult);
  // Starts the HTTP exchange of the current request.
  bool RequestWWW(const std::string& api, const std::string& req);
  bool IsSvaeLog() const { return saveLog; }

  // Seam for tests: the HTTP client (default platform::Http::Shared()).
  void SetHttp(platform::Http* http) { http_ = http; }
  // Seam for tests: where replies are decrypted and parsed. The default runs
  // the job on the engine's worker pool and returns true; false means the
  // job could not be started.
  using WorkerStarter = std::function<bool(std::function<void()> job)>;
  void SetWorkerStarter(WorkerStarter starter) { startWorker_ = std::move(starter); }

 protected:
  // Creation: the queue and the base address.
  void Awake() override;
  // The frame step: send, keep alive, finish; then look at the exchange
  // (the shared HTTP client is polled every frame by the HttpPoller, which
  // creation makes sure of).
  void Update() override;
  void OnDestroy() override;

  // Result of the keep-alive the pipeline sent by itself.
  void OnTimeProc(RESULTTYPE result, const ProtocolPtr& protocol);

 private:
  void BeginRequest(const std::string& url, std::string body);
  void PollRequest();
  void StartReplyWorker(std::shared_ptr<API> api, std::string text);
  platform::Http& Http();

  platform::Http* http_ = nullptr;
  std::unique_ptr<platform::HttpRequest> inFlight_;
  WorkerStarter startWorker_;
};

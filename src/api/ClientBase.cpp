/*
 * Runs the API exchanges one at a time from a per-frame step. A queued request becomes current,
 * its JSON text is encrypted and posted, and the ended exchange is stored as requestResult for the
 * next frame to pick up. A completed reply goes to a worker for decryption and parsing, then back
 * to the main thread, where the message reads it and the callback runs. currentAPI holds the queue
 * back: it is set when a request leaves the queue and cleared when that request fails to start or
 * its result is taken.
 */
#include "api/ClientBase.h"

#include <chrono>
#include <cstdio>
#include <exception>
#include <utility>

#include "api/ApiErrorDialogService.h"
#include "api/Protocol.h"
#include "api/protocol/timeProc.h"
#include "data/ConstDefine.h"
#include "data/GameData.h"
#include "data/HttpPoller.h"
#include "engine/scene/MainThread.h"
#include "engine/scene/Time.h"
#include "engine/scene/WorkerPool.h"
#include "foundation/RijndaelCrypt.h"
#include "platform/Http.h"

namespace {

// An outcome that is neither done nor one of the three errors becomes DISPOSE, which the caller
// hears as WWW_TIMEOUT instead of WWW_FAILED.
ClientBase::RequestResult::RESULT_TYPE ResultOf(platform::HttpOutcome outcome) {
  switch (outcome) {
    case platform::HttpOutcome::Done:
      return ClientBase::RequestResult::DONE;
    case platform::HttpOutcome::ConnectionError:
    case platform::HttpOutcome::HttpError:
    case platform::HttpOutcome::DataError:
      return ClientBase::RequestResult::FAIL;
    default:
      return ClientBase::RequestResult::DISPOSE;
  }
}

// On the main thread, once the worker has parsed (or failed to parse) the
// reply: the message reads it and the caller learns the result.
void OnParseFinish(const std::shared_ptr<ClientBase::API>& api) {
  // Starts as a failure, so a reply without JSON or without a message reaches the caller as
  // API_FIALED with no branch of its own.
  ClientBase::RESULTTYPE result = ClientBase::API_FIALED;
  if (!api->json) {
    // The text itself is not logged: a reply may carry the player's token.
    std::fprintf(stderr, "api: the reply of %s is not one whole JSON object under the cipher\n",
                 api->protocol ? api->protocol->name().c_str() : "?");
  }
  if (api->json && api->protocol) {
    bool parsed = false;
    try {
      parsed = api->protocol->Parse(api->json);
    } catch (...) {
      parsed = false;
    }
    // Protocol::Parse returns false for code 4 as well, so a redirect is told apart from an
    // ordinary failure by resultCode.
    if (parsed)
      result = ClientBase::SUCCESS;
    else if (api->protocol->resultCode == 4)
      result = ClientBase::REDIRECT;
  }
  api->Callback(result);
  api->Finish();
}

}  // namespace

// --- ClientBase::API ---

ClientBase::API::API(ProtocolPtr p, OnResultDelegate cb, bool /*saveLog*/)
    : protocol(std::move(p)), onResult(std::move(cb)) {}

void ClientBase::API::Callback(RESULTTYPE result) {
  if (called_) return;
  // Set before onResult runs, so a call made from inside the callback returns at once.
  called_ = true;
  if (!onResult) return;
  // Logged as the engine logs a hook that throws; the frame goes on.
  const std::string command = protocol ? protocol->name() : std::string("?");
  try {
    onResult(result, protocol);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "api: exception in the reply callback of %s: %s\n", command.c_str(),
                 e.what());
  } catch (...) {
    std::fprintf(stderr, "api: unknown exception in the reply callback of %s\n", command.c_str());
  }
}

void ClientBase::API::OnRequestFail() {
  Callback(WWW_FAILED);
  Finish();
}

void ClientBase::API::OnError() {
  Callback(WWW_FAILED);
  Finish();
}

void ClientBase::API::OnRequestDispose() {
  Callback(WWW_TIMEOUT);
  Finish();
}

// --- ClientBase ---

ClientBase::ClientBase() = default;

// Defined here because inFlight_ is a unique_ptr to a type the header only forward-declares, and
// destroying it needs the full type.
ClientBase::~ClientBase() = default;

// An installed client is borrowed, not owned, so it must outlive its use here; setting null brings
// back the shared one.
platform::Http& ClientBase::Http() {
  return http_ ? *http_ : platform::Http::Shared();
}

void ClientBase::Awake() {
  queueAPI.emplace();
  serverURL = ConstDefine::API_SERVERURL();
  HttpPoller::Ensure();
}

void ClientBase::OnDestroy() {
  inFlight_.reset();
}

bool ClientBase::RequestAPI(ProtocolPtr protocol, OnResultDelegate onResult) {
  // The timer restarts before the checks, so even a refused request postpones the keep-alive.
  timeprocWait = TimeprocSec;
  if (!queueAPI || !protocol) return false;
  queueAPI->push_back(std::make_shared<API>(std::move(protocol), std::move(onResult), saveLog));
  return true;
}

bool ClientBase::IsLogin() const {
  const GameData& gd = GameData::Instance();
  return gd.deviceKey.size() > 4 && gd.userId > 0 && gd.token.size() > 4;
}

bool ClientBase::TimeProc(OnResultDelegate onResult) {
  if (!IsLogin()) return false;
  auto message = std::make_shared<mallowfen::protocol::timeProc>();
  // Create must run before queuing: Update sends joRequest as it stands and fails a message that
  // has none.
  if (!message->Create()) return false;
  return RequestAPI(std::move(message), std::move(onResult));
}

void ClientBase::OnTimeProc(RESULTTYPE result, const ProtocolPtr& protocol) {
  // Only code 302 opens a dialog. Other failures of the automatic keep-alive pass silently.
  if (result == SUCCESS || !protocol || protocol->resultCode != 302) return;
  if (ApiErrorDialogService* dialog = ApiErrorDialogService::Instance())
    dialog->ShowAPIErrorDialog(result, protocol, nullptr, false);
}

// Every failed start, from an empty pass phrase to a request that was not created, is thrown to
// the one handler below. It reports WWW_FAILED and clears currentAPI; without that, Update would
// never take another request from the queue.
bool ClientBase::RequestWWW(const std::string& api, const std::string& req) {
  try {
    // The scheme and the slash before the command name are added here, so neither belongs in
    // serverURL.
    std::string url = "https://" + serverURL + "/" + api + ConstDefine::APIEXTENSION;
    std::string pass = PassKey();
    if (pass.empty()) throw std::runtime_error("no pass phrase");
    mallowfen::RijndaelCrypt crypt(pass);
    std::optional<std::string> body = crypt.Encrypt(req);
    if (!body || body->empty()) throw std::runtime_error("no cipher text");
    BeginRequest(url, std::move(*body));
    return true;
  } catch (...) {
    inFlight_.reset();
    if (currentAPI) currentAPI->OnRequestFail();
    currentAPI.reset();
    return false;
  }
}

void ClientBase::BeginRequest(const std::string& url, std::string body) {
  platform::HttpOptions options;
  options.headers.emplace_back("content-type", ConstDefine::CONTENT_TYPE);
  // The cast drops the fraction: a TimeoutSec of 10.5 gives 10 seconds.
  options.timeout = std::chrono::seconds(static_cast<int>(TimeoutSec));
  inFlight_ = Http().Post(url, std::move(body), std::move(options));
  if (!inFlight_) throw std::runtime_error("no request");
}

void ClientBase::PollRequest() {
  // The shared client is advanced by the HttpPoller; a client of the
  // pipeline's own (tests) is advanced here.
  if (http_) http_->Poll();
  if (!inFlight_ || !inFlight_->IsDone()) return;
  auto result = std::make_shared<RequestResult>();
  result->resultType = ResultOf(inFlight_->Outcome());
  result->responseCode = inFlight_->Status();
  if (result->resultType == RequestResult::DISPOSE) result->responseCode = -1;
  // For DONE this is the body, still encrypted. For the other outcomes it is the error text, which
  // Update does not pass on.
  result->result =
      result->resultType == RequestResult::DONE ? inFlight_->Body() : inFlight_->Error();
  inFlight_.reset();
  requestResult = std::move(result);
}

void ClientBase::StartReplyWorker(std::shared_ptr<API> api, std::string text) {
  // Read on the main thread and copied into the job, so the worker never touches this component,
  // which may be gone by then.
  std::string pass = PassKey();
  auto job = [api, pass = std::move(pass), text = std::move(text)]() {
    try {
      mallowfen::RijndaelCrypt crypt(pass);
      std::optional<std::string> plain = crypt.Decrypt(text);
      // A reply cut short, or an array, would be read as far as it goes and
      // pass for a success: only one whole object is a reply.
      if (plain && mallowfen::JSONObject::IsWholeObject(*plain))
        api->json = mallowfen::JSONObject::Create(*plain, -2, false, false);
      else
        api->json = nullptr;
    } catch (...) {
      api->json = nullptr;
    }
    // Posted whether or not parsing worked, since a null json is how the failure travels. Parse
    // changes shared game state and the callback belongs to the caller, so neither may run on the
    // worker.
    engine::MainThread::Post([api] { OnParseFinish(api); });
  };
  bool started = false;
  try {
    if (startWorker_) {
      started = startWorker_(std::move(job));
    } else {
      engine::WorkerPool::Shared().Run(std::move(job));
      started = true;
    }
  } catch (...) {
    started = false;
  }
  // Without a running job nothing would post OnParseFinish, so the caller is told here,
  // synchronously.
  if (!started) {
    api->Callback(API_FIALED);
    api->Finish();
  }
}

// A request sent in frame 1 that ends at once is stored by PollRequest in frame 1 and taken by
// step 3 in frame 2. Step 1 of frame 2 still saw currentAPI set, so the next request leaves in
// frame 3.
void ClientBase::Update() {
  // 1. Send the next request when no exchange is under way.
  if (!currentAPI && queueAPI && !queueAPI->empty()) {
    currentAPI = queueAPI->front();
    queueAPI->pop_front();
    std::string text;
    bool built = false;
    try {
      if (currentAPI->protocol && currentAPI->protocol->joRequest) {
        text = currentAPI->protocol->joRequest->ToString();
        built = true;
      }
    } catch (...) {
      built = false;
    }
    if (built) {
      // The return value can be ignored: on failure RequestWWW has already reported it and cleared
      // currentAPI.
      RequestWWW(currentAPI->protocol->name(), text);
    } else {
      currentAPI->OnRequestFail();
      currentAPI.reset();
    }
  }

  // 2. Keep the login alive.
  if (IsLogin()) {
    // timeprocWait starts at 0, so the first logged-in frame sends a keep-alive unless a queued
    // request has raised the wait to TimeprocSec. Queuing the keep-alive raises it too, which
    // stops it from firing again in the next frame.
    timeprocWait -= engine::Time::unscaledDeltaTime();
    if (timeprocWait <= 0.0f) {
      // The reply can arrive after this component is destroyed; the Ref then tests false and the
      // reply is dropped.
      engine::Ref<ClientBase> self(this);
      TimeProc([self](RESULTTYPE result, ProtocolPtr protocol) {
        if (self) self->OnTimeProc(result, protocol);
      });
    }
  }

  // 3. Finish the exchange that ended.
  if (requestResult) {
    // Both are taken out before a callback can run, which frees the pipeline for the next frame.
    // The worker may still be parsing then, so a later request can be sent before this one's
    // callback has run.
    std::shared_ptr<RequestResult> result = std::move(requestResult);
    std::shared_ptr<API> api = std::move(currentAPI);
    requestResult.reset();
    currentAPI.reset();
    if (api) {
      switch (result->resultType) {
        case RequestResult::DISPOSE:
          api->OnRequestDispose();
          break;
        case RequestResult::FAIL:
          api->OnRequestFail();
          break;
        case RequestResult::DONE:
          StartReplyWorker(api, std::move(result->result));
          break;
        // ResultOf yields DONE, FAIL or DISPOSE, so PollRequest does not store this value.
        case RequestResult::BUSY:
          break;
      }
    }
  }

  // The request routine: advance the exchange; its outcome is taken in the
  // next frame's step 3.
  PollRequest();
}

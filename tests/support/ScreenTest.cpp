/*
 * Runs screen tests against a reference server in its own process. SetUp starts the server, builds
 * the HTTP client on it, adds the API client as a long-lived node and logs a player in; TearDown
 * undoes this in an order that keeps borrowed pointers valid. In between, the scripting calls all
 * go through one admin request that tells the server how to answer a command, and the reading
 * calls look at the requests the server recorded. The record is cleared at the end of SetUp, so a
 * test sees just its own traffic.
 */
#include "support/ScreenTest.h"

#include <chrono>
#include <set>

#include "api/Client.h"
#include "data/master/MasterData.h"
#include "e2e/GameAgainstRefServer.h"
#include "engine/canvas/Canvas.h"
#include "engine/scene/MainThread.h"
#include "engine/scene/SceneManager.h"
#include "platform/Http.h"
#include "platform/OperatorConfig.h"

namespace support {
namespace {

using nlohmann::json;

// The top-level members of a compact JSON object, each as its own text
// ("key":value), in the order written.
std::vector<std::string> Members(std::string_view text) {
  // Scans once, tracking depth and whether it is inside a string, and cuts at commas of depth 1.
  // For {"a":1,"b":[2,3]} it gives "a":1 and "b":[2,3], because the comma in the array is met at
  // depth 2.
  std::vector<std::string> out;
  int depth = 0;
  bool inString = false;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (inString) {
      if (c == '\\') {
        // Skips the escaped character, so that \" does not end the string.
        ++i;
      } else if (c == '"') {
        inString = false;
      }
      continue;
    }
    if (c == '"') {
      inString = true;
    } else if (c == '{' || c == '[') {
      if (++depth == 1) start = i + 1;
    } else if (c == '}' || c == ']') {
      // The test against start keeps an empty object from giving one empty member.
      if (--depth == 0 && i > start) out.emplace_back(text.substr(start, i - start));
    } else if (c == ',' && depth == 1) {
      out.emplace_back(text.substr(start, i - start));
      start = i + 1;
    }
  }
  return out;
}

// The keys every request carries ahead of the command's own.
bool IsCommonKey(std::string_view member) {
  static const std::set<std::string, std::less<>> common = {"userId", "encryptUserId", "deviceKey",
                                                            "token",  "appVer",        "osType",
                                                            "osVer",  "masterVerList"};
  // The name lies between the opening quote and the first quote followed by a colon; text without
  // that shape counts as the command's own.
  auto close = member.find("\":");
  if (member.size() < 2 || member[0] != '"' || close == std::string_view::npos) return false;
  return common.count(member.substr(1, close - 1)) > 0;
}

// Parses without exceptions. Bad text is recorded as a test failure and replaced by an empty
// object, so the caller can carry on.
json ParseReply(std::string_view text) {
  json j = json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    ADD_FAILURE() << "a scripted reply is not a JSON object: " << text;
    return json::object();
  }
  return j;
}

}  // namespace

void ScreenApi::Script(const std::string& command, json entry) {
  entry["command"] = command;
  json answer = json::parse(server_.Admin("POST", "script", entry), nullptr, false);
  // An answer that is not JSON, or an object with an "error" key, fails the test here rather than
  // later as a puzzling reply.
  if (answer.is_discarded() || (answer.is_object() && answer.contains("error")))
    ADD_FAILURE() << "refserver refused the script for " << command << ": " << answer.dump();
}

void ScreenApi::Reply(const std::string& command, std::string_view text, int count) {
  Script(command, {{"reply", ParseReply(text)}, {"replace", true}, {"count", count}});
}

void ScreenApi::Amend(const std::string& command, std::string_view text, int count) {
  Script(command, {{"reply", ParseReply(text)}, {"replace", false}, {"count", count}});
}

void ScreenApi::Fault(const std::string& command, const std::string& fault, int count) {
  Script(command, {{"fault", fault}, {"count", count}});
}

void ScreenApi::Raw(const std::string& command, const std::string& body, int count) {
  Script(command, {{"fault", "raw"}, {"body", body}, {"count", count}});
}

std::string ScreenApi::Keys(const std::string& command) {
  std::vector<json> sent = server_.Requests(command);
  if (sent.empty()) return "";
  std::string out;
  // Reads the newest request. Working on the raw text keeps the client's key order and number
  // format, which a parsed and rewritten object might not.
  for (const std::string& m : Members(sent.back().value("text", ""))) {
    if (IsCommonKey(m)) continue;
    if (!out.empty()) out += ',';
    out += m;
  }
  return out;
}

int ScreenApi::Count(const std::string& command) {
  return static_cast<int>(server_.Requests(command).size());
}

ScreenTest::ScreenTest() : canvas(engine::SceneManager::CreateRoot("Canvas")) {
  canvas.AddComponent<engine::Canvas>();
  canvas.AddComponent<engine::CanvasScaler>().referenceResolution = {640, 1136};
}

ScreenTest::~ScreenTest() = default;

void ScreenTest::SetUp() {
#ifndef REFSERVER_PATH
  GTEST_SKIP() << "refserver is not built";
#else
  GameDataFixture::SetUp();
  std::string error;
  ASSERT_TRUE(server_.Start(REFSERVER_PATH, root() / "server", &error)) << error;
  http_ = e2e::UseGameServer(server_, dataDir());

  // Long-lived as in the game: it outlives scene loads.
  engine::Node& node = engine::SceneManager::CreateRoot("Client");
  engine::SceneManager::DontDestroyOnLoad(node);
  client_ = &node.AddComponent<Client>();
  client_->SetHttp(http_.get());
  // While an exchange is under way, wait for the network between frames
  // and leave the frame uncounted; the HTTP time-out ends a lost exchange.
  ui.SetOutsideWait([this] {
    // Returning false lets the frame run and count as usual; this also covers the time before the
    // client exists.
    if (!client_ || !client_->currentAPI) return false;
    http_->Wait(std::chrono::milliseconds(2));
    return true;
  });
  frames.Step();
  if (logIn) LogIn();
  // What the tests count and read starts after the set-up's exchanges.
  server_.Admin("POST", "clear");
#endif
}

void ScreenTest::LogIn() {
  // Sends one request and steps frames until its callback has run. The calls follow one another
  // this way because the device key, the user and the login build on each other.
  auto call = [&](const char* what, auto&& send) {
    bool done = false;
    ClientBase::RESULTTYPE result = ClientBase::API_FIALED;
    ASSERT_TRUE(send([&](ClientBase::RESULTTYPE r, ClientBase::ProtocolPtr) {
      result = r;
      done = true;
    })) << what;
    ASSERT_TRUE(ui.StepUntil([&] { return done; })) << what;
    ASSERT_EQ(result, ClientBase::SUCCESS) << what;
  };
  call("createDeviceKey", [&](auto cb) { return client_->CreateDeviceKey(cb); });
  call("createUser", [&](auto cb) { return client_->CreateUser("テスト", 0, cb); });
  call("login", [&](auto cb) {
    int error = 0;
    return client_->Login(error, cb);
  });
}

void ScreenTest::TearDown() {
  // The wait function captures this fixture and uses the client and the HTTP object, so it is
  // removed before either goes away.
  ui.SetOutsideWait(nullptr);
  // The client is null if SetUp stopped early. It holds a plain pointer to the HTTP object, so it
  // must be destroyed before http_ is reset.
  if (client_) client_->node().DestroyImmediate();
  client_ = nullptr;
  frames.Step();
  engine::MainThread::Clear();
  // Closing the client's connections first lets the server stop at once
  // instead of waiting out their keep-alive.
  http_.reset();
  server_.Stop();
  GameDataFixture::TearDown();
}

}  // namespace support

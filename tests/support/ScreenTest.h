#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "data/GameDataFixture.h"
#include "e2e/RefServerProcess.h"
#include "engine/scene/App.h"
#include "engine/scene/FrameDriver.h"
#include "engine/scene/Node.h"
#include "support/UiDriver.h"

class Client;
namespace platform {
class Http;
}

namespace support {

// The API side of a screen test: the reference server in its own process,
// with replies scripted per command and the requests it received read back.
class ScreenApi {
 public:
  explicit ScreenApi(e2e::RefServerProcess& server) : server_(server) {}

  // The next `count` replies of `command` are `json` alone (plus the flags
  // every reply carries); the server's own handling of the command does not
  // run. Without a scripted reply the server answers as it would a phone.
  void Reply(const std::string& command, std::string_view json, int count = 1);
  // The keys of `json` laid over the server's own reply, which does run.
  void Amend(const std::string& command, std::string_view json, int count = 1);
  // The next `count` requests of `command` meet a fault: "http500",
  // "reset", "delay", "badBase64" or "wrongKey".
  void Fault(const std::string& command, const std::string& fault, int count = 1);
  // The next `count` replies of `command` are `body` as it stands, under the
  // cipher: a text cut short, an array, anything that is not one object.
  void Raw(const std::string& command, const std::string& body, int count = 1);

  // The command's own keys of the last `command` request the server
  // received, as the client wrote them and without the keys every request
  // carries: R"("betCnt":1,"selectType":1)". "" when none arrived.
  std::string Keys(const std::string& command);
  // How many `command` requests the server received (the set-up's login
  // exchanges are not counted).
  int Count(const std::string& command);

  e2e::RefServerProcess& server() { return server_; }

 private:
  void Script(const std::string& command, nlohmann::json entry);

  e2e::RefServerProcess& server_;
};

// A screen under test, as a player meets it: a headless App on the
// fixed-step clock, a 640x1136 canvas ("Canvas") to instantiate the screen
// under, a UiDriver to tap and read it, and the game's real Client (cipher,
// HTTPS, worker) against a fresh reference server on loopback. The player
// has signed up and logged in, so commands that need a login go through;
// a fixture for the screens before login sets `logIn = false` in its
// constructor.
//
//   api.Reply("selectHighLow", R"({"isSuccess":true,"resultCardId":305})");
//   engine::Instantiate(HighAndLowTemplate(), canvas).ShowHighAndLow(info);
//   ASSERT_TRUE(ui.Tap("Canvas/HighAndLow/btnHigh"));
//   ASSERT_TRUE(ui.StepUntil([&] { return ui.IsActive("Canvas/HighAndLow/winPanel"); }));
//   EXPECT_EQ(api.Keys("selectHighLow"), R"("betCnt":1,"selectType":1)");
//
// Frames in which a reply is on its way do not count towards StepUntil's
// limit; game time passes during them as it does on a phone.
// The canvas is a root of the loaded scene (a scene load takes it away);
// the Client outlives scene loads, as in the game.
class ScreenTest : public GameDataFixture {
 private:
  e2e::RefServerProcess server_;  // first: the members below refer to it

 protected:
  ScreenTest();
  ~ScreenTest() override;
  void SetUp() override;
  void TearDown() override;

  // The game's API client (Client::Instance()).
  Client& client() { return *client_; }
  // The HTTP client the API client uses (fault hooks).
  platform::Http& http() { return *http_; }

  bool logIn = true;

  engine::App app{engine::AppOptions{}};
  engine::FrameDriver frames{app};
  UiDriver ui{app, frames};
  engine::Node& canvas;
  ScreenApi api{server_};

 private:
  void LogIn();

  std::unique_ptr<platform::Http> http_;
  Client* client_ = nullptr;
};

}  // namespace support

#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "api/Client.h"
#include "data/GameDataFixture.h"
#include "data/master/MasterData.h"
#include "engine/app/App.h"
#include "engine/app/FrameDriver.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Time.h"
#include "foundation/RijndaelCrypt.h"
#include "platform/Http.h"

namespace apitest {

inline constexpr const char* kPassPhrase = "ApiPipelineTestPassPhrase012345678";

inline std::string Encrypt(const std::string& json) {
  return mallowfen::RijndaelCrypt::EncryptText(kPassPhrase, json).value();
}

// A device with its own data folder, a headless app stepped at a fixed 1/60 s
// and a Client whose exchanges end through the HTTP fault hook: every request
// is logged and answered by the next scripted reply (by default the
// encrypted "{}").
class ApiClientFixture : public GameDataFixture {
 protected:
  struct Sent {
    std::string url;
    int frame = 0;
    std::size_t runningAtStart = 0;  // exchanges under way when it began
  };

  void SetUp() override {
    GameDataFixture::SetUp();
    support::UseApiPassPhrase(kPassPhrase);
    MasterData::Instance()->localPath = dataDir().string();
    MasterData::Instance()->Clear();
    app_ = std::make_unique<engine::App>(engine::AppOptions{});
    frames_ = std::make_unique<engine::FrameDriver>(*app_);
    http_ = std::make_unique<platform::Http>();
    http_->SetFaultHook(
        [this](std::string_view, std::string_view url) -> std::optional<platform::HttpFault> {
          sent_.push_back({std::string(url), engine::Time::frameCount(), http_->RunningCount()});
          if (replies_.empty()) return Reply("{}");
          platform::HttpFault fault = replies_.front();
          replies_.pop_front();
          return fault;
        });
  }

  void TearDown() override {
    frames_.reset();
    app_.reset();
    http_.reset();
    GameDataFixture::TearDown();
  }

  // Makes the Client on a node of its own. With `inlineWorker` the reply is
  // decrypted and parsed inside the frame step, so frame counts are exact.
  Client& MakeClient(bool inlineWorker = true, bool active = true) {
    engine::Node& root = engine::SceneManager::CreateRoot("Client");
    if (!active) root.SetActive(false);
    Client& client = root.AddComponent<Client>();
    client.SetHttp(http_.get());
    if (inlineWorker)
      client.SetWorkerStarter([](std::function<void()> job) {
        job();
        return true;
      });
    return client;
  }

  static platform::HttpFault Reply(const std::string& json) {
    return platform::HttpFault{platform::HttpOutcome::Done, 200, Encrypt(json), ""};
  }
  static platform::HttpFault Fault(platform::HttpOutcome outcome, long status = -1,
                                   std::string body = "") {
    return platform::HttpFault{outcome, status, std::move(body), "scripted"};
  }
  void Script(platform::HttpFault fault) { replies_.push_back(std::move(fault)); }
  void ScriptReply(const std::string& json) { Script(Reply(json)); }

  void LogIn() {
    GameData& gd = GameData::Instance();
    gd.deviceKey = "device-key-0123456789";
    gd.userId = 7;
    gd.encryptUserId = "U7";
    gd.token = "token-0123";
  }

  engine::FrameDriver& frames() { return *frames_; }
  platform::Http& http() { return *http_; }
  const std::vector<Sent>& sent() const { return sent_; }

  // The command names of the requests sent so far.
  std::vector<std::string> SentCommands() const {
    std::vector<std::string> out;
    for (const Sent& s : sent_) {
      std::string name = s.url.substr(s.url.rfind('/') + 1);
      out.push_back(name.substr(0, name.size() - 4));
    }
    return out;
  }

 private:
  std::unique_ptr<engine::App> app_;
  std::unique_ptr<engine::FrameDriver> frames_;
  std::unique_ptr<platform::Http> http_;
  std::vector<Sent> sent_;
  std::deque<platform::HttpFault> replies_;
};

}  // namespace apitest

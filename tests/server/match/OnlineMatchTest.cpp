// A whole online match over loopback: the client's connection and notice
// decoders against the reference match server, three CPU seats.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "data/GameData.h"
#include "data/GameDataFixture.h"
#include "engine/app/App.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "foundation/RijndaelCrypt.h"
#include "match/Game.h"
#include "match/client/HeadlessMatchAppService.h"
#include "match/client/NoticeDecoder.h"
#include "match/client/OnlineTableDriver.h"
#include "match/client/RecordingMatchLinkScreens.h"
#include "match/client/SocketClientListner.h"
#include "match/notice/nonSequentialCommands/NoticePlayerList.h"
#include "match/notice/nonSequentialCommands/NoticeShakeCyalume.h"
#include "match/notice/nonSequentialCommands/NoticeTalk.h"
#include "server/TestServer.h"
#include "support/TestSecrets.h"

namespace {

namespace d = mallowfen::daifugo;
using refserver::testing::TestServer;

// The reference server, the client link and the app share one process; the tests advance the
// client side by hand through Run. Login must come before StartMatching, since it fills the
// address, token and key that matching needs.
class OnlineMatchTest : public GameDataFixture {
 protected:
  void SetUp() override {
    GameDataFixture::SetUp();
    refserver::ServerOptions o;
    o.match.level = 2;
    o.match.hashKind = 12;
    o.match.cpuFillMs = 50;
    o.match.cpuThinkMs = 0;
    o.match.readyMs = 2000;
    server_ = std::make_unique<TestServer>(o);
    // The client takes its IV, API pass phrase and match key prefix from the running server's own
    // settings, so both ends encrypt alike. That is why the server is made first.
    const auto& op = server_->server.Operator();
    support::UseIv(op.iv);
    support::UseApiPassPhrase(op.apiPassPhrase);
    support::UseMatchKeyPrefix(op.matchKeyPrefix);
    app_service_.screens = &screens_;
    d::MatchAppService::Register(&app_service_);
    node_ = &engine::SceneManager::CreateRoot("link");
    link_ = &node_->AddComponent<d::SocketClientListner>(screens_);
    link_->phase = d::SocketClientListner::PHASE::WAIT_START;
  }
  // The service is unregistered first because it is a member of this fixture. The frame after
  // Destroy gives the engine a turn to deal with the node while the server still exists.
  void TearDown() override {
    d::MatchAppService::Register(nullptr);
    node_->Destroy();
    app_.Frame(1.0f / 60);
    server_.reset();
    GameDataFixture::TearDown();
  }

  // Logs a player in through the API and fetches the match server's address.
  void Login() {
    auto s = server_->NewPlayer("オンライン");
    auto info = server_->Call(s, "getMultiServerInfo", {{"matchingType", 2}});
    auto& data = GameData::Instance();
    data.userId = static_cast<int>(s.userId);
    data.deviceKey = s.deviceKey;
    data.encryptUserId = s.encryptUserId;
    data.token = s.token;
    // The same token serves the API calls and the match connection.
    data.multiToken = s.token;
    data.multiServerIp = info.value("serverIp", "");
    data.multiServerPort = info.value("serverPortNo", 0);
    data.multiAuthKey = static_cast<int>(info.value("authKey", int64_t{0}));
    screens_.user.encryptUserId = s.encryptUserId;
  }

  // Frames until done() or `seconds` of wall time.
  template <typename F>
  bool Run(d::OnlineTableDriver& driver, F done, int seconds = 60) {
    // The limit is wall time because the server runs on its own clock, while each pass advances
    // the link by 1/60 s. A pass sleeps only 0.2 ms, so the link's clock can run up to about 80
    // times faster than real time. done() is tested before the limit, so a condition met in the
    // last pass still counts.
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      link_->Step(1.0f / 60);
      // Begin waits for the load callback to set loaded_, and runs before the driver's first step
      // on the loaded table.
      if (loaded_ && !driver.started()) driver.Begin();
      driver.Step();
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
  }

  // Declared first, so it is destroyed after the server, screens and service below it.
  engine::App app_{engine::AppOptions{}};
  std::unique_ptr<TestServer> server_;
  d::RecordingMatchLinkScreens screens_;
  d::HeadlessMatchAppService app_service_;
  // Neither pointer owns anything: the node belongs to the scene, and the link is a component on
  // it.
  engine::Node* node_ = nullptr;
  d::SocketClientListner* link_ = nullptr;
  bool loaded_ = false;
};

TEST_F(OnlineMatchTest, FullMatchAgainstThreeCpuSeats) {
  Login();
  screens_.onLoadDaifugo = [&] { loaded_ = true; };
  d::OnlineTableDriver driver(*link_);
  int talks = 0, shakes = 0;
  driver.onNotice = [&](const d::Command& c) {
    // The comparison adds 1 for id 5 and 0 for another id, so talk from other seats with other ids
    // does not disturb the count.
    if (auto* t = dynamic_cast<const d::NoticeTalk*>(&c)) talks += t->shutampId == 5;
    if (dynamic_cast<const d::NoticeShakeCyalume*>(&c)) ++shakes;
  };
  link_->StartMatching(nullptr);
  // Waits for the table to start, so the messages below go out during a match.
  ASSERT_TRUE(Run(driver, [&] { return driver.started(); }));
  // The table's own messages travel too.
  link_->SendTalk(5);
  link_->SendShakeCyalume();
  link_->SendSwitchCyalume(0, true);
  link_->SendClientKeepAlive(d::SocketClientListner::KeepAliveTime());
  link_->SendPushHomeButton();
  link_->SendServerKeepAlive();
  ASSERT_TRUE(Run(driver, [&] { return driver.ended(); }))
      << "phase " << static_cast<int>(link_->phase);
  EXPECT_EQ(talks, 1);
  EXPECT_EQ(shakes, 1);
  // Looks only for presence: neither the order nor the number of arrivals matters here.
  auto received = server_->server.Match().Received();
  for (const char* name : {"authenticate", "matching", "readyToBeginGame", "readyToReceiveDealCard",
                           "talk", "shakeCyalume", "switchCyalume", "clientKeepAlive",
                           "pushHomeButton", "serverKeepAlive", "dropCard"})
    EXPECT_NE(std::find(received.begin(), received.end(), name), received.end()) << name;
  EXPECT_TRUE(screens_.Saw("Entry:4/4"));
  EXPECT_EQ(link_->client()->securityLevel(), d::SocketClient::SocketSecurityLevel::level2);
  // Must be an ASSERT, because the next line dereferences the result.
  ASSERT_TRUE(driver.result);  // the encrypted result decrypted
  EXPECT_GE(driver.result->PlaceOfSeat(d::Game::Instance().myPlayerIndex), 1);
  EXPECT_GT(driver.notices(), 10);
  EXPECT_EQ(server_->server.Match().FinishedMatches(), 1);
}

TEST_F(OnlineMatchTest, WrongAuthKeyGetsNoticeErrorAndTheDialog) {
  Login();
  // One off the key that Login received is enough to be refused.
  GameData::Instance().multiAuthKey += 1;
  d::OnlineTableDriver driver(*link_);
  link_->StartMatching(nullptr);
  ASSERT_TRUE(Run(
      driver, [&] { return link_->phase == d::SocketClientListner::PHASE::WAIT_ERROR; }, 10));
  EXPECT_TRUE(screens_.Saw("Dialog:認証に失敗しました。"));
}

TEST_F(OnlineMatchTest, DropInPlayThenRejoinAndFinish) {
  Login();
  screens_.onLoadDaifugo = [&] { loaded_ = true; };
  d::OnlineTableDriver driver(*link_);
  link_->StartMatching(nullptr);
  // More than eight notices means the match is under way before the link is cut.
  ASSERT_TRUE(Run(driver, [&] { return driver.notices() > 8; }));
  // Has to happen before the drop, so that the rejoin finds the stored match.
  GameData::Instance().SaveMultiGameInfo();  // the match screen stores it
  // The link drops: the reader sees the server gone (a local close stands in).
  link_->client()->Close(d::SocketDisconnectType::NotConnected);
  ASSERT_TRUE(Run(
      driver,
      [&] { return link_->phase == d::SocketClientListner::PHASE::WAIT_ERROR_AND_OCHIMODORI; },
      10));
  // Without this reset, Run would call Begin on the new driver in its first pass, before the
  // rejoin has loaded the table again.
  loaded_ = false;
  d::OnlineTableDriver again(*link_);
  int online = 0;
  again.onNotice = [&](const d::Command& c) {
    // Each player list overwrites the count, so the check below sees the last list received.
    if (auto* l = dynamic_cast<const d::NoticePlayerList*>(&c))
      online = static_cast<int>(std::count(l->isOnline.begin(), l->isOnline.end(), true));
  };
  ASSERT_TRUE(screens_.PressDialogOK());
  ASSERT_TRUE(Run(again, [&] { return again.ended(); }))
      << "phase " << static_cast<int>(link_->phase);
  EXPECT_TRUE(d::Game::Instance().ochimodoriDat.commandList.size() > 0);
  EXPECT_EQ(online, 4);  // back at the table
  ASSERT_TRUE(again.result);
  // One finished match in total shows that the player returned to the same match and did not play
  // a second one.
  EXPECT_EQ(server_->server.Match().FinishedMatches(), 1);
}

}  // namespace

/*
 * Runs the master-file downloader against a small HTTP server on the loopback address while the
 * test steps the frames by hand. Start() builds an address list as a server reply would carry it,
 * hands it to the manager and begins the run, whose callback adds a (saved, error) pair to calls_.
 * The server answers on its own threads, so tests step frames until a pair arrives instead of
 * counting on a fixed number. The pairs expected are {true, false} for a finished run, {false,
 * true} for a failed one and {false, false} when there was nothing to fetch.
 */
#include "data/DownLoadJsonManager.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>
#include <utility>
#include <vector>

#include "api/ApiTestSupport.h"
#include "data/master/MasterData.h"
#include "data/master/MstIdolCard.h"
#include "data/master/MstStamp.h"
#include "engine/app/FrameDriver.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Time.h"
#include "foundation/RijndaelCrypt.h"
#include "support/HeadlessApp.h"

namespace {

using namespace std::chrono_literals;
using mallowfen::JSONObject;
using mallowfen::RijndaelCrypt;
using mallowfen::testing_support::TempDir;

// Shared by the server, which encrypts with it, and the fixture, which installs it for the
// downloader. If the two differed, no file would decrypt.
constexpr const char* kApiPass = "ApiPassPhraseForTheDownloaderTest1";

std::string Encrypted(const std::string& json) {
  // Needed here although SetUp() does the same: the server is a member of the fixture, so its
  // constructor encrypts the files before SetUp() has run.
  mallowfen::testing_support::UseTestCipherSettings();
  return RijndaelCrypt::EncryptText(kApiPass, json).value();
}

// Master files over plain HTTP on 127.0.0.1.
class MasterFileServer {
 public:
  // The routes are registered before the listening thread starts. The port is picked by the
  // system, so parallel test runs do not collide. Waiting until the server runs keeps a very short
  // test from reaching stop() in the destructor before the listen loop has begun.
  MasterFileServer() {
    Serve("/m/mstIdolCardList.vkx", Encrypted(R"([{"cardId":10101,"memberId":2}])"));
    Serve("/m/mstBillingProductList_ANDROID.vkx",
          Encrypted(R"([{"productId":"heart_100","productType":1}])"));
    Serve("/m/mstStampList.vkx", "not base64 at all");
    // Stands for a download that hangs. The reply is held back until the destructor sets release_,
    // or for 20 seconds of real time at most. The predicate also covers a wake-up without cause
    // and a release that happened before the wait began.
    server_.Get("/slow/mstTalentList.vkx", [this](const httplib::Request&, httplib::Response& res) {
      std::unique_lock lock(mutex_);
      released_.wait_for(lock, 20s, [this] { return release_; });
      res.set_content("[]", "text/plain");
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running())
      std::this_thread::sleep_for(1ms);
  }
  ~MasterFileServer() {
    {
      // The flag changes under the mutex so that a handler about to wait cannot miss it. Releasing
      // comes before stop() and join(), which would otherwise have to sit out a handler's 20
      // seconds.
      std::lock_guard lock(mutex_);
      release_ = true;
    }
    released_.notify_all();
    server_.stop();
    thread_.join();
  }
  std::string Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }

 private:
  void Serve(const std::string& path, std::string body) {
    // The body is captured by value because the handler runs long after Serve() has returned.
    server_.Get(path, [body](const httplib::Request&, httplib::Response& res) {
      res.set_content(body, "application/octet-stream");
    });
  }
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable released_;
  bool release_ = false;
};

class DownLoadJsonManagerTest : public support::HeadlessApp {
 protected:
  void SetUp() override {
    mallowfen::testing_support::UseTestCipherSettings();
    manager_ = &engine::SceneManager::CreateRoot("DownLoadJsonManager")
                    .AddComponent<DownLoadJsonManager>();
    // The shared HTTP client, advanced by the HttpPoller alone: no Client.
    platform::Http::Install(std::make_unique<platform::Http>());
    manager_->SetStore(&store_);
    support::UseApiPassPhrase(kApiPass);
  }

  // A failed ASSERT leaves this helper but not the calling test. The download is then never
  // started and the test fails later, while waiting for its callback.
  void Start(const std::vector<std::string>& paths) {
    auto json = JSONObject::Create(JSONObject::Type::OBJECT);
    auto list = JSONObject::Create(JSONObject::Type::ARRAY);
    for (const auto& path : paths) {
      auto item = JSONObject::Create(JSONObject::Type::OBJECT);
      item->AddField("url", server_.Url(path));
      list->Add(item);
    }
    json->AddField("masterUrlList", list);
    ASSERT_TRUE(manager_->SetMasterList(json));
    manager_->DownLoadMaster([this](bool saved, bool error) { calls_.emplace_back(saved, error); });
  }

  // The frame limit turns a callback that never comes into a false result instead of an endless
  // loop. The driver is a parameter so that a test can use longer frames.
  bool RunUntilCalledBack(engine::FrameDriver& driver, int maxFrames = 600) {
    return driver.StepUntil([this] { return !calls_.empty(); }, maxFrames);
  }

  MasterFileServer server_;
  // The folder is declared before the store because the store is built from its path. Destruction
  // runs the other way round, so the store is gone before its folder.
  TempDir dir_;
  MasterData store_{dir_.path()};
  DownLoadJsonManager* manager_ = nullptr;
  std::vector<std::pair<bool, bool>> calls_;
};

// The three extra frames would expose a second callback, for instance one per file. The platform
// ending of the product file is not part of its table name.
TEST_F(DownLoadJsonManagerTest, TwoGoodFilesFillTheirTablesAndReportOnce) {
  Start({"/m/mstIdolCardList.vkx", "/m/mstBillingProductList_ANDROID.vkx"});
  ASSERT_TRUE(RunUntilCalledBack(frames));
  frames.Step(3);
  EXPECT_EQ(calls_, (std::vector<std::pair<bool, bool>>{{true, false}}));
  // Marked in the order the two parses finish.
  std::set<std::string> marked(store_.saveMstName.begin(), store_.saveMstName.end());
  EXPECT_EQ(marked, (std::set<std::string>{"mstIdolCardList", "mstBillingProductList"}));
  ASSERT_TRUE(store_.mstIdolCardList->FindByCardId(10101));
  EXPECT_EQ(store_.GetProductList(), (std::map<std::string, int>{{"heart_100", 1}}));
  EXPECT_FALSE(manager_->enableDownLoad);
}

// Unreadable content is no download error: the table stays empty, yet its name is marked and the
// run reports success.
TEST_F(DownLoadJsonManagerTest, AFileThatDoesNotDecryptStillCountsAsSaved) {
  Start({"/m/mstStampList.vkx"});
  ASSERT_TRUE(RunUntilCalledBack(frames));
  EXPECT_EQ(calls_, (std::vector<std::pair<bool, bool>>{{true, false}}));
  EXPECT_TRUE(store_.mstStampList->empty());
  EXPECT_EQ(store_.saveMstName, std::vector<std::string>{"mstStampList"});
}

// No frame is stepped here, so the callback has to run inside DownLoadMaster() itself.
TEST_F(DownLoadJsonManagerTest, WithoutAnAddressListTheRunEndsAtOnce) {
  manager_->DownLoadMaster([this](bool saved, bool error) { calls_.emplace_back(saved, error); });
  EXPECT_EQ(calls_, (std::vector<std::pair<bool, bool>>{{false, false}}));
  EXPECT_FALSE(manager_->enableDownLoad);
}

// The network check is replaced before the run begins. One frame is enough to drop both downloads,
// including the one whose reply is being held back, and two files still give a single callback.
TEST_F(DownLoadJsonManagerTest, NoNetworkAbortsEveryDownload) {
  manager_->SetReachability([] { return false; });
  Start({"/m/mstIdolCardList.vkx", "/slow/mstTalentList.vkx"});
  frames.Step();
  EXPECT_EQ(calls_, (std::vector<std::pair<bool, bool>>{{false, true}}));
  EXPECT_TRUE(manager_->downloadMasters.empty());
  frames.Step(5);
  EXPECT_EQ(calls_.size(), 1u);
}

// The server has no route for this path and answers with status 404, which ends the run without
// marking a table.
TEST_F(DownLoadJsonManagerTest, AMissingFileEndsTheRunWithAnError) {
  Start({"/m/mstNoSuchList.vkx"});
  ASSERT_TRUE(RunUntilCalledBack(frames));
  frames.Step(3);
  EXPECT_EQ(calls_, (std::vector<std::pair<bool, bool>>{{false, true}}));
  EXPECT_TRUE(store_.saveMstName.empty());
}

// The wait is measured in unscaled engine time. At 1/3 s a frame, 60 seconds take about 180
// frames, well inside the limit of 400, and the upper bound of 61 leaves room for about three
// more. The frames must pass in less than 20 seconds of real time, or the held reply would arrive
// first.
TEST_F(DownLoadJsonManagerTest, AFileStillRunningAfterSixtySecondsTimesOut) {
  const float begun = engine::Time::unscaledTime();
  Start({"/slow/mstTalentList.vkx"});
  engine::FrameDriver coarse(app, 1.0f);  // frames as long as the clock allows (1/3 s)
  ASSERT_TRUE(RunUntilCalledBack(coarse, 400));
  const float waited = engine::Time::unscaledTime() - begun;
  EXPECT_GE(waited, 60.0f);
  EXPECT_LT(waited, 61.0f);
  EXPECT_EQ(calls_, (std::vector<std::pair<bool, bool>>{{false, true}}));
  EXPECT_TRUE(manager_->downloadMasters.empty());
}

// Folder, query, extension and the _ANDROID ending are cut off in turn, so "mstUrlList.vkx?v=3"
// becomes "mstUrlList". A bare file name without any slash works too.
TEST(DownLoadJsonManagerNames, TableNameComesFromTheLastPathSegment) {
  struct Case {
    const char* url;
    const char* table;
  } cases[] = {
      {"https://cdn.test/master/mstIdolCardList.vkx", "mstIdolCardList"},
      {"https://cdn.test/master/mstBillingProductList_ANDROID.vkx", "mstBillingProductList"},
      {"https://cdn.test/master/mstUrlList.vkx?v=3", "mstUrlList"},
      {"mstIconList.vkx", "mstIconList"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(DownLoadJsonManager::TableNameOf(c.url), c.table);
}

// Of three entries one has a usable address, so one remains. A reply without the list is still
// accepted, and it empties the list held from the call before instead of keeping it.
TEST_F(DownLoadJsonManagerTest, AddressListSkipsEmptyAddresses) {
  EXPECT_TRUE(manager_->SetMasterList(JSONObject::Create(
      R"({"masterUrlList":[{"url":"https://a.test/mstIconList.vkx"},{"url":""},{"x":1}]})")));
  EXPECT_EQ(*manager_->mstLists, std::vector<std::string>{"https://a.test/mstIconList.vkx"});
  EXPECT_TRUE(manager_->SetMasterList(JSONObject::Create(R"({"other":[]})")));
  EXPECT_TRUE(manager_->mstLists->empty());
}

}  // namespace

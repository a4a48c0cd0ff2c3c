#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "api/protocol/Protocol.h"
#include "data/GameData.h"
#include "data/GameDataFixture.h"
#include "data/master/MasterData.h"
#include "foundation/JSONObject.h"

namespace apitest {

// The common keys every request of the fixture starts with, without the
// closing brace.
inline std::string CommonKeys() {
  return R"({"userId":7,"encryptUserId":"U7","deviceKey":"device-key-0123456789",)"
         R"("token":"token-0123","appVer":"1.0.0","osType":2,"osVer":"TestOS 1",)"
         R"("masterVerList":[{"tableName":"mstUrlList","version":3}])";
}
// The printed request of a message with these own keys ("" for none).
inline std::string RequestText(const std::string& own) {
  return CommonKeys() + (own.empty() ? "" : "," + own) + "}";
}

// A logged-in device with fixed identity values and one known master-table
// version, so that every request starts with the same common keys.
class ProtocolFixture : public GameDataFixture {
 protected:
  void SetUp() override {
    GameDataFixture::SetUp();
    MasterData::Instance()->localPath = dataDir().string();
    MasterData::Instance()->Clear();
    MasterData::Instance()->masterVerList = {{"mstUrlList", 3}};
    GameData& gd = GameData::Instance();
    gd.userId = 7;
    gd.encryptUserId = "U7";
    gd.deviceKey = "device-key-0123456789";
    gd.token = "token-0123";
    gd.osVer = "TestOS 1";
  }

  static mallowfen::JSONObjectPtr Json(const std::string& text) {
    return mallowfen::JSONObject::Create(text);
  }
  static std::string Printed(const mallowfen::protocol::Protocol& m) {
    return m.joRequest ? m.joRequest->ToString() : "<no request>";
  }
};

// One row of a request table: builds the message (runs Create) and names the
// own keys it must print.
struct RequestCase {
  const char* command;
  std::function<std::shared_ptr<mallowfen::protocol::Protocol>()> build;
  std::string ownKeys;
};

// Builds every row and compares the printed request and the message name.
inline void CheckRequests(const std::vector<RequestCase>& cases) {
  for (const RequestCase& c : cases) {
    auto message = c.build();
    ASSERT_TRUE(message) << c.command;
    EXPECT_EQ(message->name(), c.command);
    ASSERT_TRUE(message->joRequest) << c.command;
    EXPECT_EQ(message->joRequest->ToString(), RequestText(c.ownKeys)) << c.command;
  }
}

// Builds a message of type M, runs Create with the arguments and checks it.
template <class M, class... A>
std::shared_ptr<mallowfen::protocol::Protocol> Make(A&&... args) {
  auto m = std::make_shared<M>();
  EXPECT_TRUE(m->Create(std::forward<A>(args)...)) << m->name();
  return m;
}

}  // namespace apitest

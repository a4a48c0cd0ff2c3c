#pragma once

#include <filesystem>
#include <memory>

#include "data/master/MasterData.h"
#include "e2e/RefServerProcess.h"
#include "foundation/ConstDefine.h"
#include "platform/Http.h"
#include "platform/OperatorConfig.h"

namespace e2e {

// Points the game's core at a started reference server, as start-up does with
// the operator file it wrote: its settings (endpoints and secrets), an empty
// master-data store in the test's data folder, and an HTTP client that trusts
// the server's CA.
inline std::unique_ptr<platform::Http> UseGameServer(const RefServerProcess& server,
                                                     const std::filesystem::path& dataDir) {
  const platform::OperatorConfig& config = server.config();
  platform::OperatorConfig::Install(config);
  ConstDefine::ConfigureFrom(config);
  MasterData::Instance()->localPath = dataDir.string();
  MasterData::Instance()->Clear();
  return std::make_unique<platform::Http>(platform::HttpConfig{config.caFile});
}

}  // namespace e2e

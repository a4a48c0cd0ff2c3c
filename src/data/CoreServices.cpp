/*
 * Sets up the services that the rest of the program reaches through static accessors, and clears
 * away files left by interrupted saves. Install goes in a fixed order: operator configuration,
 * paths, settings and credentials, the game's stores, and HTTP last. The first step that fails
 * returns its error with ok still false, and whatever was installed before it stays installed.
 * RemoveLeftoverSaveFiles uses the current paths and the shared credentials, so it belongs after a
 * successful Install.
 */
#include "data/CoreServices.h"

#include <cstdio>
#include <filesystem>
#include <memory>

#include "data/ConstDefine.h"
#include "data/GameData.h"
#include "data/master/MasterData.h"
#include "foundation/Utility.h"
#include "platform/Credentials.h"
#include "platform/Http.h"
#include "platform/OperatorConfig.h"
#include "platform/Paths.h"
#include "platform/Settings.h"

CoreServices::Result CoreServices::Install(std::span<const std::string_view> args,
                                           bool operatorRequired) {
  Result result;
  std::string error;

  const std::filesystem::path operatorFile = platform::OperatorConfig::Locate(args);
  std::error_code ec;
  // A file that is neither required nor named is optional: it is read if it exists and passed over
  // if not. Once found, though, it must load, or Install fails. The error_code overload keeps
  // exists from throwing.
  const bool mustRead = operatorRequired || platform::OperatorConfig::IsNamed(args) ||
                        std::filesystem::exists(operatorFile, ec);
  std::filesystem::path caFile;
  if (mustRead) {
    auto config = platform::OperatorConfig::Load(operatorFile, &error);
    if (!config) {
      result.error = error;
      return result;
    }
    platform::OperatorConfig::Install(std::move(*config));
    // Read back from Current because the local config has just been moved from.
    const platform::OperatorConfig& installed = *platform::OperatorConfig::Current();
    ConstDefine::ConfigureFrom(installed);
    caFile = installed.caFile;
    result.hasOperator = true;
  }

  platform::Paths paths = platform::Paths::FromArgs(args);
  // The folders have to exist before the settings file is opened.
  if (!paths.EnsureCreated(&error)) {
    result.error = error;
    return result;
  }
  platform::Paths::SetCurrent(paths);
  auto settings = platform::Settings::Open(paths.SettingsFile(), &error);
  if (!settings) {
    result.error = error;
    return result;
  }
  platform::Settings::Install(std::move(settings));
  platform::Credentials::Install(
      std::make_unique<platform::FileCredentials>(paths.CredentialsDir()));
  mallowfen::Utility::SetPersistentDataPath(paths.DataDir().string());
  mallowfen::Utility::SetTemporaryCachePath(paths.CacheDir().string());
  // The game's own stores, read now rather than on their first use.
  MasterData::Install(std::make_unique<MasterData>(paths.DataDir().string()));
  GameData::Install();

  // The CA path is empty here when no operator file was read.
  auto http = std::make_unique<platform::Http>(platform::HttpConfig{caFile});
  if (!http->ok()) {
    result.error = http->Error();
    return result;
  }
  platform::Http::Install(std::move(http));
  result.ok = true;
  return result;
}

void CoreServices::RemoveLeftoverSaveFiles() {
  const platform::Paths paths = platform::Paths::Current();
  int removed = mallowfen::Utility::RemoveLeftoverSaveFiles(paths.DataDir().string()) +
                mallowfen::Utility::RemoveLeftoverSaveFiles(paths.CacheDir().string());
  // Only the file-backed credentials have leftovers to remove; for another kind the cast gives
  // null and the step is skipped.
  if (auto* vault = dynamic_cast<platform::FileCredentials*>(&platform::Credentials::Shared()))
    removed += vault->RemoveLeftovers();
  if (removed > 0)
    std::fprintf(stderr, "removed %d temporary files left by an interrupted save\n", removed);
}

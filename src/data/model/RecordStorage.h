#pragma once

#include <string>

#include "foundation/Utility.h"

// Where the player's record files live: the app's persistent data folder,
// the same folder the record lists and master tables use.
namespace recordstorage {

inline std::string DataFolder() {
  return mallowfen::Utility::PersistentDataPath();
}

// name is one of the fixed file names of the lists, never outside text.
// Empty while no data folder is set, so nothing is written elsewhere.
inline std::string FilePath(const std::string& name) {
  const std::string dir = DataFolder();
  if (dir.empty()) return {};
  return mallowfen::Utility::PathCombine(dir, name).value_or(std::string());
}

}  // namespace recordstorage

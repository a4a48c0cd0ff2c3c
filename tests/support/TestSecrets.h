#pragma once

#include <string>

#include "platform/OperatorConfig.h"
#include "platform/Secret.h"

namespace support {

// The one way tests choose the secrets: a copy of the installed operator
// configuration (or an empty one) with one secret replaced, installed in its
// place. Every user reads its secret from there at the moment of use.
inline void UseSecret(platform::Secret platform::OperatorConfig::*field, std::string value) {
  const platform::OperatorConfig* current = platform::OperatorConfig::Current();
  platform::OperatorConfig config = current ? *current : platform::OperatorConfig{};
  config.*field = platform::Secret(std::move(value));
  platform::OperatorConfig::Install(std::move(config));
}

inline void UseApiPassPhrase(std::string value) {
  UseSecret(&platform::OperatorConfig::apiPassPhrase, std::move(value));
}
inline void UseFilePassPhrase(std::string value) {
  UseSecret(&platform::OperatorConfig::filePassPhrase, std::move(value));
}
inline void UseIv(std::string value) {
  UseSecret(&platform::OperatorConfig::iv, std::move(value));
}
inline void UseMatchKeyPrefix(std::string value) {
  UseSecret(&platform::OperatorConfig::matchKeyPrefix, std::move(value));
}

}  // namespace support

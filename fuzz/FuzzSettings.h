#pragma once

#include "foundation/RijndaelCrypt.h"
#include "foundation/Utility.h"
#include "platform/OperatorConfig.h"

// Cipher settings for the fuzz targets (never the operator's real ones).
inline constexpr const char* kFuzzPassPhrase = "FuzzPassPhrase0123456789abcdefghij";
inline constexpr const char* kFuzzIV = "FuzzIv0123456789";

inline void UseFuzzCipherSettings() {
  platform::OperatorConfig config;
  config.iv = platform::Secret(kFuzzIV);
  config.filePassPhrase = platform::Secret(kFuzzPassPhrase);
  platform::OperatorConfig::Install(std::move(config));
}

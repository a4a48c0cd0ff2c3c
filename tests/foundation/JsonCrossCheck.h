#pragma once

#include <gtest/gtest.h>

#include <string>

#include "foundation/JSONObject.h"

namespace mallowfen {

// The parse and the element-by-element scanner agree on a text: both refuse
// it, or both give the same printed tree.
inline void ExpectFastAndScanningAgree(const char* text) {
  std::string fast, scan;
  bool fastThrew = false, scanThrew = false;
  try {
    fast = JSONObject::Create(text)->Print();
  } catch (const JSONObject::ParseError&) {
    fastThrew = true;
  }
  try {
    scan = JSONObject::CreateScanning(text)->Print();
  } catch (const JSONObject::ParseError&) {
    scanThrew = true;
  }
  EXPECT_EQ(fastThrew, scanThrew) << text;
  EXPECT_EQ(fast, scan) << text;
}

}  // namespace mallowfen

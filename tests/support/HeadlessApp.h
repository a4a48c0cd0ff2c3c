#pragma once

#include <gtest/gtest.h>

#include "engine/app/App.h"
#include "engine/app/FrameDriver.h"

namespace support {

// A headless App (dummy video and audio, software renderer) and a fixed-step
// frame driver for one test. Everything made in the test is destroyed with it.
class HeadlessApp : public ::testing::Test {
 protected:
  engine::App app{engine::AppOptions{}};
  engine::FrameDriver frames{app};
};

}  // namespace support

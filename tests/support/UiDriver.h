#pragma once

// The tests' name for the engine's UI driver, which the scenario runner of
// the game executable shares.
#include "engine/dev/UiDriver.h"

namespace support {
using UiDriver = engine::dev::UiDriver;
}  // namespace support

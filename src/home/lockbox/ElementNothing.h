#pragma once

#include "engine/scene/Component.h"

// The no-box view of a lock box: the play button that leads to a match.
class ElementNothing : public engine::Component {};

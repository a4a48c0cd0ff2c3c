#pragma once

#include "engine/math/Rect.h"
#include "engine/scene/Node.h"

namespace support {

// A child of `parent` placed by its top-left corner, in canvas units from
// the parent's top-left corner (y down), as the UI tests lay their nodes out.
inline engine::Node& Place(engine::Node& parent, const char* name, engine::Rect r) {
  engine::Node& n = parent.AddChild(name);
  n.rect().anchorMin = n.rect().anchorMax = {0, 1};
  n.rect().pivot = {0, 1};
  n.rect().anchoredPosition = {r.x, -r.y};
  n.rect().sizeDelta = r.size();
  return n;
}

}  // namespace support

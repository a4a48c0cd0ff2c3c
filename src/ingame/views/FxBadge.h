#pragma once

#include "engine/math/Color.h"
#include "engine/scene/Node.h"
#include "ui/Rect.h"

namespace mallowfen::daifugo {

// A labelled match mark for the views' templates: the built-in picture
// `art`, else a rectangle of `color` with `caption`. Its animator pops it in
// whenever it is activated and, on the trigger "out", shrinks it away and
// deactivates it. With `life` above 0 the mark also leaves by itself that
// long after its entrance. Made inactive.
engine::Node& FxBadge(engine::Node& parent, const char* name, const ui::Rect& rect, const char* art,
                      engine::Color color, const char* caption, float life = 0);

// The built-in picture at `art` as an image, else a plain rectangle of
// `color` (with `caption` when given).
engine::Node& ArtBox(engine::Node& parent, const char* name, const ui::Rect& rect, const char* art,
                     engine::Color color, const char* caption = nullptr);

}  // namespace mallowfen::daifugo

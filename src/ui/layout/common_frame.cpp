/*
 * Sizes its own node vertically, each frame, to the parent's height held between minHeight and
 * maxHeight; both nodes are looked up while not yet set, and without a parent nothing happens.
 */
#include "ui/layout/common_frame.h"

#include <algorithm>

#include "engine/canvas/Canvas.h"
#include "engine/canvas/UiRectMath.h"

void common_frame::Update() {
  if (!myRect) myRect = node();
  if (!parentRect && node().parent()) parentRect = node().parent();
  if (!myRect || !parentRect) return;
  // A canvas's rectangle is the screen; other parents give their size delta.
  const float parentHeight = parentRect->GetComponent<engine::Canvas>()
                                 ? engine::GetSize(*parentRect).y
                                 : parentRect->rect().sizeDelta.y;
  engine::SetSizeWithCurrentAnchors(*myRect, engine::Axis::Vertical,
                                    std::clamp(parentHeight, minHeight, maxHeight));
}

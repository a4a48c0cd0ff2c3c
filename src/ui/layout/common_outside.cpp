/*
 * Start finds the root canvas, its scaler and this node; Update measures canvas and frame and,
 * when a size differs from the last one stored, gives each margin's bar its size and passes the
 * same margin to LayoutMask. Without a canvas or scaler nothing is laid out.
 */
#include "ui/layout/common_outside.h"

#include "engine/canvas/Canvas.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/UiRectMath.h"

void common_outside::Start() {
  // The template image only marks the frame while it is being laid out; it
  // goes before the first frame (its field is set after Awake here).
  if (template_) template_->node().Destroy();
  engine::Canvas* found = GetComponentInParent<engine::Canvas>();
  if (found) found = found->rootCanvas();
  canvas = found;
  if (found) {
    canvasRect = found->node();
    canvasScaler = found->node().GetComponent<engine::CanvasScaler>();
  }
  frameRect = node();
  firstFrame = true;
}

void common_outside::Update() {
  // The first frame's layout is not final yet.
  if (firstFrame) {
    firstFrame = false;
    return;
  }
  if (!canvasRect || !frameRect || !canvasScaler) return;
  const engine::Vector2 canvasSize = engine::GetSize(*canvasRect);
  const engine::Vector2 frameSize = engine::GetSize(*frameRect);
  const float W = canvasSize.x, H = canvasSize.y, w = frameSize.x, h = frameSize.y;
  if (W == canvasWidth && H == canvasHeight && w == frameWidth && h == frameHeight) return;
  canvasWidth = W;
  canvasHeight = H;
  frameWidth = w;
  frameHeight = h;

  // Each bar takes half of the leftover height: a 1386 high canvas around a 1136 high frame gives
  // 125. With nothing left over, the bars are switched off and the masks keep their last layout.
  const float m = (H - h) / 2;
  for (engine::Node* bar : {top.get(), bottom.get()}) {
    if (!bar) continue;
    bar->SetActive(m > 0);
    bar->rect().sizeDelta = {w, m};
  }
  if (m > 0) {
    LayoutMask(maskTop, 0, m, w, m);
    LayoutMask(maskBottom, 0, -m, w, m);
  }

  const float n = (W - w) / 2;
  for (engine::Node* bar : {left.get(), right.get()}) {
    if (!bar) continue;
    bar->SetActive(n > 0);
    bar->rect().sizeDelta = {n, h};
  }
  if (n > 0) {
    LayoutMask(maskLeft, -n, 0, n, h);
    LayoutMask(maskRight, n, 0, n, h);
  }
}

void common_outside::LayoutMask(SpriteMask& mask, float x, float y, float sx, float sy) {
  if (!mask.node) return;
  engine::Transform& t = mask.node->transform();
  t.localPosition = {x / 2, y / 2, 0};
  if (!mask.sprite) return;
  if (!mask.sliced) {
    const float pw = mask.sprite->rect.width, ph = mask.sprite->rect.height;
    // A simple sprite is width / pixelsPerUnit units wide: 50 pixels at 100 per unit make 0.5, so
    // a margin of 200 needs scale 400.
    if (pw > 0 && ph > 0)
      t.localScale = {mask.sprite->pixelsPerUnit * sx / pw, mask.sprite->pixelsPerUnit * sy / ph,
                      1};
    return;
  }
  // Size times scale must cover the margin, so the margin is divided by the scale the node already
  // has.
  const engine::Vector3 s = t.localScale;
  if (s.x != 0 && s.y != 0) mask.size = {sx / s.x, sy / s.y};
}

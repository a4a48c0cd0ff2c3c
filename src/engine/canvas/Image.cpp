/*
 * Builds the quads for sprites and raw textures in UI rectangles. Setters store a value and mark
 * the mesh dirty; the base class later calls OnPopulateMesh, which picks one of the four layouts
 * by type. Positions are in canvas units, so sprite pixels pass through UnitsPerPixel, while
 * texture coordinates are fractions of the sprite turned into real ones by its Uv. The layouts
 * expect a sprite, except Filled, which also handles a plain rectangle.
 */
#include "engine/canvas/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/canvas/Canvas.h"
#include "engine/canvas/UiRectMath.h"
#include "engine/scene/Node.h"

namespace engine {

void Image::SetSprite(SpritePtr sprite) {
  if (sprite == sprite_) return;
  sprite_ = std::move(sprite);
  SetVerticesDirty();
}
void Image::SetType(Type t) {
  type_ = t;
  SetVerticesDirty();
}
void Image::SetFillMethod(FillMethod m) {
  fillMethod_ = m;
  SetVerticesDirty();
}
void Image::SetFillOrigin(Origin o) {
  fillOrigin_ = o;
  SetVerticesDirty();
}
void Image::SetFillAmount(float amount) {
  amount = std::clamp(amount, 0.0f, 1.0f);
  // Compared after clamping, so setting 1.5 on a full image causes no rebuild.
  if (amount == fillAmount_) return;
  fillAmount_ = amount;
  SetVerticesDirty();
}
void Image::SetPreserveAspect(bool keep) {
  preserveAspect_ = keep;
  SetVerticesDirty();
}
void Image::SetFillCenter(bool fill) {
  fillCenter_ = fill;
  SetVerticesDirty();
}

// Canvas units covered by one sprite pixel. With a reference of 100 and a sprite of 50 pixels per
// unit the result is 2, so a sprite 64 pixels wide prefers 128 units. Without a scaler on the root
// canvas the reference stays 100.
float Image::UnitsPerPixel() const {
  float ref = 100;
  if (Canvas* c = FindRootCanvas(node())) {
    if (auto* s = c->GetComponent<CanvasScaler>()) ref = s->referencePixelsPerUnit;
  }
  return sprite_ ? ref / sprite_->pixelsPerUnit : 1;
}

float Image::preferredWidth() const {
  return sprite_ ? sprite_->rect.width * UnitsPerPixel() : 0;
}
float Image::preferredHeight() const {
  return sprite_ ? sprite_->rect.height * UnitsPerPixel() : 0;
}

void Image::SetNativeSize() {
  if (!sprite_) return;
  UiRect& r = node().rect();
  // With both anchors at one point the parent's size no longer contributes, so sizeDelta is the
  // size itself.
  r.anchorMax = r.anchorMin;
  r.sizeDelta = {preferredWidth(), preferredHeight()};
  SetVerticesDirty();
}

std::shared_ptr<Texture> Image::mainTexture() const {
  return sprite_ && sprite_->texture ? sprite_->texture : Texture::White();
}

void Image::OnPopulateMesh(VertexHelper& vh, const Rect& rect) {
  if (!sprite_) {
    // The fill amount works without a sprite; the other types all become the full rectangle.
    if (type_ == Type::Filled) {
      Filled(vh, rect);
    } else {
      vh.AddRect(rect, color(), {0, 1}, {1, 0});
    }
    return;
  }
  switch (type_) {
    case Type::Simple:
      Simple(vh, rect);
      break;
    case Type::Sliced:
      // A sprite without a border is simply stretched, and then preserveAspect applies, which
      // Sliced ignores.
      if (sprite_->hasBorder()) {
        Sliced(vh, rect);
      } else {
        Simple(vh, rect);
      }
      break;
    case Type::Tiled:
      Tiled(vh, rect);
      break;
    case Type::Filled:
      Filled(vh, rect);
      break;
  }
}

// Takes the rectangle by value to shrink and centre it. A 200 by 100 sprite in a 100 by 100
// rectangle has aspect 2 against 1, so the height becomes 50 and y moves up by 25.
void Image::Simple(VertexHelper& vh, Rect r) const {
  if (preserveAspect_ && sprite_->rect.height > 0 && r.height > 0) {
    float spriteAspect = sprite_->rect.width / sprite_->rect.height;
    float rectAspect = r.width / r.height;
    if (spriteAspect > rectAspect) {
      float h = r.width / spriteAspect;
      r.y += (r.height - h) / 2;
      r.height = h;
    } else {
      float w = r.height * spriteAspect;
      r.x += (r.width - w) / 2;
      r.width = w;
    }
  }
  vh.AddRect(r, color(), sprite_->Uv({0, 0}), sprite_->Uv({1, 1}));
}

void Image::Sliced(VertexHelper& vh, const Rect& r) const {
  const Sprite& s = *sprite_;
  float k = UnitsPerPixel();
  // The border is stored as left, bottom, right, top, in sprite pixels.
  float l = s.border[0] * k, b = s.border[1] * k, rt = s.border[2] * k, t = s.border[3] * k;
  // Borders shrink together when the rectangle is smaller than they are.
  if (l + rt > r.width && l + rt > 0) {
    // Borders of 30 and 10 in a width of 20 give a factor of 0.5, so they become 15 and 5 and
    // leave no middle column.
    float f = r.width / (l + rt);
    l *= f;
    rt *= f;
  }
  if (b + t > r.height && b + t > 0) {
    float f = r.height / (b + t);
    b *= f;
    t *= f;
  }
  float xs[4] = {r.x, r.x + l, r.xMax() - rt, r.xMax()};
  float ys[4] = {r.y, r.y + b, r.yMax() - t, r.yMax()};
  // Taken from the unscaled border, so shrunken borders still show their whole part of the sprite,
  // squeezed.
  float us[4] = {0, s.border[0] / s.rect.width, 1 - s.border[2] / s.rect.width, 1};
  float vs[4] = {0, s.border[1] / s.rect.height, 1 - s.border[3] / s.rect.height, 1};
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      if (i == 1 && j == 1 && !fillCenter_) continue;
      Rect cell = Rect::MinMax({xs[i], ys[j]}, {xs[i + 1], ys[j + 1]});
      // Drops empty cells, such as those of a side without a border or a middle that the borders
      // have used up.
      if (cell.width <= 0 || cell.height <= 0) continue;
      vh.AddRect(cell, color(), s.Uv({us[i], vs[j]}), s.Uv({us[i + 1], vs[j + 1]}));
    }
  }
}

void Image::Tiled(VertexHelper& vh, const Rect& r) const {
  float k = UnitsPerPixel();
  float tw = sprite_->rect.width * k;
  float th = sprite_->rect.height * k;
  // Also keeps a zero tile size out of the divisions below.
  if (tw <= 0.5f || th <= 0.5f) return;
  // Rounded up so that a partial tile covers the remainder: a width of 250 with tiles of 100 gives
  // three columns.
  int nx = static_cast<int>(std::ceil(r.width / tw));
  int ny = static_cast<int>(std::ceil(r.height / th));
  if (static_cast<long>(nx) * ny > 4096) {  // a tiny tile over a huge area
    Simple(vh, r);
    return;
  }
  for (int j = 0; j < ny; ++j) {
    for (int i = 0; i < nx; ++i) {
      float x0 = r.x + i * tw;
      float y0 = r.y + j * th;
      float x1 = std::min(x0 + tw, r.xMax());
      float y1 = std::min(y0 + th, r.yMax());
      // The part of the tile that fits, so the last one is cut rather than squeezed. In that
      // example the third column is 50 wide and f.x is 0.5.
      Vector2 f{(x1 - x0) / tw, (y1 - y0) / th};
      vh.AddRect(Rect::MinMax({x0, y0}, {x1, y1}), color(), sprite_->Uv({0, 0}), sprite_->Uv(f));
    }
  }
}

// Cuts the rectangle and the texture range by the same fraction, so the picture is revealed
// without stretching. A width of 200 filled to 0.25 from the right starts 150 further along, is 50
// wide and shows u from 0.75 to 1.
void Image::Filled(VertexHelper& vh, Rect r) const {
  if (fillAmount_ <= 0) return;
  Vector2 f0{0, 0};
  Vector2 f1{1, 1};
  bool fromEnd = fillOrigin_ == Origin::RightOrTop;
  if (fillMethod_ == FillMethod::Horizontal) {
    float w = r.width * fillAmount_;
    if (fromEnd) {
      // The right edge must be read before the width is changed below.
      r.x = r.xMax() - w;
      f0.x = 1 - fillAmount_;
    } else {
      f1.x = fillAmount_;
    }
    r.width = w;
  } else {
    float h = r.height * fillAmount_;
    if (fromEnd) {
      r.y = r.yMax() - h;
      f0.y = 1 - fillAmount_;
    } else {
      f1.y = fillAmount_;
    }
    r.height = h;
  }
  if (sprite_) {
    vh.AddRect(r, color(), sprite_->Uv(f0), sprite_->Uv(f1));
  } else {
    // Fractions run upward but v runs down, hence the flip that Uv is not there to do.
    vh.AddRect(r, color(), {f0.x, 1 - f0.y}, {f1.x, 1 - f1.y});
  }
}

void RawImage::SetTexture(std::shared_ptr<Texture> t) {
  texture_ = std::move(t);
  SetVerticesDirty();
}

void RawImage::SetUvRect(Rect r) {
  uvRect_ = r;
  SetVerticesDirty();
}

std::shared_ptr<Texture> RawImage::mainTexture() const {
  return texture_ ? texture_ : Texture::White();
}

void RawImage::OnPopulateMesh(VertexHelper& vh, const Rect& rect) {
  // The uv rectangle has y up, so v is flipped: y 0.5 with height 0.5 maps to v 0.5 at the bottom
  // and 0 at the top, the upper half of the texture.
  vh.AddRect(rect, color(), {uvRect_.x, 1 - uvRect_.y}, {uvRect_.xMax(), 1 - uvRect_.yMax()});
}

}  // namespace engine

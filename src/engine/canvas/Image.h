#pragma once

#include "engine/canvas/Graphic.h"
#include "engine/render/Sprite.h"

namespace engine {

// A sprite in a UI rectangle: stretched (simple), nine-sliced by the sprite's
// border (sliced), repeated at its own size (tiled) or cut by a fill amount
// (filled). Without a sprite it is a plain rectangle of its colour.
class Image : public Graphic {
 public:
  enum class Type { Simple, Sliced, Tiled, Filled };
  enum class FillMethod { Horizontal, Vertical };
  // Horizontal fills grow from the left (0) or the right (1); vertical ones
  // from the bottom (0) or the top (1).
  enum class Origin { LeftOrBottom = 0, RightOrTop = 1 };

  const SpritePtr& sprite() const { return sprite_; }
  void SetSprite(SpritePtr sprite);
  Type type() const { return type_; }
  void SetType(Type t);
  FillMethod fillMethod() const { return fillMethod_; }
  void SetFillMethod(FillMethod m);
  Origin fillOrigin() const { return fillOrigin_; }
  void SetFillOrigin(Origin o);
  // 0..1 (clamped).
  float fillAmount() const { return fillAmount_; }
  void SetFillAmount(float amount);
  bool preserveAspect() const { return preserveAspect_; }
  void SetPreserveAspect(bool keep);
  bool fillCenter() const { return fillCenter_; }
  void SetFillCenter(bool fill);

  // Gives the rectangle the sprite's own size.
  void SetNativeSize();

  std::shared_ptr<Texture> mainTexture() const override;
  float minWidth() const override { return 0; }
  float minHeight() const override { return 0; }
  float preferredWidth() const override;
  float preferredHeight() const override;

 protected:
  void OnPopulateMesh(VertexHelper& vh, const Rect& rect) override;

 private:
  float UnitsPerPixel() const;
  void Simple(VertexHelper& vh, Rect r) const;
  void Sliced(VertexHelper& vh, const Rect& r) const;
  void Tiled(VertexHelper& vh, const Rect& r) const;
  void Filled(VertexHelper& vh, Rect r) const;

  SpritePtr sprite_;
  Type type_ = Type::Simple;
  FillMethod fillMethod_ = FillMethod::Horizontal;
  Origin fillOrigin_ = Origin::LeftOrBottom;
  float fillAmount_ = 1;
  bool preserveAspect_ = false;
  bool fillCenter_ = true;
};

// A texture (or a part of it, by uv rectangle: x, y, width, height as
// fractions with y up) in a UI rectangle.
class RawImage : public Graphic {
 public:
  const std::shared_ptr<Texture>& texture() const { return texture_; }
  void SetTexture(std::shared_ptr<Texture> t);
  const Rect& uvRect() const { return uvRect_; }
  void SetUvRect(Rect r);

  std::shared_ptr<Texture> mainTexture() const override;
  float preferredWidth() const override { return texture_ ? texture_->width() * uvRect_.width : 0; }
  float preferredHeight() const override {
    return texture_ ? texture_->height() * uvRect_.height : 0;
  }

 protected:
  void OnPopulateMesh(VertexHelper& vh, const Rect& rect) override;

 private:
  std::shared_ptr<Texture> texture_;
  Rect uvRect_{0, 0, 1, 1};
};

}  // namespace engine

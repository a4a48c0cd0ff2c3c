#pragma once

#include <cstdint>
#include <memory>

#include "engine/canvas/Graphic.h"
#include "ui/number/NumberGlyphs.h"

// A number drawn from digit pictures on the UI canvas: one quad per glyph
// in the graphic's own mesh, all from the texture of the first digit, so a
// number costs one graphic. It answers the layout groups with its drawn
// size. Optionally fixed-point: the value holds the number times
// 10^numberOfDecimalPlaces and the decimals are drawn smaller behind a dot.
// The glyphs take the graphic's colour (SetColor).
class ImageNumber : public engine::Graphic, public NumberGlyphs {
 public:
  enum class ALIGNMENT { LEFT = 0, CENTER = 1, RIGHT = 2 };

  ALIGNMENT alignment = ALIGNMENT::CENTER;
  float pitchOfNil = 0;  // kept for templates; the nil glyph's own width counts
  // Extra scale of every glyph and factor on their alpha (the pop).
  float anime_scale = 1;
  float anime_alpha = 1;
  // The drawn size, recomputed after a value change.
  mutable float width = 0;
  mutable float height = 0;
  mutable bool modified = true;

  std::int64_t value() const { return _value; }
  // A different value is stored, the size marked for recomputation and the
  // mesh rebuilt; the same value does nothing.
  void SetValue(std::int64_t v);
  // The value over 10^places with isFloat, else the value.
  float fvalue() const;
  // Times 10^places with isFloat, truncated toward zero and saturated at
  // the 64-bit range (NaN is 0), then as SetValue.
  void SetFvalue(float f);
  bool visible() const { return _visible; }
  void SetVisible(bool v);
  void SetActive(bool b);
  // Recomputes the size and gives the rectangle that size.
  void SetNativeSize();
  // Recomputes the size when the value changed since the last time.
  void CalcSize() const;

  std::shared_ptr<engine::Texture> mainTexture() const override;
  void CalculateLayoutInputHorizontal() override { CalcSize(); }
  void CalculateLayoutInputVertical() override { CalcSize(); }
  float minWidth() const override { return 0; }
  float minHeight() const override { return 0; }
  float preferredWidth() const override {
    CalcSize();
    return width;
  }
  float preferredHeight() const override { return height; }
  float flexibleWidth() const override { return -1; }
  float flexibleHeight() const override { return -1; }
  int layoutPriority() const override { return 0; }

  // The mesh for `rect` (the node's rectangle in its own frame), as the
  // engine builds it.
  void PopulateMesh(engine::VertexHelper& vh, const engine::Rect& rect) {
    OnPopulateMesh(vh, rect);
  }

 protected:
  void OnPopulateMesh(engine::VertexHelper& vh, const engine::Rect& rect) override;
  bool _visible = true;

 private:
  void Glyph(engine::VertexHelper& vh, const NumberGlyph& g) const;

  std::int64_t _value = 1234567890;
};

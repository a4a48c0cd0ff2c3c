#pragma once

#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

struct SDL_Rect;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace engine {

class Texture;

enum class BlendMode { Alpha, Additive };

// One vertex of the draw list: a screen position in pixels (origin at the
// bottom left, y up), a colour and texture coordinates (0..1, v down).
struct DrawVertex {
  Vector2 position;
  Color color;
  Vector2 uv;
};

// The frame's triangles: textured, colour-modulated, batched by texture, blend
// mode and clip rectangle, and drawn with SDL_RenderGeometry. Both backends
// draw through it.
class DrawList {
 public:
  // `target` is the surface a software renderer draws into, when known
  // (headless): the draw list then fills, copies and rasterises the common
  // shapes into it itself (see SoftwareRaster), with SDL's very pixels.
  DrawList(SDL_Renderer* renderer, int width, int height, SDL_Surface* target = nullptr);
  ~DrawList();
  DrawList(const DrawList&) = delete;
  DrawList& operator=(const DrawList&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }

  // Triangles by index into `vertices`; a null or white texture draws plain
  // colour.
  void AddTriangles(const Texture* texture, const DrawVertex* vertices, int vertexCount,
                    const int* indices, int indexCount);
  // A quad of corners in order bottom-left, top-left, top-right, bottom-right.
  void AddQuad(const Texture* texture, const Vector2 corners[4], const Vector2 uvs[4], Color color);
  void AddRect(const Rect& rect, Color color);

  void SetBlendMode(BlendMode mode);
  BlendMode blendMode() const { return blend_; }

  // Clipping: each rectangle (screen pixels, bottom-left origin) narrows the
  // current one until it is popped.
  void PushClip(const Rect& rect);
  void PopClip();
  // The current clip (the whole target without one).
  const Rect& clip() const { return clips_.back(); }
  // False when `bounds` lies wholly outside the current clip.
  bool Visible(const Rect& bounds) const { return clips_.back().Overlaps(bounds); }

  // Draws what is batched. Called by the state changes and at the end.
  void Flush();
  int drawCalls() const { return drawCalls_; }

  // Whether draw lists made from now on draw into a known target
  // themselves (on by default); off, everything goes through SDL. Tests
  // compare the two.
  static void SetOwnRasterising(bool on);
  static bool ownRasterising();

 private:
  struct UprightQuad;
  static bool FindUprightQuad(const DrawVertex* vertices, int vertexCount, const int* indices,
                              UprightQuad& out);
  void Use(const Texture* texture);
  // Queues the vertices and the triangles; returns where the vertices start.
  int Queue(const Texture* texture, const DrawVertex* vertices, int vertexCount, const int* indices,
            int indexCount);
  // Software renderer: queues triangles with texture coordinates moved so
  // that its triangle filler shows every texel (see Texture::margin()).
  void QueueReaching(const Texture* texture, const DrawVertex* vertices, int vertexCount,
                     const int* indices, int indexCount);
  // One triangle of QueueReaching, cut into parts the filler's integer
  // arithmetic holds (`cuts` made so far).
  void QueueReachingTriangle(const Texture* texture, const DrawVertex* corners,
                             const SDL_Rect& clip, float scaleX, float scaleY, int cuts);
  // Copies an upright quad; false (with its corners snapped to whole pixels)
  // when it must go to the triangle filler instead.
  bool CopyQuad(const Texture* texture, UprightQuad& quad);
  // The current clip in whole pixels of the target (y down).
  SDL_Rect ClipPixels() const;
  void ApplyClip();
  // Draws what is batched into target_ itself; false (nothing drawn) when
  // SDL must.
  bool RasteriseBatch();

  SDL_Renderer* renderer_;
  int width_;
  int height_;
  SDL_Texture* texture_ = nullptr;
  const Texture* source_ = nullptr;  // the engine texture of texture_
  SDL_Surface* target_ = nullptr;    // drawn into directly when set
  BlendMode blend_ = BlendMode::Alpha;
  std::vector<Rect> clips_;
  std::vector<unsigned char> vertexBytes_;
  std::vector<int> indices_;
  int vertexCount_ = 0;
  int drawCalls_ = 0;
  bool software_ = false;
};

}  // namespace engine

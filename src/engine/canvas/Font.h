#pragma once

#include <memory>
#include <string>

typedef struct _TTF_Font TTF_Font;

namespace engine {

// A typeface (a regular face and, when there is one, a bold face) opened at
// the pixel sizes asked for. The default is Noto Sans CJK JP, found through
// fontconfig unless a path was set.
class Font {
 public:
  // The default font; nullptr when no font file can be found.
  static std::shared_ptr<Font> Default();
  // The file the default font is read from, from settings (empty: look it up).
  static void SetDefaultPath(std::string regular, std::string bold = {});
  static std::shared_ptr<Font> Load(std::string regularPath, std::string boldPath = {},
                                    int faceIndex = 0);

  // The face at a pixel size (clamped to 1..512); nullptr when it cannot be
  // opened. Bold uses the bold file, or the regular face emboldened.
  TTF_Font* At(int pixelSize, bool bold) const;
  const std::string& path() const { return regular_; }
  // Horizontal advance of a character in pixels at a size.
  float Advance(char32_t c, int pixelSize, bool bold) const;

 private:
  std::string regular_;
  std::string bold_;
  int face_ = 0;
};

}  // namespace engine

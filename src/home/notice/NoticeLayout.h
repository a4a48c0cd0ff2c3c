#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "engine/render/Sprite.h"

namespace engine {
class Node;
class RawImage;
class LayoutElement;
class Text;
}  // namespace engine

// The drawing both notice families share: the list popup's frame, the detail
// body's column, the banner picture and the cut of a server's body text.
namespace noticeui {

// Notice and event bodies are long texts of the server: shown in the
// rich-text subset and cut at this many characters, never inside one.
inline constexpr std::size_t kMaxNoticeBodyChars = 20000;
std::string CutNoticeBody(std::string_view text);

// Width of the list's column, the rows and the detail bodies.
inline constexpr float kColumnWidth = 560;

// Makes `root` the list popup: panel, `heading`, the scrolled column
// "scroll/content" (returned: the rows' parent) and the close button
// "btnClose" calling `onClose`.
engine::Node& ListFrame(engine::Node& root, std::string_view heading,
                        std::function<void()> onClose);

// A banner picture under `parent` (hidden until it has a picture), with a
// layout element the picture sizes.
engine::RawImage& Banner(engine::Node& parent, const char* name, float height);

// Shows `sprite` in `banner`: opaque white, and, with a layout element, the
// picture's size in pixels (scaled down to `maxWidth` keeping its shape, so
// a wide picture is never cut or stretched). Nothing for no picture.
void SetBanner(engine::RawImage* banner, engine::LayoutElement* layout,
               const engine::SpritePtr& sprite, float maxWidth = kColumnWidth);

// A text of the detail column: ink, top left, growing with its lines.
engine::Text& ColumnText(engine::Node& parent, const char* name, float fontSize);

// The body text: a column text whose addresses (LinkText::RegexUrl) are
// drawn in the link colour and open in the browser when tapped.
engine::Text& LinkBody(engine::Node& parent, const char* name, float fontSize);

}  // namespace noticeui

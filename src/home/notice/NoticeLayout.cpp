/*
 * Builds the shared pieces of the notice popups and fits server content into them. The frame is a
 * masked scroll view whose column grows with what is put in it, and the texts and banners are made
 * to the same column width. Banners start hidden and take their final size from the loaded
 * picture.
 */
#include "home/notice/NoticeLayout.h"

#include <algorithm>
#include <utility>

#include "engine/canvas/Canvas.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/LayoutElement.h"
#include "engine/canvas/LayoutGroup.h"
#include "engine/canvas/ScrollView.h"
#include "engine/canvas/Text.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"
#include "engine/text/Utf8.h"
#include "ui/Layout.h"
#include "ui/LinkText.h"
#include "ui/PopupWidgets.h"

namespace noticeui {

// Counts decoded characters while i moves on in bytes, so the cut falls between characters. A text
// of three-byte kana is cut after 20000 of them, at byte 60000; a shorter text comes back whole.
std::string CutNoticeBody(std::string_view text) {
  std::size_t i = 0;
  std::size_t chars = 0;
  while (i < text.size() && chars < kMaxNoticeBodyChars) {
    engine::DecodeUtf8(text, i);
    ++chars;
  }
  return std::string(text.substr(0, i));
}

engine::Node& ListFrame(engine::Node& root, std::string_view heading,
                        std::function<void()> onClose) {
  popupui::Panel(root, {600, 1000});
  popupui::Text(root, "txtTitle", {.pos = {0, 450}, .size = {560, 60}}, 32, heading);
  // Almost transparent: the frame marks the area for the mask and the scrolling and is not meant
  // to be seen.
  engine::Image& frame = ui::Image(root, "scroll", {.pos = {0, 10}, .size = {kColumnWidth, 800}},
                                   nullptr, engine::Color(1, 1, 1, 0.01f));
  engine::Node& box = frame.node();
  box.AddComponent<engine::Mask>();
  auto& scroll = box.AddComponent<engine::ScrollView>();
  scroll.horizontal = false;
  // Anchored along the frame's top edge with no extra width, so it is as wide as the frame, and
  // the top pivot makes it grow downwards.
  engine::Node& content = ui::Box(
      box, "content",
      {.size = {0, 0}, .anchor = ui::kTopLeft, .pivot = ui::kTop, .anchorMax = ui::kTopRight});
  auto& column = content.AddComponent<engine::VerticalLayoutGroup>();
  column.childForceExpandHeight = false;
  column.spacing = 12;
  // Sets the content's height from its rows; without it the height would stay 0 and there would be
  // nothing to scroll.
  content.AddComponent<engine::ContentSizeFitter>().verticalFit =
      engine::ContentSizeFitter::FitMode::PreferredSize;
  scroll.content = &content;
  popupui::CaptionButton(root, "btnClose", {.pos = {0, -440}, .size = {220, 72}}, "閉じる")
      .onClick.AddListener(std::move(onClose));
  return content;
}

engine::RawImage& Banner(engine::Node& parent, const char* name, float height) {
  engine::Node& node = ui::Box(parent, name, {.size = {kColumnWidth, height}});
  auto& image = node.AddComponent<engine::RawImage>();
  image.raycastTarget = false;
  auto& layout = node.AddComponent<engine::LayoutElement>();
  layout.preferredHeightValue = height;
  node.SetActive(false);
  return image;
}

void SetBanner(engine::RawImage* banner, engine::LayoutElement* layout,
               const engine::SpritePtr& sprite, float maxWidth) {
  if (!banner || !sprite || !sprite->texture) return;
  const auto& texture = sprite->texture;
  banner->SetTexture(texture);
  banner->SetColor(engine::Color::white());
  if (layout) {
    const float w = static_cast<float>(texture->width());
    const float h = static_cast<float>(texture->height());
    // A picture 1120 by 400 gets the scale 0.5 and shows at 560 by 200; one 300 wide keeps the
    // scale 1 and is not enlarged.
    const float scale = w > maxWidth && w > 0 ? maxWidth / w : 1.0f;
    layout->preferredWidthValue = w * scale;
    layout->preferredHeightValue = h * scale;
  }
  // Shown last, when texture and size are both set.
  banner->node().SetActive(true);
}

engine::Text& ColumnText(engine::Node& parent, const char* name, float fontSize) {
  // The box holds one line, 42 high for a font size of 28; the overflow mode below lets longer
  // texts run past it.
  engine::Text& text =
      popupui::Text(parent, name, {.size = {kColumnWidth, fontSize * 1.5f}}, fontSize);
  text.alignment = engine::TextAnchor::UpperLeft;
  text.verticalOverflow = engine::VerticalWrapMode::Overflow;
  return text;
}

engine::Text& LinkBody(engine::Node& parent, const char* name, float fontSize) {
  engine::Text& text = ColumnText(parent, name, fontSize);
  text.node().AddComponent<LinkText>().AddUrlRule(LinkText::UrlColor());
  return text;
}

}  // namespace noticeui

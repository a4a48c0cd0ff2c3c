#include "collection/dev/DecksDevPage.h"

#include "engine/canvas/Text.h"
#include "engine/scene/Node.h"
#include "ui/Layout.h"

namespace collection::dev {
namespace {

const engine::Color kInk = engine::Color::FromRGBA8(0x30, 0x20, 0x30);

}  // namespace

void BuildDecksPage(engine::Node& page) {
  ui::Label(page, "txtTitle", {.pos = {0, -40}, .size = {600, 50}, .anchor = ui::kTop}, 30,
            "デッキ編成")
      .SetColor(kInk);
}

void BuildGpDeckPage(engine::Node& page) {
  ui::Label(page, "txtTitle", {.pos = {0, -40}, .size = {600, 50}, .anchor = ui::kTop}, 30,
            "グランプリデッキ")
      .SetColor(kInk);
}

}  // namespace collection::dev

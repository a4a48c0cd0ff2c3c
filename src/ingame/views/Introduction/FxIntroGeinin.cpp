/*
 * Fills an entertainer's entrance from a GeininData and shows it over the whole screen. The
 * template builds the parts empty and fetches the sound; Show then sets picture, name and work,
 * starts the sound and activates the node. A standard exception on the way is logged and hides the
 * node, so the caller's sequence goes on.
 */
#include "ingame/views/Introduction/FxIntroGeinin.h"

#include <exception>

#include "engine/canvas/Image.h"
#include "engine/canvas/Text.h"
#include "engine/math/Color.h"
#include "engine/scene/Node.h"
#include "foundation/Debug.h"
#include "ingame/media/IngameSound.h"
#include "ingame/views/FxBadge.h"
#include "ingame/views/Introduction/GeininData.h"
#include "ui/Layout.h"

namespace mallowfen::daifugo {

void FxIntroGeinin::Show(const GeininData& data) {
  try {
    if (engine::Image* img = member.get()) {
      img->SetSprite(data.sprite_geinin);
      // Without a sprite the image's node goes off, so no blank box stands in its place.
      img->node().SetActive(data.sprite_geinin != nullptr);
    }
    if (engine::Text* t = tx_name.get()) t->text = data.txt_name;
    if (engine::Text* t = tx_category.get()) t->text = data.txt_desc;
    if (seGeininShow.clip) seGeininShow.Play(0.3f);
    node().SetActive(true);
  } catch (const std::exception& e) {
    Debug::LogException(e, "daifugo: the guest's introduction is hidden");
    node().SetActive(false);
  }
}

engine::Template<FxIntroGeinin> FxIntroGeininTemplate() {
  return {
      "FxIntroGeinin", [](engine::Node& root) -> FxIntroGeinin& {
        ui::Fill().ApplyTo(root.rect());
        ArtBox(root, "bg", ui::Fill(), "ingame/intro_geinin",
               engine::Color::FromRGBA8(0x5F, 0xA8, 0xE8, 0xC0), "芸能人登場");
        auto& self = root.AddComponent<FxIntroGeinin>();
        self.member = ui::Image(root, "member", {.pos = {0, 80}, .size = {512, 768}}, nullptr);
        self.tx_name = ui::PlainLabel(root, "tx_name", {.pos = {0, -340}, .size = {560, 60}}, 40);
        self.tx_category =
            ui::PlainLabel(root, "tx_category", {.pos = {0, -400}, .size = {560, 40}}, 24);
        // Copied once, while the node is built: if there is no IngameSound at that moment,
        // seGeininShow keeps its default.
        if (IngameSound* sound = IngameSound::Instance()) self.seGeininShow = sound->seGeininShow;
        return self;
      }};
}

}  // namespace mallowfen::daifugo

/*
 * Fills an idol's entrance from a HonninData and shows it over the whole screen. Show puts the
 * pictures in place, picks one team mark, starts the voice line and activates the node last. A
 * standard exception on the way is logged and hides the node, so the caller's sequence goes on.
 */
#include "ingame/views/Introduction/FxIntroHonnin.h"

#include <exception>

#include "engine/canvas/Image.h"
#include "engine/math/Color.h"
#include "engine/scene/Node.h"
#include "foundation/Debug.h"
#include "ingame/views/FxBadge.h"
#include "ingame/views/Introduction/HonninData.h"
#include "services/audio/AudioManager.h"
#include "ui/Layout.h"

namespace mallowfen::daifugo {

namespace {

// Sets the sprite and switches the image's node with it, so a part whose picture did not load
// leaves no blank box.
void Put(engine::Ref<engine::Image>& image, const engine::SpritePtr& sprite) {
  engine::Image* img = image.get();
  if (!img) return;
  img->SetSprite(sprite);
  img->node().SetActive(sprite != nullptr);
}

}  // namespace

void FxIntroHonnin::Show(const HonninData& data) {
  try {
    Put(member, data.sprite_member);
    Put(member_ef, data.sprite_member_ef);
    Put(member_name, data.sprite_member_tx);
    // Team types 2, 3 and 99 have marks of their own; all other values, including the 0 that
    // HonninData starts with, fall back to spr_team1.
    const engine::SpritePtr& mark = data.teamType == 2    ? data.spr_team2
                                    : data.teamType == 3  ? data.spr_team3
                                    : data.teamType == 99 ? data.spr_team4
                                                          : data.spr_team1;
    Put(team, mark);
    // The voice object exists before its clip does, so the clip is tested too; without it the
    // entrance plays silently.
    if (data.voice && data.voice->audioClip)
      if (AudioManager* audio = AudioManager::Instance()) audio->PlaySE(data.voice, 0.1f);
    node().SetActive(true);
  } catch (const std::exception& e) {
    Debug::LogException(e, "daifugo: the player's introduction is hidden");
    node().SetActive(false);
  }
}

engine::Template<FxIntroHonnin> FxIntroHonninTemplate() {
  return {"FxIntroHonnin", [](engine::Node& root) -> FxIntroHonnin& {
            ui::Fill().ApplyTo(root.rect());
            ArtBox(root, "bg", ui::Fill(), "ingame/intro_honnin",
                   engine::Color::FromRGBA8(0xF2, 0x9E, 0xC4, 0xC0), "本人登場");
            auto& self = root.AddComponent<FxIntroHonnin>();
            self.member_ef =
                ui::Image(root, "member_ef", {.pos = {0, 80}, .size = {512, 768}}, nullptr);
            self.member = ui::Image(root, "member", {.pos = {0, 80}, .size = {512, 768}}, nullptr);
            self.member_name =
                ui::Image(root, "member_name", {.pos = {0, -360}, .size = {480, 120}}, nullptr);
            self.team = ui::Image(root, "team", {.pos = {0, -260}, .size = {320, 80}}, nullptr);
            return self;
          }};
}

}  // namespace mallowfen::daifugo

/*
 * Shows an entrance effect for a fixed time, then hides it and runs the finish callback. The
 * checker scene sets honninData first and calls Show() once the sprites are loaded; the timer or
 * the stop button then leads to Hide(). The scene's callback unloads the member's package and
 * destroys the effect.
 */
#include "checker/in/CheckerFxIntroHonnin.h"

#include <utility>

#include "checker/in/HonninData.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Selectable.h"
#include "engine/scene/Node.h"
#include "ui/Layout.h"
#include "ui/PopupWidgets.h"

namespace mallowfen::daifugo::InGameChecker {

namespace {

void Put(engine::Ref<engine::Image>& image, engine::SpritePtr sprite) {
  engine::Image* img = image.get();
  if (!img) return;
  // Read before the move, after which sprite can no longer be relied on. A null sprite switches
  // the image off, and a later one switches it on again.
  const bool shown = sprite != nullptr;
  img->SetSprite(std::move(sprite));
  img->node().SetActive(shown);
}

}  // namespace

void CheckerFxIntroHonnin::Show(engine::SpritePtr sprite_member, engine::SpritePtr sprite_member_ef,
                                engine::SpritePtr sprite_member_name, int teamType, OnFinish finish,
                                engine::SpritePtr team1, engine::SpritePtr team2,
                                engine::SpritePtr team3, engine::SpritePtr team4) {
  onFinish = std::move(finish);
  Put(member, std::move(sprite_member));
  Put(member_ef, std::move(sprite_member_ef));
  Put(member_name, std::move(sprite_member_name));
  // Types 2, 3 and 99 choose the second, third and fourth plate; any other value, 0 and 1
  // included, gets the first. Type 99 thus shows team4, and if that is null the plate is hidden.
  engine::SpritePtr plate = teamType == 2    ? std::move(team2)
                            : teamType == 3  ? std::move(team3)
                            : teamType == 99 ? std::move(team4)
                                             : std::move(team1);
  Put(team, std::move(plate));
  node().SetActive(true);
  // A second Show() cancels the running timer, which would otherwise cut the new showing short.
  if (hide_.valid()) StopRoutine(hide_);
  // The timer holds a Ref instead of a bare pointer, because the effect may be destroyed before
  // the time is up.
  engine::Ref<CheckerFxIntroHonnin> self(this);
  hide_ = StartRoutine(engine::DelayedCall(kShowSeconds, [self] {
    if (CheckerFxIntroHonnin* me = self.get()) me->Hide();
  }));
}

void CheckerFxIntroHonnin::Hide() {
  // Taken before the call: the callback may destroy this effect.
  OnFinish finish = std::move(onFinish);
  // A moved-from callback need not be empty; clearing it keeps a second Hide() from finishing
  // twice.
  onFinish = nullptr;
  if (finish) finish();
  node().SetActive(false);
}

void CheckerFxIntroHonnin::OnStopHonnin() {
  if (hide_.valid()) StopRoutine(hide_);
  // Ends the showing the same way as the timer does, so the finish callback runs here too.
  Hide();
}

void CheckerFxIntroHonnin::OnDestroy() {
  // The data's destructor gives back what came and has not gone back yet.
  honninData.reset();
}

namespace {

constexpr engine::Color kBackdrop = engine::Color::FromRGBA8(0x20, 0x10, 0x28, 0xD8);

}  // namespace

engine::Template<CheckerFxIntroHonnin> CheckerFxIntroHonninTemplate() {
  return {"CheckerFxIntroHonnin", [](engine::Node& root) -> CheckerFxIntroHonnin& {
            ui::Fill().ApplyTo(root.rect());
            ui::Image(root, "bg", ui::Fill(), nullptr, kBackdrop);
            auto& self = root.AddComponent<CheckerFxIntroHonnin>();
            // Made before member, at the same place and size, so that it is drawn behind it.
            self.member_ef =
                ui::Image(root, "member_ef", {.pos = {0, 120}, .size = {512, 768}}, nullptr);
            self.member = ui::Image(root, "member", {.pos = {0, 120}, .size = {512, 768}}, nullptr);
            self.member_name =
                ui::Image(root, "member_name", {.pos = {0, -320}, .size = {480, 120}}, nullptr);
            self.team = ui::Image(root, "team", {.pos = {0, -420}, .size = {320, 80}}, nullptr);
            popupui::CaptionButton(root, "btnStop", {.pos = {0, -510}, .size = {240, 72}}, "停止",
                                   popupui::kButtonQuiet)
                .onClick.AddListener([&self] { self.OnStopHonnin(); });
            return self;
          }};
}

}  // namespace mallowfen::daifugo::InGameChecker

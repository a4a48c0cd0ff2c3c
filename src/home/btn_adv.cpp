/*
 * Shows the ad button's state by switching nodes built in advance on and off. SetMode and
 * SetWaitTime each store their value and end in ShowMode, which picks the visible nodes from mode
 * alone. The template builds the nodes, hands them to the refs and then applies the first mode.
 */
#include "home/btn_adv.h"

#include "engine/canvas/Image.h"
#include "foundation/TextFormat.h"
#include "ui/Layout.h"
#include "ui/header/HeaderArt.h"

void btn_adv::SetMode(MODE m) {
  mode = m;
  ShowMode();
}

std::string btn_adv::WaitText(int seconds) {
  return mallowfen::Countdown(seconds);
}

void btn_adv::SetWaitTime(int seconds) {
  // Clamped before it is stored, so the field and the bubble's text agree: -5 is kept and shown as
  // 0. The mode stays as it is, so a time set during ENABLE is written into the hidden bubble and
  // appears only after SetMode(WAIT).
  waitSecond = seconds < 0 ? 0 : seconds;
  if (text_time) text_time->text = WaitText(waitSecond);
  ShowMode();
}

void btn_adv::SetActive(bool b) {
  node().SetActive(b);
}

void btn_adv::ShowMode() {
  bool active = false;
  bool wait = false;
  bool bubble = false;
  switch (mode) {
    case ENABLE:
      active = true;
      break;
    case DISABLE:
      wait = true;
      break;
    case WAIT:
      wait = true;
      bubble = true;
      break;
    default:
      // Leaves before a node is touched, so the last picture stays although mode already holds the
      // new value.
      return;
  }
  if (frame_active) frame_active->SetActive(active);
  if (obj_efx) obj_efx->SetActive(active);
  if (frame_wait) frame_wait->SetActive(wait);
  if (fukidashi) fukidashi->SetActive(bubble);
}

engine::Template<btn_adv> btn_advTemplate() {
  return {"btn_adv", [](engine::Node& root) -> btn_adv& {
            auto& self = root.AddComponent<btn_adv>();
            self.obj_efx = ui::Image(root, "obj_efx", ui::Fill(), headerart::Load("home/adv_efx"),
                                     engine::Color::FromRGBA8(0xFF, 0xF0, 0x80, 0x80))
                               .node();
            self.frame_active =
                ui::Image(root, "frame_active", ui::Fill(), headerart::Load("home/adv_active"),
                          engine::Color::FromRGBA8(0xF0, 0x50, 0x90))
                    .node();
            ui::Label(*self.frame_active, "txt", ui::Fill(), 20, "動画でハート");
            self.frame_wait =
                ui::Image(root, "frame_wait", ui::Fill(), headerart::Load("home/adv_wait"),
                          engine::Color::FromRGBA8(0x70, 0x60, 0x70))
                    .node();
            ui::Label(*self.frame_wait, "txt", ui::Fill(), 20, "動画でハート");
            engine::Node& bubble =
                ui::Image(root, "fukidashi", {.pos = {0, 70}, .size = {130, 48}},
                          headerart::Load("home/adv_fukidashi"), engine::Color::white())
                    .node();
            self.fukidashi = bubble;
            self.text_time = ui::Label(bubble, "text_time", ui::Fill(), 24);
            self.text_time->SetColor(engine::Color::FromRGBA8(0x30, 0x20, 0x30));
            // Has to come after the refs are filled, because ShowMode skips empty ones and would
            // leave those nodes as they were built.
            self.SetMode(btn_adv::ENABLE);
            return self;
          }};
}

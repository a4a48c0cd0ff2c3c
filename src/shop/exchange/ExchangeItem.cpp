/*
 * Fills and builds one event row, whose banner covers a captioned button. SetData comes first,
 * since it hides the banner; SetImage shows it again once a sprite is there, and a tap on the
 * button hands the event's id to the stored callback.
 */
#include "shop/exchange/ExchangeItem.h"

#include <utility>

#include "engine/canvas/Image.h"
#include "engine/canvas/Selectable.h"
#include "engine/canvas/Text.h"
#include "ui/Layout.h"
#include "ui/PopupSounds.h"

void ExchangeItem::SetData(const Exchange::ExchangeData& d, OnSelectExchange callback) {
  data = d;
  onSelectExchange = std::move(callback);
  if (imgBanner) imgBanner->node().SetActive(false);
  // The path has to match the node names given in ExchangeItemTemplate, or the caption silently
  // keeps the text it had.
  if (auto* caption = node().Find("btnChange/txtDispDt"))
    if (auto* text = caption->GetComponent<engine::Text>()) text->text = data.dispDt;
}

void ExchangeItem::SetImage(const engine::SpritePtr& sprite) {
  if (!sprite || !imgBanner) return;
  imgBanner->SetTexture(sprite->texture);
  imgBanner->SetColor(engine::Color::white());
  imgBanner->node().SetActive(true);
}

void ExchangeItem::OnClickSelectChange() {
  popupsound::Button();
  if (onSelectExchange) onSelectExchange(data.eventId);
}

engine::Template<ExchangeItem> ExchangeItemTemplate() {
  return {"ExchangeItem", [](engine::Node& root) -> ExchangeItem& {
            ui::Rect{.size = {600, 200}}.ApplyTo(root.rect());
            auto& self = root.AddComponent<ExchangeItem>();
            engine::Button& button = ui::Button(root, "btnChange", ui::Fill(), nullptr);
            button.node().GetComponent<engine::Image>()->SetColor(
                engine::Color::FromRGBA8(0xC0, 0x8A, 0xE0));
            button.onClick.AddListener([&self] { self.OnClickSelectChange(); });
            self.btnChange = &button;
            // What the row shows until its banner arrives (or when it has none).
            ui::Label(button.node(), "txtDispDt", ui::Fill(12), 30);
            engine::Node& banner = ui::Box(root, "imgBanner", ui::Fill());
            auto& raw = banner.AddComponent<engine::RawImage>();
            // The banner lies over the button, so it must let taps through, or the row could not
            // be pressed once the picture is shown.
            raw.raycastTarget = false;
            self.imgBanner = &raw;
            banner.SetActive(false);
            return self;
          }};
}

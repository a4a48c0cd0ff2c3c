#pragma once

namespace ui::dev {

// Registers the gallery pages of the shared widgets, each built on a small
// made-up fixture with pictures drawn in code:
//   gallery-grid     the recycling grid over 2,000 items
//   gallery-numbers  digit-picture numbers in every form, a pop, a world number
//   gallery-input    touch pad, long tap, repeat, tabs, custom buttons
//   gallery-effects  tap and drag effects, cross-fade, HSV, mono and sepia
//   gallery-layout   safe-area header, footer and panel; camera fitting
//   gallery-header   the common header, footer, member panel and copy buttons
//   gallery-plates   player-title plates of every kind, on the canvas and in the world
//   gallery-cards    card pictures at the three sizes, taps, a picture swap, a world card
void RegisterWidgetGalleries();

// One page each (RegisterWidgetGalleries registers them all).
void RegisterGridGallery();
void RegisterNumbersGallery();
void RegisterInputGallery();
void RegisterEffectsGallery();
void RegisterLayoutGallery();
void RegisterHeaderGallery();
void RegisterPlatesGallery();
void RegisterCardsGallery();

}  // namespace ui::dev

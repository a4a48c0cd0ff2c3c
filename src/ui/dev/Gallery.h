#pragma once

namespace ui::dev {

// Registers the "gallery" scene: a test page that shows every UI widget of
// the engine (rich Japanese text, a sliced frame, filled bars, buttons,
// toggles, a scrolling list, a masked region, a text field, a dropdown, a grid
// and a world sprite), built with the layout vocabulary the screens use. Its
// pictures are drawn in code, so it needs no assets.
void RegisterGallery();

}  // namespace ui::dev

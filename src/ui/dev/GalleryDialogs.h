#pragma once

// "gallery-dialogs": a development scene with a button for every common
// dialog (opened from sample failed replies), a three-deep stack, a
// top-layer dialog over the stack and the busy indicator.
namespace ui::dev {
void RegisterDialogGallery();
}

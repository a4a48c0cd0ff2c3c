#include "platform/Clipboard.h"

#include <SDL.h>

#include "engine/scene/ServiceSlot.h"

namespace platform {

Clipboard& Clipboard::Shared() {
  return engine::ServiceSlot<Clipboard>::Get([] { return std::make_unique<SdlClipboard>(); });
}

void Clipboard::Install(std::unique_ptr<Clipboard> clipboard) {
  engine::ServiceSlot<Clipboard>::Install(std::move(clipboard));
}

bool SdlClipboard::SetText(std::string_view text) {
  // SDL wants a terminated string; the copy is wiped before it is freed.
  std::string copy(text);
  bool ok = SDL_SetClipboardText(copy.c_str()) == 0;
  for (char& c : copy)
    *static_cast<volatile char*>(&c) = 0;
  return ok;
}

}  // namespace platform

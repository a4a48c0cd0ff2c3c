#pragma once

#include <memory>
#include <string_view>

namespace platform {

// The system clipboard. What is put there may be a secret (a transfer
// password): no implementation logs or keeps more of it than the clipboard
// itself needs.
class Clipboard {
 public:
  virtual ~Clipboard() = default;

  // Puts `text` on the clipboard; false when the system refused it.
  virtual bool SetText(std::string_view text) = 0;

  // The clipboard the game uses: the SDL one until `Install`.
  static Clipboard& Shared();
  static void Install(std::unique_ptr<Clipboard> clipboard);
};

// The window system's clipboard through SDL (the video subsystem must be up;
// headless runs keep the text inside SDL).
class SdlClipboard final : public Clipboard {
 public:
  bool SetText(std::string_view text) override;
};

}  // namespace platform

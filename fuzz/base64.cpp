// Base64::Decode on any text; whatever decodes re-encodes to the same
// characters once whitespace is removed, and Encode always round-trips.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "foundation/Base64.h"

using mallowfen::Base64;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  auto decoded = Base64::Decode(text);
  if (decoded) {
    std::string compact;
    for (char c : text) {
      if (c != ' ' && c != '\t' && c != '\r' && c != '\n') compact += c;
    }
    std::string reencoded = Base64::Encode(*decoded);
    // Unused low bits of the last group may differ; the length may not.
    if (reencoded.size() != compact.size()) std::abort();
    if (Base64::Decode(reencoded) != decoded) std::abort();
  }
  auto back = Base64::Decode(Base64::Encode(text));
  if (!back || *back != text) std::abort();
  return 0;
}

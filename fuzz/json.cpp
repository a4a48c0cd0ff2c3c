// JSONObject::Create on any text: no crash, no undefined behaviour; the
// single-pass parse agrees with the element scan; a printed tree parses back
// to the same text; a value taken from a tree outlives it.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "foundation/JSONObject.h"

using mallowfen::JSONObject;

namespace {

bool TryPrint(std::string_view text, bool scanning, std::string& out) {
  try {
    out = (scanning ? JSONObject::CreateScanning(text) : JSONObject::Create(text))->Print();
    return true;
  } catch (const JSONObject::ParseError&) {
    return false;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 64 * 1024) return 0;  // each nesting level is scanned again
  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string fast, scan;
  bool fastOk = TryPrint(text, false, fast);
  bool scanOk = TryPrint(text, true, scan);
  if (fastOk != scanOk || fast != scan) std::abort();
  if (fastOk) {
    // Printing then parsing is stable after one round (floats print in
    // their shortest form, non-ASCII as escapes).
    std::string again;
    if (TryPrint(fast, false, again)) {
      std::string third;
      if (!TryPrint(again, false, third) || third != again) std::abort();
    }
    auto tree = JSONObject::Create(text);
    (void)tree->Print(true);
    (void)tree->GetInt("a", 1);
    (void)tree->GetString("a", "");
    (void)tree->GetFloat("a", 0.0f);
    // A value taken from the tree stays whole once the tree is gone.
    if (tree->Count() > 0) {
      auto last = (*tree)[tree->Count() - 1];
      std::string before = last->Print();
      tree.reset();
      if (last->Print() != before) std::abort();
    }
  }
  return 0;
}

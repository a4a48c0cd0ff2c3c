// Utility::LoadCFile on a file holding any bytes: text or no text, never a
// crash; a file saved from the input loads back as the input.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "FuzzSettings.h"
#include "foundation/Utility.h"

using mallowfen::Utility;

namespace {

const std::string& Folder() {
  static const std::string folder = [] {
    char tmpl[] = "/tmp/fuzz_cfile.XXXXXX";
    const char* made = ::mkdtemp(tmpl);
    if (!made) std::abort();
    return std::string(made);
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = (UseFuzzCipherSettings(), true);
  (void)ready;
  const std::string path = Folder() + "/list";
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) std::abort();
  std::fwrite(data, 1, size, f);
  std::fclose(f);
  (void)Utility::LoadCFile(path, true);
  (void)Utility::LoadCFile(path, false);

  std::string text(reinterpret_cast<const char*>(data), size);
  Utility::SaveCFile(path, text, true);
  auto back = Utility::LoadCFile(path, true);
  if (!back || *back != text) std::abort();
  Utility::DeleteFile(path);
  return 0;
}

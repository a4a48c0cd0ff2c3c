// Utility::LoadCFile on a file holding any bytes: text or no text, never a
// crash; a file saved from the input loads back as the input.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "FuzzSettings.h"
#include "foundation/Utility.h"

using mallowfen::Utility;

namespace {

// The run's scratch folder, removed when the run ends (libFuzzer leaves
// through exit) and before a failed check aborts.
class Scratch {
 public:
  Scratch() {
    std::string pattern = (std::filesystem::temp_directory_path() / "fuzz_cfile.XXXXXX").string();
    if (!::mkdtemp(pattern.data())) std::abort();
    folder_ = pattern;
  }
  ~Scratch() { Remove(); }
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;

  const std::string& folder() const { return folder_; }
  void Remove() {
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }
  [[noreturn]] void Fail() {
    Remove();
    std::abort();
  }

 private:
  std::string folder_;
};

Scratch& TheScratch() {
  static Scratch scratch;
  return scratch;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = (UseFuzzCipherSettings(), true);
  (void)ready;
  Scratch& scratch = TheScratch();
  const std::string path = scratch.folder() + "/list";
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) scratch.Fail();
  std::fwrite(data, 1, size, f);
  std::fclose(f);
  (void)Utility::LoadCFile(path, true);
  (void)Utility::LoadCFile(path, false);

  std::string text(reinterpret_cast<const char*>(data), size);
  Utility::SaveCFile(path, text, true);
  auto back = Utility::LoadCFile(path, true);
  if (!back || *back != text) scratch.Fail();
  Utility::DeleteFile(path);
  return 0;
}

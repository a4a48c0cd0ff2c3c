#pragma once

#include <filesystem>
#include <string>

#include "api/RijndaelCrypt.h"
#include "api/Utility.h"

namespace mallowfen::testing_support {

// Test values for the cipher settings (the real ones come from the operator's
// settings). The known-answer vectors in the tests were made with these.
inline constexpr const char* kTestPassPhrase = "TestPassPhraseForUnitTests12345678";
inline constexpr const char* kTestIV = "Iv0123456789abcd";

inline void UseTestCipherSettings() {
  RijndaelCrypt::SetIV(kTestIV);
  Utility::passKey = kTestPassPhrase;
}

// A fresh folder under the system's temporary folder, removed at the end.
class TempDir {
 public:
  TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "api_test.XXXXXX").string();
    path_ = ::mkdtemp(tmpl.data());
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

}  // namespace mallowfen::testing_support

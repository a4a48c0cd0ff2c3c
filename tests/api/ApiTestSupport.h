#pragma once

#include <filesystem>
#include <string>

#include "foundation/RijndaelCrypt.h"
#include "foundation/Utility.h"
#include "platform/TempDir.h"
#include "support/TestSecrets.h"

namespace mallowfen::testing_support {

// Test values for the cipher settings (the real ones come from the operator's
// settings). The known-answer vectors in the tests were made with these.
inline constexpr const char* kTestPassPhrase = "TestPassPhraseForUnitTests12345678";
inline constexpr const char* kTestIV = "Iv0123456789abcd";

inline void UseTestCipherSettings() {
  support::UseIv(kTestIV);
  support::UseFilePassPhrase(kTestPassPhrase);
}

// A fresh folder under the system's temporary folder, removed at the end: the
// platform tests' TempDir, with its path as text, as the game's file calls
// take it.
class TempDir {
 public:
  const std::string& path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }

 private:
  platform_test::TempDir dir_;
  std::string path_ = dir_.path().string();
};

}  // namespace mallowfen::testing_support

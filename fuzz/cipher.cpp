// RijndaelCrypt::Decrypt on any text: plain text or CryptError, nothing else;
// encrypting the input and decrypting it gives it back.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "FuzzSettings.h"
#include "foundation/RijndaelCrypt.h"

using mallowfen::RijndaelCrypt;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = (UseFuzzCipherSettings(), true);
  (void)ready;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    (void)RijndaelCrypt(kFuzzPassPhrase).Decrypt(text);
  } catch (const RijndaelCrypt::CryptError&) {
  }
  auto cipher = RijndaelCrypt(kFuzzPassPhrase).Encrypt(text);
  if (!cipher) std::abort();
  if (RijndaelCrypt(kFuzzPassPhrase).Decrypt(*cipher) != text) std::abort();
  return 0;
}

#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace refserver {

// Standard Base64 with padding and no line breaks.
std::string Base64Encode(std::string_view bytes);
// Decodes standard Base64; whitespace is skipped. Nothing for malformed text.
std::optional<std::string> Base64Decode(std::string_view text);

// The body cipher the game speaks: AES-128-CBC with PKCS7 padding, the key
// being the MD5 digest of a pass phrase and the IV a fixed 16-byte text; the
// ciphertext travels as Base64 text.
class Cipher {
 public:
  Cipher(std::string_view passPhrase, std::string_view iv);

  // Base64 of the encryption of `plain`.
  std::string Encrypt(std::string_view plain) const;
  // The plain text of a Base64 ciphertext; nothing when it does not decode,
  // decrypt or unpad.
  std::optional<std::string> Decrypt(std::string_view base64) const;

 private:
  unsigned char key_[16];
  unsigned char iv_[16];
};

// Lower-case hex of HMAC-SHA256(key, data).
std::string HmacSha256Hex(std::string_view key, std::string_view data);
// Lower-case hex of bytes.
std::string HexOf(std::string_view bytes);
// When `signature` signs `data` under `key` (HMAC-SHA256 as lower-case hex,
// the desktop store's form, or as standard Base64): the signature's bytes,
// the same for either encoding. Nothing otherwise.
std::optional<std::string> VerifyReceipt(std::string_view key, std::string_view data,
                                         std::string_view signature);
// Random bytes from the system's generator.
std::string RandomBytes(size_t n);
// Constant-time comparison of two texts.
bool SecureEquals(std::string_view a, std::string_view b);

}  // namespace refserver

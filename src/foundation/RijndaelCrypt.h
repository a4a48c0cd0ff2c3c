#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace mallowfen {

// The body cipher shared with the API server and used for every encrypted
// local file: AES-128-CBC with PKCS7 padding, key = MD5 of the pass phrase's
// UTF-8 bytes, IV = the UTF-8 bytes of a fixed 16-character text (the
// operator's `iv`, see HasIV), ciphertext carried as standard Base64.
//
// Each object encrypts once and decrypts once, as the game builds a new one
// per text; the static helpers underneath keep no state.
class RijndaelCrypt {
 public:
  // Raised by Decrypt for text that is not Base64 or does not decrypt to
  // correctly padded data, and by both directions while no IV is set.
  class CryptError : public std::runtime_error {
   public:
    using std::runtime_error::runtime_error;
  };

  explicit RijndaelCrypt(std::string_view password);

  // Base64 of the encryption of text; std::nullopt for no text, for a second
  // call on the same object, or while no IV is set.
  std::optional<std::string> Encrypt(std::optional<std::string_view> text);
  // The text that Encrypt gave Base64 for. std::nullopt for no text or a
  // second call; throws CryptError for undecodable input.
  std::optional<std::string> Decrypt(std::optional<std::string_view> text);

  // The fixed 16-byte IV shared with the server and the stored files: the
  // installed operator configuration's `iv`, read at each use. With none
  // installed, or one of any other length, the cipher has no IV and both
  // directions fail.
  static bool HasIV();

  // Stateless forms of the two directions.
  static std::optional<std::string> EncryptText(std::string_view password, std::string_view text);
  static std::string DecryptText(std::string_view password, std::string_view base64);

  using Key = std::array<uint8_t, 16>;
  static Key DeriveKey(std::string_view password);
  static std::optional<std::string> EncryptBytes(const Key& key, std::string_view plain);
  // std::nullopt when the data is not whole blocks or the padding is wrong.
  static std::optional<std::string> DecryptBytes(const Key& key, std::string_view cipher);

 private:
  Key _password{};
  bool encryptorUsed = false;
  bool decryptorUsed = false;
};

}  // namespace mallowfen

/*
 * Both directions run through RunCipher, which drives OpenSSL's EVP interface with a 16-byte key
 * and an IV fetched for each run. The byte helpers call it directly, while Encrypt and Decrypt add
 * Base64 and allow one use per object. Encrypt reports failure as std::nullopt, whereas Decrypt
 * throws once it has accepted a text.
 */
#include "foundation/RijndaelCrypt.h"

#include <openssl/evp.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "foundation/Base64.h"
#include "platform/OperatorConfig.h"

namespace mallowfen {
namespace {

// The IV is read from the operator's settings at each use, never kept here.
bool CurrentIv(std::array<unsigned char, 16>& out) {
  const platform::Secret iv = platform::OperatorConfig::Read(&platform::OperatorConfig::iv);
  if (iv.size() != out.size()) return false;
  std::memcpy(out.data(), iv.Reveal().data(), out.size());
  return true;
}

struct CtxDeleter {
  void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using CtxPtr = std::unique_ptr<EVP_CIPHER_CTX, CtxDeleter>;

std::optional<std::string> RunCipher(const RijndaelCrypt::Key& key, std::string_view in,
                                     bool encrypt) {
  std::array<unsigned char, 16> iv{};
  if (!CurrentIv(iv)) return std::nullopt;
  CtxPtr ctx(EVP_CIPHER_CTX_new());
  if (!ctx) return std::nullopt;
  if (EVP_CipherInit_ex(ctx.get(), EVP_aes_128_cbc(), nullptr, key.data(), iv.data(),
                        encrypt ? 1 : 0) != 1) {
    return std::nullopt;
  }
  // Padded ciphertext is at least one whole block, since even an empty text encrypts to 16 bytes.
  if (!encrypt && (in.empty() || in.size() % 16 != 0)) return std::nullopt;
  std::string out;
  // Padding adds 1 to 16 bytes, so one spare block is enough: 5 bytes become 16, and 16 become 32.
  // The buffer must not grow later, because o points into it.
  out.resize(in.size() + 16);
  auto* o = reinterpret_cast<unsigned char*>(out.data());
  const auto* src = reinterpret_cast<const unsigned char*>(in.data());
  size_t written = 0;
  // EVP takes int lengths: feed large inputs in slices.
  constexpr size_t kSlice = size_t{1} << 30;
  for (size_t off = 0; off < in.size(); off += kSlice) {
    int chunk = static_cast<int>(std::min(kSlice, in.size() - off));
    int len = 0;
    if (EVP_CipherUpdate(ctx.get(), o + written, &len, src + off, chunk) != 1) return std::nullopt;
    written += static_cast<size_t>(len);
  }
  int len = 0;
  // Encrypting, this writes the padded last block, the only output for an empty text; decrypting,
  // it checks and strips the padding, failing when that is wrong.
  if (EVP_CipherFinal_ex(ctx.get(), o + written, &len) != 1) return std::nullopt;
  written += static_cast<size_t>(len);
  out.resize(written);
  return out;
}

}  // namespace

RijndaelCrypt::RijndaelCrypt(std::string_view password) : _password(DeriveKey(password)) {}

std::optional<std::string> RijndaelCrypt::Encrypt(std::optional<std::string_view> text) {
  if (!text || encryptorUsed) return std::nullopt;
  // Set before the work, so a failed attempt uses up the object too.
  encryptorUsed = true;
  auto cipher = EncryptBytes(_password, *text);
  if (!cipher) return std::nullopt;
  return Base64::Encode(*cipher);
}

std::optional<std::string> RijndaelCrypt::Decrypt(std::optional<std::string_view> text) {
  if (!text || decryptorUsed) return std::nullopt;
  decryptorUsed = true;
  // Tested first, because DecryptBytes gives the same std::nullopt for a missing IV as for bad
  // data.
  if (!HasIV()) throw CryptError("cipher IV not set");
  auto bytes = Base64::Decode(*text);
  if (!bytes) throw CryptError("not Base64");
  auto plain = DecryptBytes(_password, *bytes);
  if (!plain) throw CryptError("ciphertext does not decrypt");
  return plain;
}

bool RijndaelCrypt::HasIV() {
  std::array<unsigned char, 16> iv{};
  return CurrentIv(iv);
}

std::optional<std::string> RijndaelCrypt::EncryptText(std::string_view password,
                                                      std::string_view text) {
  return RijndaelCrypt(password).Encrypt(text);
}

std::string RijndaelCrypt::DecryptText(std::string_view password, std::string_view base64) {
  // The dereference always finds a value: a new object given a text either returns one or throws.
  return *RijndaelCrypt(password).Decrypt(base64);
}

RijndaelCrypt::Key RijndaelCrypt::DeriveKey(std::string_view password) {
  Key key{};
  unsigned int len = 0;
  // An MD5 digest is 16 bytes, which fills Key exactly and is the key length AES-128 takes.
  EVP_Digest(password.data(), password.size(), key.data(), &len, EVP_md5(), nullptr);
  return key;
}

std::optional<std::string> RijndaelCrypt::EncryptBytes(const Key& key, std::string_view plain) {
  return RunCipher(key, plain, true);
}

std::optional<std::string> RijndaelCrypt::DecryptBytes(const Key& key, std::string_view cipher) {
  return RunCipher(key, cipher, false);
}

}  // namespace mallowfen

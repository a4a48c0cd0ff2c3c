/*
 * Turns texts into Base64 ciphertext and back, and computes and checks HMAC-SHA256 signatures, on
 * top of OpenSSL. Encrypt runs AES and then Base64Encode; Decrypt undoes the two in reverse order
 * and answers malformed input with nothing, while Encrypt throws on failure. The key and IV are
 * derived once in the constructor, and a fresh OpenSSL context is made per call, so the const
 * methods leave the object unchanged.
 */
#include "Cipher.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <cstring>
#include <memory>
#include <stdexcept>

namespace refserver {

namespace {

struct CtxFree {
  void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};
using CtxPtr = std::unique_ptr<EVP_CIPHER_CTX, CtxFree>;

int Base64Value(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

}  // namespace

std::string Base64Encode(std::string_view bytes) {
  // Each started group of three bytes takes four characters: 4 bytes give 4 * (6 / 3) = 8.
  // EVP_EncodeBlock also writes a closing NUL, which lands on the string's own terminator.
  std::string out(4 * ((bytes.size() + 2) / 3), '\0');
  int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                          reinterpret_cast<const unsigned char*>(bytes.data()),
                          static_cast<int>(bytes.size()));
  out.resize(n < 0 ? 0 : static_cast<size_t>(n));
  return out;
}

std::optional<std::string> Base64Decode(std::string_view text) {
  // Strict decoder: groups of four symbols, '=' only at the very end.
  std::string clean;
  clean.reserve(text.size());
  for (char c : text) {
    if (c == ' ' || c == '\n' || c == '\r' || c == '\t') continue;
    clean.push_back(c);
  }
  // Counted after whitespace is dropped, so line breaks do not matter. Empty text passes and
  // decodes to an empty string.
  if (clean.size() % 4 != 0) return std::nullopt;
  std::string out;
  out.reserve(clean.size() / 4 * 3);
  for (size_t i = 0; i < clean.size(); i += 4) {
    int v[4];
    int pad = 0;
    for (int k = 0; k < 4; ++k) {
      char c = clean[i + k];
      if (c == '=') {
        // Padding may fill only the third and fourth places of the last group, since one symbol
        // alone carries just 6 bits, less than a byte.
        if (i + 4 != clean.size() || k < 2) return std::nullopt;
        v[k] = 0;
        ++pad;
      } else {
        // A symbol after '=' is refused, as in "AB=C".
        if (pad > 0) return std::nullopt;
        v[k] = Base64Value(c);
        if (v[k] < 0) return std::nullopt;
      }
    }
    // "TQ==" gives the values 19, 16, 0, 0 and the triple 0x4D0000; with two pads only the top
    // byte, 'M', is kept.
    unsigned triple =
        (unsigned(v[0]) << 18) | (unsigned(v[1]) << 12) | (unsigned(v[2]) << 6) | unsigned(v[3]);
    out.push_back(static_cast<char>((triple >> 16) & 0xff));
    if (pad < 2) out.push_back(static_cast<char>((triple >> 8) & 0xff));
    if (pad < 1) out.push_back(static_cast<char>(triple & 0xff));
  }
  return out;
}

Cipher::Cipher(std::string_view passPhrase, std::string_view iv) {
  unsigned int len = 0;
  if (EVP_Digest(passPhrase.data(), passPhrase.size(), key_, &len, EVP_md5(), nullptr) != 1 ||
      len != 16) {
    throw std::runtime_error("MD5 unavailable");
  }
  // A short IV is filled up with zero bytes and a long one is cut at 16.
  std::memset(iv_, 0, sizeof iv_);
  std::memcpy(iv_, iv.data(), iv.size() < 16 ? iv.size() : 16);
}

std::string Cipher::Encrypt(std::string_view plain) const {
  CtxPtr ctx(EVP_CIPHER_CTX_new());
  if (!ctx || EVP_EncryptInit_ex(ctx.get(), EVP_aes_128_cbc(), nullptr, key_, iv_) != 1) {
    throw std::runtime_error("AES unavailable");
  }
  // Padding adds 1 to 16 bytes, so 16 more is always enough: 16 bytes of plain text become 32, 15
  // become 16.
  std::string out(plain.size() + 16, '\0');
  int n1 = 0, n2 = 0;
  if (EVP_EncryptUpdate(ctx.get(), reinterpret_cast<unsigned char*>(out.data()), &n1,
                        reinterpret_cast<const unsigned char*>(plain.data()),
                        static_cast<int>(plain.size())) != 1 ||
      EVP_EncryptFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(out.data()) + n1, &n2) != 1) {
    throw std::runtime_error("AES encryption failed");
  }
  out.resize(static_cast<size_t>(n1 + n2));
  return Base64Encode(out);
}

std::optional<std::string> Cipher::Decrypt(std::string_view base64) const {
  auto raw = Base64Decode(base64);
  // Even an empty plain text encrypts to one full block, so an empty or uneven length cannot come
  // from Encrypt.
  if (!raw || raw->empty() || raw->size() % 16 != 0) return std::nullopt;
  CtxPtr ctx(EVP_CIPHER_CTX_new());
  if (!ctx || EVP_DecryptInit_ex(ctx.get(), EVP_aes_128_cbc(), nullptr, key_, iv_) != 1) {
    return std::nullopt;
  }
  std::string out(raw->size() + 16, '\0');
  int n1 = 0, n2 = 0;
  // The update holds back the last block; the final call checks and strips its padding and writes
  // the rest after the first n1 bytes.
  if (EVP_DecryptUpdate(ctx.get(), reinterpret_cast<unsigned char*>(out.data()), &n1,
                        reinterpret_cast<const unsigned char*>(raw->data()),
                        static_cast<int>(raw->size())) != 1 ||
      EVP_DecryptFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(out.data()) + n1, &n2) != 1) {
    return std::nullopt;
  }
  out.resize(static_cast<size_t>(n1 + n2));
  return out;
}

std::string HexOf(std::string_view bytes) {
  static const char* hex = "0123456789abcdef";
  std::string out;
  out.reserve(2 * bytes.size());
  // The unsigned type keeps c >> 4 within 0..15 for bytes above 127; 0xA7 becomes "a7".
  for (unsigned char c : bytes) {
    out.push_back(hex[c >> 4]);
    out.push_back(hex[c & 15]);
  }
  return out;
}

namespace {

std::string HmacSha256(std::string_view key, std::string_view data) {
  unsigned char mac[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
       reinterpret_cast<const unsigned char*>(data.data()), data.size(), mac, &len);
  return std::string(reinterpret_cast<const char*>(mac), len);
}

}  // namespace

std::string HmacSha256Hex(std::string_view key, std::string_view data) {
  return HexOf(HmacSha256(key, data));
}

std::optional<std::string> VerifyReceipt(std::string_view key, std::string_view data,
                                         std::string_view signature) {
  // The MAC is recomputed and compared in both encodings. The hex comparison is case-sensitive, so
  // upper-case hex does not match.
  std::string raw = HmacSha256(key, data);
  if (SecureEquals(HexOf(raw), signature) || SecureEquals(Base64Encode(raw), signature)) return raw;
  return std::nullopt;
}

std::string RandomBytes(size_t n) {
  std::string out(n, '\0');
  if (RAND_bytes(reinterpret_cast<unsigned char*>(out.data()), static_cast<int>(n)) != 1) {
    throw std::runtime_error("no randomness");
  }
  return out;
}

bool SecureEquals(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  unsigned char diff = 0;
  // Differences are gathered over the full length without an early exit, so the time taken does
  // not tell where the first mismatch lies.
  for (size_t i = 0; i < a.size(); ++i)
    diff |= static_cast<unsigned char>(a[i] ^ b[i]);
  return diff == 0;
}

}  // namespace refserver

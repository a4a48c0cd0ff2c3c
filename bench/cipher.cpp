// Body coding (JSON text to Base64 ciphertext and back) through RijndaelCrypt,
// against raw OpenSSL EVP AES-128-CBC on the same bytes: alone, and followed
// by OpenSSL's own Base64 (EVP_EncodeBlock / EVP_DecodeBlock).
#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <string>
#include <vector>

#include "BenchDocuments.h"
#include "foundation/Base64.h"
#include "foundation/RijndaelCrypt.h"
#include "platform/OperatorConfig.h"

namespace {

// RawEvp derives its AES key from this passphrase through RijndaelCrypt::DeriveKey, so both sides
// work with the same key material.
constexpr const char* kPass = "BenchPassPhrase0123456789abcdefghi";
// Must stay 16 characters, one AES block: RawEvp hands OpenSSL the bare pointer, and CBC reads 16
// bytes from it without a length.
constexpr const char* kIV = "BenchIv012345678";

// The first call also installs an operator configuration holding kIV, so it has a side effect
// beyond building the text. Later calls return the same document, a little over 1 MiB.
const std::string& Body() {
  static const std::string body = [] {
    platform::OperatorConfig config;
    config.iv = platform::Secret(kIV);
    platform::OperatorConfig::Install(std::move(config));
    return bench_docs::MasterDataDocument(1 << 20);
  }();
  return body;
}

// Encrypted once and kept, so the decode benchmarks fetch it before their loops and the encryption
// stays out of their timing.
const std::string& CipherText() {
  static const std::string text = *mallowfen::RijndaelCrypt(kPass).Encrypt(Body());
  return text;
}

// One-shot AES-128-CBC in either direction. Key derivation and the context's allocation happen on
// each call, so they are part of the measured time.
std::vector<unsigned char> RawEvp(const std::string& in, bool encrypt) {
  auto key = mallowfen::RijndaelCrypt::DeriveKey(kPass);
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  EVP_CipherInit_ex(ctx, EVP_aes_128_cbc(), nullptr, key.data(),
                    reinterpret_cast<const unsigned char*>(kIV), encrypt ? 1 : 0);
  // CBC padding adds 1 to 16 bytes when encrypting, so 16 spare bytes always suffice: 20 bytes of
  // input become 32.
  std::vector<unsigned char> out(in.size() + 16);
  int len = 0, fin = 0;
  EVP_CipherUpdate(ctx, out.data(), &len, reinterpret_cast<const unsigned char*>(in.data()),
                   static_cast<int>(in.size()));
  // Writes the last block behind what Update produced. Encrypting 20 bytes gives len 16 and fin
  // 16; when decrypting, the padding is dropped here, so the size is known only now.
  EVP_CipherFinal_ex(ctx, out.data() + len, &fin);
  EVP_CIPHER_CTX_free(ctx);
  out.resize(static_cast<size_t>(len + fin));
  return out;
}

// The RijndaelCrypt object is built inside the loop, so its construction is timed too.
void BM_Encode_RijndaelCrypt(benchmark::State& state) {
  const std::string& body = Body();
  for (auto _ : state) {
    auto text = mallowfen::RijndaelCrypt(kPass).Encrypt(body);
    benchmark::DoNotOptimize(text);
  }
  // Throughput counts plain JSON bytes, not ciphertext or Base64 length, which keeps the rows
  // comparable.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * body.size()));
}

void BM_Encode_RawEvp(benchmark::State& state) {
  const std::string& body = Body();
  for (auto _ : state) {
    auto bytes = RawEvp(body, true);
    benchmark::DoNotOptimize(bytes);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * body.size()));
}

void BM_Encode_RawEvpAndEvpBase64(benchmark::State& state) {
  const std::string& body = Body();
  for (auto _ : state) {
    auto bytes = RawEvp(body, true);
    // Four characters per started group of three bytes, plus one for the NUL that EVP_EncodeBlock
    // appends: 32 bytes need 11 * 4 + 1 = 45.
    std::string text((bytes.size() + 2) / 3 * 4 + 1, '\0');
    int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), bytes.data(),
                            static_cast<int>(bytes.size()));
    // The returned count leaves out the NUL, so this cuts it off (45 to 44).
    text.resize(static_cast<size_t>(n));
    benchmark::DoNotOptimize(text);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * body.size()));
}

void BM_Decode_RijndaelCrypt(benchmark::State& state) {
  const std::string& text = CipherText();
  for (auto _ : state) {
    auto plain = mallowfen::RijndaelCrypt(kPass).Decrypt(text);
    benchmark::DoNotOptimize(plain);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Body().size()));
}

void BM_Decode_RawEvp(benchmark::State& state) {
  // Raw ciphertext without Base64, copied into a string because RawEvp takes one, and prepared
  // outside the timed loop.
  const std::string cipher = [] {
    auto bytes = RawEvp(Body(), true);
    return std::string(bytes.begin(), bytes.end());
  }();
  for (auto _ : state) {
    auto plain = RawEvp(cipher, false);
    benchmark::DoNotOptimize(plain);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Body().size()));
}

void BM_Decode_EvpBase64AndRawEvp(benchmark::State& state) {
  const std::string& text = CipherText();
  for (auto _ : state) {
    std::string bytes(text.size() / 4 * 3, '\0');
    int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(bytes.data()),
                            reinterpret_cast<const unsigned char*>(text.data()),
                            static_cast<int>(text.size()));
    // EVP_DecodeBlock counts '=' padding as decoded zero bytes: 44 characters ending in one '='
    // give 33, though only 32 are data. Without the subtraction the length would not be a multiple
    // of the 16-byte block and decryption would fail.
    size_t pad =
        text.size() >= 2 ? (text[text.size() - 1] == '=') + (text[text.size() - 2] == '=') : 0;
    bytes.resize(static_cast<size_t>(n) - pad);
    auto plain = RawEvp(bytes, false);
    benchmark::DoNotOptimize(plain);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Body().size()));
}

BENCHMARK(BM_Encode_RijndaelCrypt)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Encode_RawEvp)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Encode_RawEvpAndEvpBase64)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Decode_RijndaelCrypt)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Decode_RawEvp)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Decode_EvpBase64AndRawEvp)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

void BM_Base64Encode(benchmark::State& state) {
  const std::string& body = Body();
  for (auto _ : state) {
    auto text = mallowfen::Base64::Encode(body);
    benchmark::DoNotOptimize(text);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * body.size()));
}

// The input is encoded once before the loop, and the rate counts decoded bytes, not the text that
// is a third longer.
void BM_Base64Decode(benchmark::State& state) {
  const std::string text = mallowfen::Base64::Encode(Body());
  for (auto _ : state) {
    auto bytes = mallowfen::Base64::Decode(text);
    benchmark::DoNotOptimize(bytes);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Body().size()));
}

BENCHMARK(BM_Base64Encode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Base64Decode)->Unit(benchmark::kMillisecond);

}  // namespace

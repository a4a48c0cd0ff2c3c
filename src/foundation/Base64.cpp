#include "foundation/Base64.h"

#include <array>
#include <cstdint>

namespace mallowfen {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr uint8_t kInvalid = 0xFF;
constexpr uint8_t kSpace = 0xFE;
constexpr uint8_t kPad = 0xFD;

constexpr std::array<uint8_t, 256> MakeDecodeTable() {
  std::array<uint8_t, 256> t{};
  for (auto& v : t)
    v = kInvalid;
  for (int i = 0; i < 64; ++i)
    t[static_cast<unsigned char>(kAlphabet[i])] = static_cast<uint8_t>(i);
  t[' '] = kSpace;
  t['\t'] = kSpace;
  t['\r'] = kSpace;
  t['\n'] = kSpace;
  t['='] = kPad;
  return t;
}
constexpr std::array<uint8_t, 256> kDecode = MakeDecodeTable();

// Two output characters per 12 bits of input.
struct PairTable {
  std::array<uint16_t, 4096> pairs{};
  PairTable() {
    for (int i = 0; i < 4096; ++i) {
      auto hi = static_cast<unsigned char>(kAlphabet[i >> 6]);
      auto lo = static_cast<unsigned char>(kAlphabet[i & 63]);
      // Stored in memory order (first character first) on any endianness.
      unsigned char bytes[2] = {hi, lo};
      uint16_t v;
      __builtin_memcpy(&v, bytes, 2);
      pairs[static_cast<size_t>(i)] = v;
    }
  }
};
// Two input characters (read as one 16-bit load) to their 12 bits, or
// kBadPair when either is not an alphabet character.
constexpr uint16_t kBadPair = 0x8000;
struct DecodePairTable {
  std::array<uint16_t, 65536> values{};
  DecodePairTable() {
    for (int i = 0; i < 65536; ++i) {
      unsigned char bytes[2];
      uint16_t key = static_cast<uint16_t>(i);
      __builtin_memcpy(bytes, &key, 2);
      uint8_t hi = kDecode[bytes[0]], lo = kDecode[bytes[1]];
      values[static_cast<size_t>(i)] =
          ((hi | lo) & 0xC0) ? kBadPair : static_cast<uint16_t>((hi << 6) | lo);
    }
  }
};
const DecodePairTable& DecodePairs() {
  static const DecodePairTable table;
  return table;
}

const PairTable& Pairs() {
  static const PairTable table;
  return table;
}

}  // namespace

std::string Base64::Encode(std::string_view bytes) {
  const size_t n = bytes.size();
  std::string out;
  out.resize((n + 2) / 3 * 4);
  const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
  char* o = out.data();
  const auto& pairs = Pairs().pairs;
  size_t i = 0;
  // Six bytes (one 8-byte load) to eight characters at a time.
  for (; i + 8 <= n; i += 6) {
    uint64_t v;
    __builtin_memcpy(&v, in + i, 8);
    v = __builtin_bswap64(v);
    uint16_t p[4] = {pairs[(v >> 52) & 0xFFF], pairs[(v >> 40) & 0xFFF], pairs[(v >> 28) & 0xFFF],
                     pairs[(v >> 16) & 0xFFF]};
    __builtin_memcpy(o, p, 8);
    o += 8;
  }
  for (; i + 3 <= n; i += 3) {
    uint32_t v = (uint32_t{in[i]} << 16) | (uint32_t{in[i + 1]} << 8) | in[i + 2];
    uint16_t a = pairs[v >> 12];
    uint16_t b = pairs[v & 0xFFF];
    __builtin_memcpy(o, &a, 2);
    __builtin_memcpy(o + 2, &b, 2);
    o += 4;
  }
  if (i < n) {
    uint32_t v = uint32_t{in[i]} << 16;
    if (i + 1 < n) v |= uint32_t{in[i + 1]} << 8;
    o[0] = kAlphabet[(v >> 18) & 63];
    o[1] = kAlphabet[(v >> 12) & 63];
    o[2] = i + 1 < n ? kAlphabet[(v >> 6) & 63] : '=';
    o[3] = '=';
  }
  return out;
}

std::optional<std::string> Base64::Decode(std::string_view text) {
  std::string out;
  out.resize(text.size() / 4 * 3 + 8);  // slack for the 8-byte stores below
  auto* o = reinterpret_cast<unsigned char*>(out.data());
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  const size_t n = text.size();
  size_t i = 0;
  size_t written = 0;

  uint32_t group = 0;
  int count = 0;  // alphabet characters in the current group
  int pads = 0;
  while (i < n) {
    // Fast path: whole groups of four alphabet characters.
    if (count == 0 && pads == 0) {
      // Eight characters to six bytes (one 8-byte store) at a time.
      const auto& pairs = DecodePairs().values;
      while (i + 8 <= n) {
        uint16_t k[4];
        __builtin_memcpy(k, s + i, 8);
        uint64_t a = pairs[k[0]], b = pairs[k[1]], c = pairs[k[2]], d = pairs[k[3]];
        if ((a | b | c | d) & kBadPair) break;
        uint64_t v = (a << 52) | (b << 40) | (c << 28) | (d << 16);
        v = __builtin_bswap64(v);
        __builtin_memcpy(o + written, &v, 8);
        written += 6;
        i += 8;
      }
      while (i + 4 <= n) {
        uint8_t a = kDecode[s[i]], b = kDecode[s[i + 1]], c = kDecode[s[i + 2]],
                d = kDecode[s[i + 3]];
        if ((a | b | c | d) & 0xC0) break;
        uint32_t v = (uint32_t{a} << 18) | (uint32_t{b} << 12) | (uint32_t{c} << 6) | d;
        o[written] = static_cast<unsigned char>(v >> 16);
        o[written + 1] = static_cast<unsigned char>(v >> 8);
        o[written + 2] = static_cast<unsigned char>(v);
        written += 3;
        i += 4;
      }
      if (i >= n) break;
    }
    // One character at a time: whitespace, padding, the end of the text.
    uint8_t v = kDecode[s[i++]];
    if (v == kSpace) continue;
    if (v == kInvalid) return std::nullopt;
    if (v == kPad) {
      // Padding completes a group that holds at least two characters.
      if (count < 2) return std::nullopt;
      ++pads;
      if (count + pads > 4) return std::nullopt;
      continue;
    }
    if (pads > 0) return std::nullopt;  // data after padding
    group = (group << 6) | v;
    if (++count == 4) {
      o[written] = static_cast<unsigned char>(group >> 16);
      o[written + 1] = static_cast<unsigned char>(group >> 8);
      o[written + 2] = static_cast<unsigned char>(group);
      written += 3;
      group = 0;
      count = 0;
    }
  }
  if (pads > 0) {
    if (count + pads != 4) return std::nullopt;
    if (count == 2) {
      o[written++] = static_cast<unsigned char>(group >> 4);
    } else {  // three characters
      o[written] = static_cast<unsigned char>(group >> 10);
      o[written + 1] = static_cast<unsigned char>(group >> 2);
      written += 2;
    }
  } else if (count != 0) {
    return std::nullopt;  // unpadded tail
  }
  out.resize(written);
  return out;
}

}  // namespace mallowfen

/*
 * Writes and reads big-endian message fields, wraps them in XOR-layered frames, and derives the
 * layer's key by hashing. Frame gathers its bytes in an Out and patches the length in last; Open
 * undoes the XOR in the caller's own buffer and reports where an In can start on the fields. Both
 * ends need the same level and key.
 */
#include "match/MatchWire.h"

#include <openssl/evp.h>

namespace refserver::match {

Out& Out::U8(int v) {
  b.push_back(static_cast<std::uint8_t>(v));
  return *this;
}
Out& Out::I16(int v) {
  b.push_back(static_cast<std::uint8_t>(v >> 8));
  b.push_back(static_cast<std::uint8_t>(v));
  return *this;
}
Out& Out::I32(std::int32_t v) {
  auto u = static_cast<std::uint32_t>(v);
  for (int s = 24; s >= 0; s -= 8)
    b.push_back(static_cast<std::uint8_t>(u >> s));
  return *this;
}
Out& Out::Str8(const std::string& s) {
  std::size_t n = s.size();
  // s[n] is the first byte left out. While it is a UTF-8 continuation byte the cut moves back, so
  // no character is split: 254 ASCII bytes plus one two-byte character take n from 255 to 254.
  if (n > 255) {
    n = 255;
    while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80)
      --n;
  }
  U8(static_cast<int>(n));
  b.insert(b.end(), s.begin(), s.begin() + static_cast<std::ptrdiff_t>(n));
  return *this;
}
Out& Out::Str32(const std::string& s) {
  I32(static_cast<std::int32_t>(s.size()));
  b.insert(b.end(), s.begin(), s.end());
  return *this;
}
Out& Out::Raw(const Bytes& more) {
  b.insert(b.end(), more.begin(), more.end());
  return *this;
}

int In::U8() {
  if (Left() < 1) throw WireError("short");
  return b[p++];
}
int In::I16() {
  if (Left() < 2) throw WireError("short");
  // The cast restores the sign: FF FE reads as -2.
  int v = static_cast<std::int16_t>((b[p] << 8) | b[p + 1]);
  p += 2;
  return v;
}
std::int32_t In::I32() {
  if (Left() < 4) throw WireError("short");
  std::uint32_t v = (std::uint32_t{b[p]} << 24) | (std::uint32_t{b[p + 1]} << 16) |
                    (std::uint32_t{b[p + 2]} << 8) | b[p + 3];
  p += 4;
  return static_cast<std::int32_t>(v);
}
std::string In::Str8() {
  int n = U8();
  if (Left() < static_cast<std::size_t>(n)) throw WireError("short");
  std::string s(b.begin() + static_cast<std::ptrdiff_t>(p),
                b.begin() + static_cast<std::ptrdiff_t>(p) + n);
  p += static_cast<std::size_t>(n);
  return s;
}

Bytes Layer::Frame(const std::string& name, const Bytes& fields, bool plain) const {
  Out o;
  // Room for the length, filled in below once the size is known. It counts its own four bytes: a
  // plain frame with a two-byte name and no fields gives 7.
  o.I32(0);
  bool crypt = !plain && level != 0 && !key.empty();
  if (crypt) o.U8(0);
  std::size_t nameAt = o.b.size();
  o.Str8(name);
  std::size_t fieldsAt = o.b.size();
  o.Raw(fields);
  if (crypt) {
    std::size_t from = level == 2 ? nameAt : fieldsAt;
    for (std::size_t i = from; i < o.b.size(); ++i)
      o.b[i] ^= key[(i - from) % key.size()];
  }
  auto len = static_cast<std::uint32_t>(o.b.size());
  for (int i = 0; i < 4; ++i)
    o.b[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(len >> (24 - 8 * i));
  return o.b;
}

std::string Layer::Open(Bytes& body, std::size_t* fieldsAt) const {
  if (body.empty()) throw WireError("empty");
  std::size_t at = 0;
  // Frame writes a 0 here when encrypting; a plain body starts with its name length, nonzero for a
  // non-empty name.
  if (body[0] == 0 && level != 0 && !key.empty()) {
    at = 1;
    if (level == 2) {
      for (std::size_t i = 1; i < body.size(); ++i)
        body[i] ^= key[(i - 1) % key.size()];
    }
  }
  In in(body, at);
  std::string name = in.Str8();
  // At level 1 the name is plain, and its end must be found before the key stream can start at the
  // first field.
  if (at == 1 && level == 1) {
    for (std::size_t i = in.p; i < body.size(); ++i)
      body[i] ^= key[(i - in.p) % key.size()];
  }
  *fieldsAt = in.p;
  return name;
}

Bytes MakeKey(int hashKind, const std::string& prefix, const std::string& seed) {
  // Kinds other than 1 and 11 all give SHA-512.
  const EVP_MD* md = hashKind == 1 ? EVP_md5() : hashKind == 11 ? EVP_sha256() : EVP_sha512();
  std::string text = prefix + seed;
  Bytes out(EVP_MAX_MD_SIZE);
  unsigned int n = 0;
  EVP_Digest(text.data(), text.size(), out.data(), &n, md, nullptr);
  out.resize(n);
  return out;
}

}  // namespace refserver::match

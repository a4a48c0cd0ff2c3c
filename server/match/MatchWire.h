#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace refserver::match {

using Bytes = std::vector<std::uint8_t>;

// A message that ends early or carries an impossible value.
struct WireError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Big-endian field writer.
struct Out {
  Bytes b;
  Out& U8(int v);
  Out& I16(int v);
  Out& I32(std::int32_t v);
  Out& Str8(const std::string& s);  // cut at 255 bytes on a character boundary
  Out& Str32(const std::string& s);
  Out& Raw(const Bytes& more);
};

// Big-endian field reader; every read checks the bytes are there.
struct In {
  explicit In(const Bytes& bytes, std::size_t at = 0) : b(bytes), p(at) {}
  const Bytes& b;
  std::size_t p;
  std::size_t Left() const { return b.size() - p; }
  int U8();
  int I16();
  std::int32_t I32();
  std::string Str8();
};

// The XOR layer of one connection: level 0 plain, 1 the fields, 2 the name
// and the fields; the key stream restarts with every message.
struct Layer {
  int level = 0;
  Bytes key;

  // A whole frame: length, flag byte when encrypting, name, fields.
  Bytes Frame(const std::string& name, const Bytes& fields, bool plain = false) const;
  // Reads a received body (without the length) in place: the name, and the
  // position of the first field. Throws WireError.
  std::string Open(Bytes& body, std::size_t* fieldsAt) const;
};

// hash(prefix + seed) for the kinds 1 (MD5), 11 (SHA-256), 12 (SHA-512).
Bytes MakeKey(int hashKind, const std::string& prefix, const std::string& seed);

}  // namespace refserver::match

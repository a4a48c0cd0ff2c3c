#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace mallowfen::daifugo {

// A read past the end of a message, or a length or count that cannot be
// right (negative, more than the bytes present).
class ByteBufferError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A match message being written or read: big-endian integers and strings
// with a 1-, 2- or 4-byte length. Every read checks first that the bytes are
// there and throws ByteBufferError otherwise, consuming nothing (but the
// length of a string whose text is missing).
class ByteBuffer {
 public:
  static constexpr int DEFAULT_BUFFER_SIZE = 256;

  ByteBuffer() = default;
  ByteBuffer(const std::uint8_t* data, int len);
  explicit ByteBuffer(std::vector<std::uint8_t> data);

  int Length() const { return length; }
  const std::uint8_t* Data() const { return buffer.empty() ? nullptr : buffer.data(); }
  bool HasArray() const { return hasArray_; }

  int Remaining() const { return write_pointer - read_pointer; }

  std::uint8_t ReadByte();
  char ReadChar();
  std::vector<std::uint8_t> ReadBytes(int len);
  std::int16_t ReadShort();
  std::uint16_t ReadUnsignedShort();
  std::int32_t ReadInt();
  std::uint32_t ReadUnsignedInt();
  std::int64_t ReadLong();
  std::string ReadString8();
  std::string ReadString16();
  std::string ReadString32();
  // A count byte or int from the wire that announces `itemSize` bytes per
  // item; throws when it is negative or more than the bytes left.
  int ReadCount8(int itemSize);

  std::int32_t GetInt(int offset) const;
  static std::int32_t GetInt(const std::uint8_t* data, int size, int offset);

  void WriteByte(int v);
  void WriteUnsignedShort(int v);
  void WriteShort(int v);
  void WriteUnsignedInt(std::uint32_t v);
  void WriteInt(std::int32_t v);
  void WriteInt(int pos, std::int32_t v);
  void WriteBytes(const std::uint8_t* data, int len);
  // String8: the UTF-8 text cut at 255 bytes (never inside a character),
  // its byte count, then those bytes.
  void WriteString(const std::string& s);

  // XOR with key[(offset + i) mod key size]: from bufferStart up to the write
  // pointer (Encrypt), from the read pointer up to it (Decrypt). An empty key
  // changes nothing.
  void Encrypt(int bufferStart, const std::vector<std::uint8_t>& cryptData, int cryptDataOffset);
  void Decrypt(const std::vector<std::uint8_t>& cryptData, int cryptDataOffset);

  // Every written byte as two hex digits and a blank, 16 to a line; "null"
  // without an array. For debugging by hand only: never logged.
  std::string ToString() const;

  std::vector<std::uint8_t> buffer;
  int length = 0;
  int read_pointer = 0;
  int write_pointer = 0;

 private:
  void Need(int n) const;
  void Reserve(int n);
  bool hasArray_ = false;
};

}  // namespace mallowfen::daifugo

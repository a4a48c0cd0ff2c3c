/*
 * Keeps a message in one byte vector with two cursors: reads advance read_pointer and stop at
 * write_pointer, while appends go in at write_pointer. Reads pass through Need before touching the
 * bytes; appends pass through Reserve and then set length to write_pointer. Integers are put
 * together by shifts, high byte first, so the host's own byte order does not matter.
 */
#include "match/client/ByteBuffer.h"

#include <cstdio>

namespace mallowfen::daifugo {

ByteBuffer::ByteBuffer(const std::uint8_t* data, int len)
    : buffer(data, data + (len > 0 ? len : 0)),
      length(len > 0 ? len : 0),
      write_pointer(len > 0 ? len : 0),
      hasArray_(true) {}

// The initialisers run in member declaration order: buffer takes the data first, length is then
// read from buffer, and write_pointer from length. Reordering those members in the class would
// break this.
ByteBuffer::ByteBuffer(std::vector<std::uint8_t> data)
    : buffer(std::move(data)),
      length(static_cast<int>(buffer.size())),
      write_pointer(length),
      hasArray_(true) {}

void ByteBuffer::Need(int n) const {
  // Zero passes. A negative n is refused, so a signed length taken from a message cannot move the
  // read cursor backwards.
  if (n < 0 || Remaining() < n) throw ByteBufferError("message ends early");
}

std::uint8_t ByteBuffer::ReadByte() {
  Need(1);
  return buffer[static_cast<std::size_t>(read_pointer++)];
}

char ByteBuffer::ReadChar() {
  return static_cast<char>(ReadByte());
}

std::vector<std::uint8_t> ByteBuffer::ReadBytes(int len) {
  Need(len);
  auto begin = buffer.begin() + read_pointer;
  std::vector<std::uint8_t> out(begin, begin + len);
  read_pointer += len;
  return out;
}

std::uint16_t ByteBuffer::ReadUnsignedShort() {
  Need(2);
  const std::uint8_t* p = buffer.data() + read_pointer;
  read_pointer += 2;
  // Bytes 0x12 0x34 give 0x1234, which is 4660.
  return static_cast<std::uint16_t>((p[0] << 8) | p[1]);
}

std::int16_t ByteBuffer::ReadShort() {
  // The same 16 bits seen as signed: 0xFFFF becomes -1.
  return static_cast<std::int16_t>(ReadUnsignedShort());
}

std::uint32_t ByteBuffer::ReadUnsignedInt() {
  Need(4);
  const std::uint8_t* p = buffer.data() + read_pointer;
  read_pointer += 4;
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
         std::uint32_t{p[3]};
}

std::int32_t ByteBuffer::ReadInt() {
  return static_cast<std::int32_t>(ReadUnsignedInt());
}

std::int64_t ByteBuffer::ReadLong() {
  // All eight bytes are checked up front; with only four to seven left, the first half would
  // otherwise be consumed before the second failed.
  Need(8);
  // Two statements fix the order of the halves; inside one expression the two reads could run in
  // either order.
  std::uint64_t hi = ReadUnsignedInt();
  std::uint64_t lo = ReadUnsignedInt();
  return static_cast<std::int64_t>((hi << 32) | lo);
}

std::string ByteBuffer::ReadString8() {
  int n = ReadByte();
  Need(n);
  std::string s(buffer.begin() + read_pointer, buffer.begin() + read_pointer + n);
  read_pointer += n;
  return s;
}

std::string ByteBuffer::ReadString16() {
  int n = ReadUnsignedShort();
  Need(n);
  std::string s(buffer.begin() + read_pointer, buffer.begin() + read_pointer + n);
  read_pointer += n;
  return s;
}

std::string ByteBuffer::ReadString32() {
  std::int32_t n = ReadInt();
  if (n < 0) throw ByteBufferError("negative string length");
  Need(n);
  std::string s(buffer.begin() + read_pointer, buffer.begin() + read_pointer + n);
  read_pointer += n;
  return s;
}

int ByteBuffer::ReadCount8(int itemSize) {
  int n = ReadByte();
  // Dividing avoids the overflow that n * itemSize could cause. With 10 bytes left and 4 per item,
  // 10 / 4 is 2, so a count of 3 throws.
  if (itemSize > 0 && n > Remaining() / itemSize) throw ByteBufferError("count beyond the message");
  return n;
}

std::int32_t ByteBuffer::GetInt(int offset) const {
  // Bounded by length, not by buffer.size(), so the spare room added by Reserve is not read as
  // data.
  return GetInt(buffer.data(), length, offset);
}

std::int32_t ByteBuffer::GetInt(const std::uint8_t* data, int size, int offset) {
  if (!data || offset < 0 || size - offset < 4) throw ByteBufferError("int beyond the data");
  const std::uint8_t* p = data + offset;
  return static_cast<std::int32_t>((std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) |
                                   (std::uint32_t{p[2]} << 8) | std::uint32_t{p[3]});
}

void ByteBuffer::Reserve(int n) {
  hasArray_ = true;
  // buffer.size() serves as the capacity and write_pointer as the used part. Growth goes in steps
  // of 256: an empty buffer asked for 300 bytes goes from 256 to 512. Resizing can move the
  // storage, so a pointer from Data() must not be kept across a write.
  std::size_t need = static_cast<std::size_t>(write_pointer) + static_cast<std::size_t>(n);
  if (buffer.size() >= need) return;
  std::size_t size = buffer.empty() ? DEFAULT_BUFFER_SIZE : buffer.size();
  while (size < need)
    size += DEFAULT_BUFFER_SIZE;
  buffer.resize(size);
}

void ByteBuffer::WriteByte(int v) {
  Reserve(1);
  // Only the low eight bits are kept: 300 is stored as 44.
  buffer[static_cast<std::size_t>(write_pointer++)] = static_cast<std::uint8_t>(v);
  length = write_pointer;
}

void ByteBuffer::WriteUnsignedShort(int v) {
  Reserve(2);
  buffer[static_cast<std::size_t>(write_pointer++)] = static_cast<std::uint8_t>(v >> 8);
  buffer[static_cast<std::size_t>(write_pointer++)] = static_cast<std::uint8_t>(v);
  length = write_pointer;
}

void ByteBuffer::WriteShort(int v) {
  WriteUnsignedShort(v);
}

void ByteBuffer::WriteUnsignedInt(std::uint32_t v) {
  Reserve(4);
  for (int shift = 24; shift >= 0; shift -= 8)
    buffer[static_cast<std::size_t>(write_pointer++)] = static_cast<std::uint8_t>(v >> shift);
  length = write_pointer;
}

void ByteBuffer::WriteInt(std::int32_t v) {
  WriteUnsignedInt(static_cast<std::uint32_t>(v));
}

void ByteBuffer::WriteInt(int pos, std::int32_t v) {
  // Overwrites four bytes in place and leaves write_pointer and length alone, so an int written
  // earlier can be replaced once its value is known.
  if (pos < 0 || static_cast<std::size_t>(pos) + 4 > buffer.size())
    throw ByteBufferError("int beyond the buffer");
  auto u = static_cast<std::uint32_t>(v);
  for (int i = 0; i < 4; ++i)
    buffer[static_cast<std::size_t>(pos + i)] = static_cast<std::uint8_t>(u >> (24 - 8 * i));
}

void ByteBuffer::WriteBytes(const std::uint8_t* data, int len) {
  if (len <= 0) return;
  Reserve(len);
  std::copy(data, data + len, buffer.begin() + write_pointer);
  write_pointer += len;
  length = write_pointer;
}

void ByteBuffer::WriteString(const std::string& s) {
  std::size_t n = s.size();
  if (n > 255) {
    // s[n] is the first byte left out; if it is a continuation byte, the cut falls inside a
    // character. With 254 ASCII bytes and then a three-byte character, n goes from 255 to 254,
    // where the lead byte stops the loop.
    n = 255;
    // Never cut a UTF-8 sequence: back up over continuation bytes.
    while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80)
      --n;
  }
  WriteByte(static_cast<int>(n));
  WriteBytes(reinterpret_cast<const std::uint8_t*>(s.data()), static_cast<int>(n));
}

void ByteBuffer::Encrypt(int bufferStart, const std::vector<std::uint8_t>& cryptData,
                         int cryptDataOffset) {
  if (cryptData.empty() || bufferStart < 0) return;
  const std::size_t k = cryptData.size();
  // XOR undoes itself, so Decrypt can share this loop. The key wraps round: with a 4-byte key and
  // offset 3, the first byte uses key[3] and the second key[0]. Neither cursor moves, and bytes
  // before bufferStart stay as they are.
  for (int i = 0; bufferStart + i < write_pointer; ++i)
    buffer[static_cast<std::size_t>(bufferStart + i)] ^=
        cryptData[(static_cast<std::size_t>(cryptDataOffset) + static_cast<std::size_t>(i)) % k];
}

void ByteBuffer::Decrypt(const std::vector<std::uint8_t>& cryptData, int cryptDataOffset) {
  Encrypt(read_pointer, cryptData, cryptDataOffset);
}

std::string ByteBuffer::ToString() const {
  if (!hasArray_) return "null";
  std::string out;
  // Two digits, a blank and the terminating zero.
  char hex[4];
  for (int i = 0; i < length; ++i) {
    std::snprintf(hex, sizeof hex, "%02X ", buffer[static_cast<std::size_t>(i)]);
    out += hex;
    if (i % 16 == 15) out += '\n';
  }
  return out;
}

}  // namespace mallowfen::daifugo

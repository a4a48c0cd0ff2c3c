/*
 * Writes fields and reads them back, reads past the end, and compares exact bytes after strings
 * are cut, the buffer grows and a key is XORed in. Writers append to the buffer and readers
 * advance read_pointer, so several checks depend on where the read before them stopped.
 */
#include "match/client/ByteBuffer.h"

#include <gtest/gtest.h>

namespace {

using mallowfen::daifugo::ByteBuffer;
using mallowfen::daifugo::ByteBufferError;
using Bytes = std::vector<std::uint8_t>;

TEST(ByteBuffer, BigEndianFieldsRoundTrip) {
  ByteBuffer w;
  EXPECT_EQ(w.ToString(), "null");
  w.WriteByte(0xFE);
  w.WriteShort(-2);
  w.WriteInt(-123456789);
  w.WriteUnsignedInt(0xDEADBEEF);
  w.WriteString("abc");
  // The last 4 is the string: one length byte plus three letters.
  EXPECT_EQ(w.Length(), 1 + 2 + 4 + 4 + 4);
  ByteBuffer r(w.Data(), w.Length());
  EXPECT_EQ(r.ReadByte(), 0xFE);
  EXPECT_EQ(r.ReadShort(), -2);
  EXPECT_EQ(r.ReadInt(), -123456789);
  EXPECT_EQ(r.ReadUnsignedInt(), 0xDEADBEEFu);
  EXPECT_EQ(r.ReadString8(), "abc");
  EXPECT_EQ(r.Remaining(), 0);
  // Offset 3 skips the byte and the short and lands on the int.
  EXPECT_EQ(ByteBuffer::GetInt(w.Data(), w.Length(), 3), -123456789);
  EXPECT_EQ(w.ToString().substr(0, 9), "FE FF FE ");
}

TEST(ByteBuffer, ReadsPastTheEndThrowAndConsumeNothing) {
  ByteBuffer r(Bytes{0, 0, 1});
  EXPECT_THROW(r.ReadInt(), ByteBufferError);
  EXPECT_EQ(r.read_pointer, 0);
  // The failed int read left all three bytes, so a short still fits. One byte then remains, too
  // few for ReadBytes(2).
  EXPECT_EQ(r.ReadShort(), 0);
  EXPECT_THROW(r.ReadBytes(2), ByteBufferError);
  EXPECT_THROW(r.ReadBytes(-1), ByteBufferError);

  ByteBuffer s(Bytes{5, 'a', 'b'});
  EXPECT_THROW(s.ReadString8(), ByteBufferError);
  EXPECT_EQ(s.read_pointer, 1);  // the length byte only

  ByteBuffer neg(Bytes{0xFF, 0xFF, 0xFF, 0xFE, 'x'});
  EXPECT_THROW(neg.ReadString32(), ByteBufferError);
  // A huge announced length is refused without reserving memory for it.
  ByteBuffer huge(Bytes{0x7F, 0xFF, 0xFF, 0xFF, 'x'});
  EXPECT_THROW(huge.ReadString32(), ByteBufferError);

  // Three elements of 4 bytes need 12 bytes, but 8 follow the count.
  ByteBuffer count(Bytes{3, 0, 0, 0, 1, 0, 0, 0, 2});
  EXPECT_THROW(count.ReadCount8(4), ByteBufferError);
}

TEST(ByteBuffer, StringsAreCutAt255BytesOnACharacterBoundary) {
  // 84 three-byte characters = 252 bytes, then one more crosses 255.
  std::string s;
  for (int i = 0; i < 90; ++i)
    s += "\xE3\x81\x82";
  ByteBuffer w;
  w.WriteString(s);
  EXPECT_EQ(w.Data()[0], 255);  // 85 whole characters
  EXPECT_EQ(w.Length(), 256);
  ByteBuffer ascii;
  ascii.WriteString(std::string(300, 'k'));
  EXPECT_EQ(ascii.Data()[0], 255);
  EXPECT_EQ(ascii.Length(), 256);
  ByteBuffer empty;
  empty.WriteString("");
  EXPECT_EQ(empty.Length(), 1);
}

TEST(ByteBuffer, GrowsBy256AndXorsWithTheKeyStream) {
  ByteBuffer w;
  for (int i = 0; i < 300; ++i)
    w.WriteByte(i);
  EXPECT_EQ(w.buffer.size(), 512u);
  std::vector<std::uint8_t> key{1, 2, 3};
  ByteBuffer x(Bytes{10, 10, 10, 10, 10});
  // Byte 0 is left alone and the key repeats from byte 1: 10^1=11, 10^2=8, 10^3=9, 10^1=11.
  x.Encrypt(1, key, 0);
  EXPECT_EQ(x.buffer, (Bytes{10, 11, 8, 9, 11}));
  // Decrypt starts at read_pointer, so it must stand where Encrypt began.
  x.read_pointer = 1;
  x.Decrypt(key, 0);
  EXPECT_EQ(x.buffer, (Bytes{10, 10, 10, 10, 10}));
  x.Encrypt(0, {}, 0);
  EXPECT_EQ(x.buffer, (Bytes{10, 10, 10, 10, 10}));
}

}  // namespace

/*
 * Checks AES-128-CBC encryption to Base64 text against results from the openssl command line, then
 * the Base64 coder by itself. The IV is a setting outside the cipher object and one test replaces
 * it, so the fixture sets the test values again before each of its tests. Most checks build a new
 * RijndaelCrypt, because one object encrypts once and decrypts once. Failure has two forms:
 * nullopt for absent input, a used-up object or encrypting without an IV, and CryptError for text
 * that cannot be decrypted.
 */
#include "foundation/RijndaelCrypt.h"

#include <gtest/gtest.h>

#include <openssl/evp.h>

#include <string>

#include "api/ApiTestSupport.h"
#include "foundation/Base64.h"

namespace mallowfen {
namespace {

using testing_support::kTestPassPhrase;

// Vectors made with the openssl command line, key = MD5 of the pass phrase:
//   K=$(printf %s "$PASS" | openssl md5 -r | cut -d' ' -f1)
//   IV=$(printf %s "$IV_TEXT" | xxd -p)
//   printf %s "$TEXT" | openssl enc -aes-128-cbc -K $K -iv $IV -base64 -A
// with PASS and IV_TEXT as in ApiTestSupport.h.
struct Vector {
  const char* plain;
  const char* base64;
};
// Later tests pick entries by index: entry 0 must stay "{}", and entry 2 is the ciphertext tried
// with a wrong pass phrase. Add new vectors at the end.
const Vector kVectors[] = {
    {"{}", "FO8z62wxbiwc9CEvmpqUOQ=="},
    {"", "ygfrsYxG1ZZEP67nmpH0TA=="},
    {"{\"name\":\"\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x83\x86\xE3\x82\xAD\xE3\x82\xB9\xE3\x83"
     "\x88\",\"n\":1}",
     "nk+5fwmQaN3kGvDT/by5jh8+sSHb4d+Z6uU45/axTaRprsXq4DZAE1WL41DmWbJa"},
};

class RijndaelCryptTest : public testing::Test {
 protected:
  void SetUp() override { testing_support::UseTestCipherSettings(); }
};

TEST_F(RijndaelCryptTest, MatchesTheOpensslCommandLine) {
  for (const Vector& v : kVectors) {
    EXPECT_EQ(RijndaelCrypt(kTestPassPhrase).Encrypt(v.plain), v.base64) << v.plain;
    EXPECT_EQ(RijndaelCrypt(kTestPassPhrase).Decrypt(v.base64), v.plain) << v.plain;
  }
}

TEST_F(RijndaelCryptTest, OneMegabyteBodyMatchesTheCommandLine) {
  std::string body;
  for (int i = 0; i < 65536; ++i)
    body += "0123456789abcdef";
  auto cipher = RijndaelCrypt(kTestPassPhrase).Encrypt(body);
  ASSERT_TRUE(cipher);
  // The body is 65536 * 16 = 1048576 bytes, already whole blocks, so padding adds a full block of
  // 16. Base64 turns the 1048592 bytes into 349531 groups of four characters, which is 1398124.
  EXPECT_EQ(cipher->size(), 1398124u);
  EXPECT_EQ(cipher->substr(0, 40), "s8nNAbOnUF1fEsbeb5ypZ9vXU4RgGIEAboK1q8/o");
  EXPECT_EQ(cipher->substr(cipher->size() - 30), "kfjjgiL8d33+3RoScWigUy9thS4+A=");
  // MD5 of the whole Base64 text, from `... | openssl md5`.
  unsigned char md[16];
  unsigned int len = 0;
  EVP_Digest(cipher->data(), cipher->size(), md, &len, EVP_md5(), nullptr);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex;
  for (unsigned char c : md)
    hex += {kHex[c >> 4], kHex[c & 15]};
  EXPECT_EQ(hex, "1944a3a03adb909eaf93672958a5914c");
  EXPECT_EQ(RijndaelCrypt(kTestPassPhrase).Decrypt(*cipher), body);
}

TEST_F(RijndaelCryptTest, EmptyTextIsOneBlockOfPadding) {
  auto cipher = RijndaelCrypt(kTestPassPhrase).Encrypt("");
  ASSERT_TRUE(cipher);
  // One block of 16 bytes needs six Base64 groups, hence 24 characters.
  EXPECT_EQ(cipher->size(), 24u);
  EXPECT_EQ(RijndaelCrypt(kTestPassPhrase).Decrypt(*cipher), "");
}

TEST_F(RijndaelCryptTest, EachObjectEncryptsAndDecryptsOnce) {
  RijndaelCrypt crypt(kTestPassPhrase);
  EXPECT_TRUE(crypt.Encrypt("a"));
  EXPECT_EQ(crypt.Encrypt("a"), std::nullopt);
  // The two directions are counted separately: the object has used up its encryption but can still
  // decrypt once.
  EXPECT_EQ(crypt.Decrypt(kVectors[0].base64), "{}");
  EXPECT_EQ(crypt.Decrypt(kVectors[0].base64), std::nullopt);
  // Absent input gives an absent result in both directions and raises nothing.
  EXPECT_EQ(RijndaelCrypt(kTestPassPhrase).Encrypt(std::nullopt), std::nullopt);
  EXPECT_EQ(RijndaelCrypt(kTestPassPhrase).Decrypt(std::nullopt), std::nullopt);
}

TEST_F(RijndaelCryptTest, UndecodableInputRaises) {
  const char* cases[] = {
      "FO8z62wxbiwc9CEvmpqUOQ",     // padding missing
      "FO8z62wxbiwc9CEvmpqUOQ=",    // padding short
      "FO8z62wxbiwc9CEvmpqUOQ===",  // padding long
      "FO8z62wxbiwc9CEv-pqUOQ==",   // URL-safe alphabet
      "FO8z62wxbiwc9CEv_pqUOQ==",
      "FO8z62wxbiwc9CEvmpqUOQ==FO8z",  // data after padding
      "{\"plain\":\"json\"}",
      "",                  // no ciphertext at all
      "FO8z62wxbiwc9CEv",  // 12 bytes: not whole blocks
  };
  // Each case gets a new object, since one that has already decrypted returns nullopt instead of
  // raising. The empty text is refused because even an empty plain text encrypts to a block of
  // padding.
  for (const char* text : cases) {
    EXPECT_THROW(RijndaelCrypt(kTestPassPhrase).Decrypt(text), RijndaelCrypt::CryptError) << text;
  }
  // Wrong pass phrase: the padding does not check out.
  EXPECT_THROW(RijndaelCrypt("AnotherPassPhrase0123456789abcdefg").Decrypt(kVectors[2].base64),
               RijndaelCrypt::CryptError);
}

TEST_F(RijndaelCryptTest, WhitespaceInBase64IsSkipped) {
  EXPECT_EQ(RijndaelCrypt(kTestPassPhrase).Decrypt(" FO8z62wx\r\nbiwc9CEv\tmpqUOQ==\n"), "{}");
}

TEST_F(RijndaelCryptTest, NoIvMeansNoCipher) {
  // Nine characters cannot fill the 16-byte IV that CBC needs, so the setting counts as no IV.
  // Encrypt then returns nullopt, but Decrypt raises, so callers must handle the two differently.
  support::UseIv("too short");
  EXPECT_FALSE(RijndaelCrypt::HasIV());
  EXPECT_EQ(RijndaelCrypt(kTestPassPhrase).Encrypt("{}"), std::nullopt);
  EXPECT_THROW(RijndaelCrypt(kTestPassPhrase).Decrypt(kVectors[0].base64),
               RijndaelCrypt::CryptError);
}

TEST(Base64, RoundTripsEveryTailLength) {
  std::string bytes;
  for (int i = 0; i < 300; ++i) {
    std::string encoded = Base64::Encode(bytes);
    EXPECT_EQ(encoded.size() % 4, 0u);
    ASSERT_EQ(Base64::Decode(encoded), bytes) << i;
    // The text grows by one byte per round, so lengths 0 to 299 meet each remainder modulo 3. As
    // 37 is odd, the low byte of i * 37 takes all 256 values before it repeats.
    bytes += static_cast<char>(i * 37);
  }
}

TEST(Base64, KnownTexts) {
  EXPECT_EQ(Base64::Encode("f"), "Zg==");
  EXPECT_EQ(Base64::Encode("fo"), "Zm8=");
  EXPECT_EQ(Base64::Encode("foo"), "Zm9v");
  // The bits of FB FF split into 62, 63 and 60, which covers "+" and "/", the two characters where
  // the URL-safe alphabet differs.
  EXPECT_EQ(Base64::Encode("\xFB\xFF"), "+/8=");
  EXPECT_EQ(Base64::Decode("Zm9vYg=="), "foob");
  EXPECT_EQ(Base64::Decode("Zm9v\nYmE="), "fooba");
  EXPECT_EQ(Base64::Decode(""), "");
  // A fifth character carries only 6 bits, too few for a byte, so the whole text is refused and
  // the good first group is not returned.
  EXPECT_EQ(Base64::Decode("Zm9vY"), std::nullopt);
  EXPECT_EQ(Base64::Decode("Z==="), std::nullopt);
  EXPECT_EQ(Base64::Decode("===="), std::nullopt);
  EXPECT_EQ(Base64::Decode("Zm=v"), std::nullopt);
}

}  // namespace
}  // namespace mallowfen

#include "Cipher.h"

#include <gtest/gtest.h>

namespace refserver {
namespace {

const char* kPhrase = "abcdefghijABCDEFGHIJ0123456789wxyz";
const char* kIv = "0123456789abcdef";

TEST(Cipher, EmptyTextIsOneBlockOfPadding) {
  Cipher c(kPhrase, kIv);
  std::string enc = c.Encrypt("");
  EXPECT_EQ(enc.size(), 24u);
  EXPECT_EQ(c.Decrypt(enc), std::string());
}

TEST(Cipher, RoundTripsUtf8AndRejectsOtherKeysAndBrokenText) {
  Cipher c(kPhrase, kIv);
  std::string text = "{\"playerName\":\"朝凪 ひより\"}";
  std::string enc = c.Encrypt(text);
  EXPECT_EQ(c.Decrypt(enc), text);
  EXPECT_EQ(c.Decrypt(enc + "\n"), text);  // a trailing line feed is skipped
  EXPECT_FALSE(Cipher("another pass phrase of 34 letters!", kIv).Decrypt(enc).has_value());
  for (std::string broken :
       {std::string("%%%"), std::string("abc"), enc.substr(0, 20), std::string("QUJD")}) {
    EXPECT_FALSE(c.Decrypt(broken).has_value()) << broken;
  }
}

TEST(Base64, StrictDecoding) {
  EXPECT_EQ(Base64Encode("hello"), "aGVsbG8=");
  EXPECT_EQ(Base64Decode("aGVsbG8="), "hello");
  EXPECT_EQ(Base64Decode("aGVs\nbG8="), "hello");
  EXPECT_FALSE(Base64Decode("aGVsbG8").has_value());
  EXPECT_FALSE(Base64Decode("aG=sbG8=").has_value());
  EXPECT_FALSE(Base64Decode("a*VsbG8=").has_value());
}

TEST(Hmac, KnownAnswer) {
  // RFC 4231 test case 2.
  EXPECT_EQ(HmacSha256Hex("Jefe", "what do ya want for nothing?"),
            "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
}

}  // namespace
}  // namespace refserver

namespace refserver {
namespace {

TEST(Receipt, SignatureAsHexOrBase64) {
  std::string data = R"({"productId":"velt36.coin.1000"})";
  std::string hex = HmacSha256Hex("key", data);
  EXPECT_TRUE(VerifyReceipt("key", data, hex));
  std::string raw;
  for (size_t i = 0; i < hex.size(); i += 2)
    raw.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  EXPECT_TRUE(VerifyReceipt("key", data, Base64Encode(raw)));
  EXPECT_FALSE(VerifyReceipt("other", data, hex));
  EXPECT_FALSE(VerifyReceipt("key", data + " ", hex));
  EXPECT_FALSE(VerifyReceipt("key", data, ""));
}

}  // namespace
}  // namespace refserver

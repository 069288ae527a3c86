/*
 * Tests encode against both decoders on every length and byte value, which malformed texts the
 * strict reader refuses, and what the lenient one skips.
 */
#include "common/base64.h"

#include <gtest/gtest.h>

namespace {

TEST(Base64, EncodesAndDecodesEveryLengthAndByte) {
    std::string bytes;
    for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
    // Takes every suffix of the 256 bytes, lengths 0 to 256, so every remainder modulo 3 is met;
    // at 256 the text is 344 characters.
    for (size_t n = 0; n <= bytes.size(); ++n) {
        const std::string piece = bytes.substr(bytes.size() - n);
        const std::string text = base64::encode(piece);
        EXPECT_EQ(text.size(), (n + 2) / 3 * 4);
        EXPECT_EQ(base64::decode_strict(text), piece) << n;
        EXPECT_EQ(base64::decode(text), piece) << n;
    }
    EXPECT_EQ(base64::encode("Man"), "TWFu");
    EXPECT_EQ(base64::encode("Ma"), "TWE=");
    EXPECT_EQ(base64::encode("M"), "TQ==");
    EXPECT_EQ(base64::encode("\xFB\xFF"), "+/8=");
}

TEST(Base64, MalformedTextIsRefused) {
    for (std::string_view bad :
         {"TWF", "TWFuT", "TW=u", "T===", "====", "TQ==TWFu", "TWF\n", "TW-u", "TWF\xD0", "TQ=A"})
        EXPECT_FALSE(base64::decode_strict(bad)) << bad;
    EXPECT_EQ(base64::decode_strict(""), "");
}

TEST(Base64, TheLenientReadingSkipsWhatIsNotInTheAlphabet) {
    EXPECT_EQ(base64::decode("R0lG\r\nOD lh=="), "GIF89a");
    EXPECT_EQ(base64::decode("/+8="), "\xFF\xEF");
    EXPECT_EQ(base64::decode("Q"), ""); // six bits make no byte
}

} // namespace

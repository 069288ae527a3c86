#include "common/base64.h"

#include <gtest/gtest.h>

TEST(Base64, EncodesWithPaddingAndDecodesSkippingWhatIsNotInTheAlphabet) {
    struct Case {
        std::string_view bytes, text;
    };
    const Case cases[] = {
        {"", ""}, {"A", "QQ=="}, {"GIF", "R0lG"}, {"GIF89a", "R0lGODlh"}, {"\xFF\xEF", "/+8="}};
    for (const Case& c : cases) {
        EXPECT_EQ(base64::encode(c.bytes), c.text);
        EXPECT_EQ(base64::decode(c.text), c.bytes);
    }
    EXPECT_EQ(base64::decode("R0lG\r\nOD lh=="), "GIF89a");
    EXPECT_EQ(base64::decode("Q"), ""); // six bits make no byte
    std::string all;
    for (int i = 0; i < 256; ++i) all += static_cast<char>(i);
    EXPECT_EQ(base64::decode(base64::encode(all)), all);
}

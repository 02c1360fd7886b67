/*
 * Checks unpadded base64url in both directions, the strictness of its decoder, and CRC-32 against
 * known values.
 */
#include "engine/core/Base64Url.h"

#include <gtest/gtest.h>

namespace eng {
namespace {

TEST(Base64Url, EncodesAndDecodesTheKnownVectors) {
    // RFC 4648's vectors, without the padding, plus bytes that use the two url-safe letters.
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},           {"f", "Zg"},          {"fo", "Zm8"},          {"foo", "Zm9v"},
        {"foob", "Zm9vYg"}, {"fooba", "Zm9vYmE"}, {"foobar", "Zm9vYmFy"}, {"\xfb\xff\xbf", "-_-_"},
    };
    for (const auto& [bytes, text] : cases) {
        EXPECT_EQ(Base64UrlEncode(bytes), text);
        EXPECT_EQ(Base64UrlDecode(text), bytes);
    }
}

TEST(Base64Url, RefusesWhatItNeverWrites) {
    // Besides padding, foreign letters and whitespace, this covers a lone last letter (Zm9vY holds
    // too few bits for a byte) and leftover bits that are not zero: f is written Zg, so Zh is
    // refused.
    for (const char* text : {"Zm9v=", "Zm9v+", "Zm/v", "Zm9vY", "Zh", "Zm9", "Zm 9v", "Zm9\n"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(Base64UrlDecode(text));
    }
}

TEST(Base64Url, Crc32IsZlibs) {
    EXPECT_EQ(Crc32(""), 0u);
    EXPECT_EQ(Crc32("123456789"), 0xCBF43926u);
    EXPECT_EQ(Crc32("The quick brown fox jumps over the lazy dog"), 0x414FA339u);
}

} // namespace
} // namespace eng

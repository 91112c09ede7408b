/*
 * Checks the conversions between Latin-1 and UTF-8, and the detection of UTF-8 text, on short byte
 * strings.
 */
#include "platform/encoding.hpp"

#include <gtest/gtest.h>

namespace {

TEST(Encoding, Latin1AndUtf8RoundTrip) {
  const std::string latin1 = "P\xE1gina \xD1";  // "Página Ñ"
  const std::string utf8 = platform::latin1_to_utf8(latin1);
  EXPECT_EQ(utf8, "P\xC3\xA1gina \xC3\x91");
  EXPECT_EQ(platform::utf8_to_latin1(utf8), latin1);
}

TEST(Encoding, Utf8DetectionNeedsValidNonAscii) {
  EXPECT_FALSE(platform::is_utf8_with_non_ascii("plain ascii"));
  EXPECT_TRUE(platform::is_utf8_with_non_ascii("Par\xC3\xA1metros"));
  EXPECT_FALSE(platform::is_utf8_with_non_ascii("Par\xE1metros"));  // Latin-1 bytes
  // These two bytes would spell a slash, which fits in one, so the sequence is invalid.
  EXPECT_FALSE(platform::is_utf8_with_non_ascii("\xC0\xAF"));       // overlong
}

TEST(Encoding, CharactersBeyondLatin1BecomeQuestionMarks) {
  EXPECT_EQ(platform::utf8_to_latin1("\xE2\x82\xAC"), "?");  // euro sign
  // The literal is split because the b would otherwise be read as another hex digit.
  EXPECT_EQ(platform::utf8_to_latin1("a\xFF" "b"), "a\xFF" "b");  // invalid byte kept
}

}  // namespace

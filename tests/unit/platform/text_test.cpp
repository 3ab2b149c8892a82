// The text helpers below the platform layers: UTF-8 validity and the UTF-16
// conversions the Linux reader uses for configuration files written as
// UTF-16, as the Windows profile functions read them.
#include "platform/text.h"

#include <gtest/gtest.h>

#include <string>

namespace launcher::platform {
namespace {

TEST(IsValidUtf8, AcceptsWellFormedTextOnly) {
  struct Case {
    std::string text;
    bool valid;
  };
  const Case cases[] = {
      {"", true},
      {"plain ASCII", true},
      {"\xC3\xBC \xE6\x97\xA5 \xF0\x9F\x98\x80", true},  // ü 日 😀
      {"\xF4\x8F\xBF\xBF", true},                        // U+10FFFF
      {"\xFF", false},
      {"\x80", false},  // a stray continuation byte
      {"\xC3", false},  // cut short
      {"\xE6\x97", false},
      {"\xC0\xAF", false},  // overlong "/"
      {"\xE0\x80\xAF", false},
      {"\xED\xA0\x80", false},      // a surrogate
      {"\xF4\x90\x80\x80", false},  // above U+10FFFF
      {"ok\xC3\xBC\xFC", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(isValidUtf8(c.text), c.valid) << c.text;
  }
}

TEST(Utf16, ConvertsBothWaysInBothByteOrders) {
  const std::string text = "K\xC3\xBC \xE6\x97\xA5 \xF0\x9F\x98\x80";  // Kü 日 😀
  const std::string little("K\0\xFC\0 \0\xE5\x65 \0\x3D\xD8\x00\xDE", 14);
  const std::string big("\0K\0\xFC\0 \x65\xE5\0 \xD8\x3D\xDE\x00", 14);
  EXPECT_EQ(utf8ToUtf16(text, false), little);
  EXPECT_EQ(utf8ToUtf16(text, true), big);
  EXPECT_EQ(utf16ToUtf8(little, false), text);
  EXPECT_EQ(utf16ToUtf8(big, true), text);
}

TEST(Utf16, BrokenInputBecomesReplacementCharacters) {
  const std::string replacement = "\xEF\xBF\xBD";
  EXPECT_EQ(utf16ToUtf8(std::string("\x00\xD8", 2), false), replacement);    // a lone surrogate
  EXPECT_EQ(utf16ToUtf8(std::string("A\0B", 3), false), "A" + replacement);  // an odd last byte
  EXPECT_EQ(utf8ToUtf16("\xFF", false), std::string("\xFD\xFF", 2));
  EXPECT_EQ(utf8ToUtf16("a\xE6\x97", false), std::string("a\0\xFD\xFF\xFD\xFF", 6));
}

}  // namespace
}  // namespace launcher::platform

#include "utf16_text.h"

#include <gtest/gtest.h>

#include <string>

namespace brand {
namespace {

TEST(Utf16Text, ConvertsEveryPlane) {
  std::u16string text;
  ASSERT_TRUE(utf8ToUtf16("A©ü日\xF0\x9F\x98\x80", text));
  EXPECT_EQ(text, u"A©ü日\U0001F600");
  EXPECT_EQ(text.size(), 6u);  // the last as a surrogate pair
  ASSERT_TRUE(utf8ToUtf16("", text));
  EXPECT_TRUE(text.empty());
}

TEST(Utf16Text, RefusesWhatIsNotUtf8) {
  for (const char* bad : {
           "\x80",              // a continuation byte alone
           "\xC3",              // a sequence cut off
           "\xE6\x97",          // likewise
           "\xC3(",             // a lead byte without its continuation
           "\xC0\xAF",          // an overlong "/"
           "\xE0\x80\xAF",      // likewise, in three bytes
           "\xED\xA0\x80",      // a surrogate
           "\xF4\x90\x80\x80",  // above U+10FFFF
           "\xF8\x88\x80\x80\x80",
       }) {
    std::u16string text;
    EXPECT_FALSE(utf8ToUtf16(bad, text)) << bad;
  }
}

}  // namespace
}  // namespace brand

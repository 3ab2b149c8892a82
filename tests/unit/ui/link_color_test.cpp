#include "ui/link_color.h"

#include <gtest/gtest.h>

#include <string>

namespace launcher {
namespace {

TEST(ParseLinkColor, ReadsRedGreenBlueByTheBrowserSettingsRules) {
  struct Case {
    std::string text;
    bool valid;
    std::uint32_t color;
  };
  const Case cases[] = {
      {"255,0,0", true, 0x0000FF},
      {"0,128,255", true, 0xFF8000},
      {"255,255,255", true, 0xFFFFFF},
      {"300,0,0", true, 44},            // each number keeps its low 8 bits
      {"0,0,255,9", true, 0xFF0000},    // the third number is read as far as it goes
      {"1, 2, 3", true, 0x030201},      // blanks before a number are skipped
      {"99999999999,0,0", true, 0xFF},  // as atoi reads it where long has 32 bits
      {"12,34", false, 0},
      {"1,2,", false, 0},
      {"-1,0,0", false, 0},
      {"0,-1,0", false, 0},
      {"", false, 0},
  };
  for (const Case& c : cases) {
    std::uint32_t color = 0xABCDEF;
    EXPECT_EQ(parseLinkColor(c.text, color), c.valid) << c.text;
    EXPECT_EQ(color, c.valid ? c.color : 0xABCDEF) << c.text;
  }
}

}  // namespace
}  // namespace launcher

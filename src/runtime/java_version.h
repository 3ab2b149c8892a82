// A Java version as four numbers in text order plus how many of them the
// text supplied: "1.6.0_03" is 1, 6, 0, 3 with count 4.
#pragma once

#include <cstdint>
#include <string>

namespace launcher {

struct JavaVersion {
  // The filler for the numbers an upper bound's text leaves out, so that a
  // maximum of 1.6 admits every 1.6 update.
  static constexpr std::int32_t kOpenFiller = 65535;

  std::int32_t numbers[4] = {0, 0, 0, 0};
  std::int32_t count = 0;

  static JavaVersion openLowerBound() { return {{0, 0, 0, 0}, 4}; }
  static JavaVersion openUpperBound() {
    return {{kOpenFiller, kOpenFiller, kOpenFiller, kOpenFiller}, 4};
  }

  // Reads up to four runs of digits; anything between them only separates.
  // The value is always overwritten: a text without digits, or with a number
  // above 2147483647, leaves 0.0.0.0 with count 0 and gives false.
  bool parse(const std::string& text, std::int32_t filler);

  // "1.6", "1.6.0.3": trailing zeros and open fillers are dropped, at least
  // two numbers are printed, and a value of only those gives "0.0.0.0".
  std::string toText() const;

  // The numbers the text supplied, without the fillers: a maximum of 11
  // gives "11" where toText gives "11.65535". Trailing zeros go as in toText
  // while two numbers remain, so "1.6.0" reads "1.6" and "16.0" stays "16.0".
  // A value that no text supplied (count 0) gives toText.
  std::string writtenText() const;

  // -1, 0 or 1 by the four numbers in turn; the counts are not looked at.
  static int compare(const JavaVersion& a, const JavaVersion& b);
  static bool sameNumbers(const JavaVersion& a, const JavaVersion& b) { return compare(a, b) == 0; }

  // True when all four numbers are 0 or all four are 65535.
  bool isOpenBound() const;

  // True when `runtime` matches the preferred entry `preferred`: the same
  // four numbers, or the same leading numbers as far as the entry's text
  // went (an entry "1.6" matches every 1.6.x.y whose text had two numbers).
  static bool matchesPreferred(const JavaVersion& runtime, const JavaVersion& preferred);

  // minimum <= version <= maximum, both bounds inclusive. A maximum of all
  // zeros (none configured) admits nothing above 0.0.0.0: a configuration
  // without one takes no registered runtime.
  static bool inWindow(const JavaVersion& version, const JavaVersion& minimum,
                       const JavaVersion& maximum);
};

}  // namespace launcher

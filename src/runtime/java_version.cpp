/*
 * Parses, prints and compares four-number Java versions. parse fills the numbers the text leaves
 * out with a filler chosen by the caller and records how many came from the text. toText and
 * writtenText print the value with and without those fillers. compare orders by the four numbers,
 * and matchesPreferred and inWindow build the launcher's matching rules on it.
 */
#include "runtime/java_version.h"

#include <string>

namespace launcher {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

bool JavaVersion::parse(const std::string& text, std::int32_t filler) {
  *this = JavaVersion{};
  std::int32_t read[4] = {0, 0, 0, 0};
  std::int32_t found = 0;
  std::size_t i = 0;
  // Example: "1.6.0_03" reads 1, 6, 0, 3; "jdk11" reads only 11, count 1, which a filler of 65535
  // turns into 11.65535.65535.65535.
  while (found < 4) {
    while (i < text.size() && !isDigit(text[i])) {
      ++i;
    }
    if (i == text.size()) {
      break;
    }
    std::int64_t number = 0;
    for (; i < text.size() && isDigit(text[i]); ++i) {
      number = number * 10 + (text[i] - '0');
      // Checked after each digit, so the 64-bit sum never goes more than one digit past INT32_MAX.
      if (number > INT32_MAX) {
        return false;
      }
    }
    read[found++] = static_cast<std::int32_t>(number);
  }
  if (found == 0) {
    return false;
  }
  for (std::int32_t position = 0; position < 4; ++position) {
    numbers[position] = position < found ? read[position] : filler;
  }
  count = found;
  return true;
}

std::string JavaVersion::toText() const {
  int last = 3;
  // Walks back over zeros and fillers: 1.6.65535.65535 stops at position 1.
  while (last >= 0 && (numbers[last] == 0 || numbers[last] == kOpenFiller)) {
    --last;
  }
  if (last < 0) {
    return "0.0.0.0";
  }
  if (last < 1) {
    last = 1;
  }
  std::string text;
  for (int position = 0; position <= last; ++position) {
    if (position > 0) {
      text += '.';
    }
    text += std::to_string(numbers[position]);
  }
  return text;
}

std::string JavaVersion::writtenText() const {
  if (count <= 0) {
    return toText();
  }
  int last = (count < 4 ? count : 4) - 1;
  // Example: "1.6.0" has count 3, so last starts at 2 and drops that zero to print "1.6";
  // "1.6.0_03" keeps all four.
  while (last > 1 && numbers[last] == 0) {
    --last;
  }
  std::string text;
  for (int position = 0; position <= last; ++position) {
    if (position > 0) {
      text += '.';
    }
    text += std::to_string(numbers[position]);
  }
  return text;
}

int JavaVersion::compare(const JavaVersion& a, const JavaVersion& b) {
  for (int position = 0; position < 4; ++position) {
    if (a.numbers[position] != b.numbers[position]) {
      return a.numbers[position] < b.numbers[position] ? -1 : 1;
    }
  }
  return 0;
}

bool JavaVersion::isOpenBound() const {
  bool allZero = true;
  bool allOpen = true;
  for (const std::int32_t number : numbers) {
    allZero = allZero && number == 0;
    allOpen = allOpen && number == kOpenFiller;
  }
  return allZero || allOpen;
}

bool JavaVersion::matchesPreferred(const JavaVersion& runtime, const JavaVersion& preferred) {
  if (sameNumbers(runtime, preferred)) {
    return true;
  }
  // An entry with more numbers than the runtime's text would be compared against values that text
  // never supplied; an entry without digits matches only through the equal-numbers test above.
  if (preferred.count == 0 || preferred.count > runtime.count) {
    return false;
  }
  for (std::int32_t position = 0; position < preferred.count; ++position) {
    if (runtime.numbers[position] != preferred.numbers[position]) {
      return false;
    }
  }
  return true;
}

bool JavaVersion::inWindow(const JavaVersion& version, const JavaVersion& minimum,
                           const JavaVersion& maximum) {
  return compare(version, maximum) <= 0 && compare(version, minimum) >= 0;
}

}  // namespace launcher

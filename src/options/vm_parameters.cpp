#include "options/vm_parameters.h"

#include <utility>

#include "platform/memory.h"

namespace launcher {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Blanks and quotes are ASCII and never the second byte of a double-byte
// character, so byte-wise searches for them are exact.
std::size_t find(const std::string& text, char c, std::size_t from) { return text.find(c, from); }

// `percentage` percent of `kilobytes`, rounded down, in integers: a
// floating-point product of a huge percentage would not even convert back
// (-Xmx4294967295%T). A share beyond 64 bits stays at the largest number,
// which the VM then refuses as a heap size in its own words.
std::uint64_t shareOf(std::uint64_t kilobytes, std::uint64_t percentage) {
  const std::uint64_t hundreds = kilobytes / 100;
  const std::uint64_t rest = (kilobytes % 100) * percentage / 100;
  if (hundreds != 0 && percentage > (UINT64_MAX - rest) / hundreds) {
    return UINT64_MAX;
  }
  return hundreds * percentage + rest;
}

}  // namespace

void splitVmParameters(const std::string& text, std::uint32_t& javaThreadStackSize,
                       std::vector<std::string>& parameters) {
  for (std::string& piece : splitParameterText(text)) {
    processVmParameter(std::move(piece), javaThreadStackSize, parameters);
  }
}

std::vector<std::string> splitParameterText(const std::string& text) {
  std::vector<std::string> pieces;
  // Leading blanks are skipped like the blanks between parameters: an empty
  // parameter would reach the VM as an option of its own and stop it.
  std::size_t start = text.find_first_not_of(' ');
  while (start != std::string::npos) {
    const std::size_t end = findParameterEnd(text, start);
    pieces.push_back(text.substr(start, end - start));
    start = text.find_first_not_of(' ', end);
  }
  return pieces;
}

std::size_t findParameterEnd(const std::string& text, std::size_t start) {
  std::size_t space = find(text, ' ', start);
  std::size_t quote = find(text, '"', start);
  while (quote != std::string::npos) {
    if (space == std::string::npos) {
      return text.size();
    }
    if (space < quote) {
      return space;
    }
    std::size_t close = find(text, '"', quote + 1);
    if (close == std::string::npos) {
      return space;
    }
    if (close + 1 < text.size() && text[close + 1] == '"') {
      ++close;
    }
    quote = find(text, '"', close + 1);
    space = find(text, ' ', close + 1);
  }
  return space == std::string::npos ? text.size() : space;
}

std::string removeQuotes(std::string parameter) {
  std::size_t open = find(parameter, '"', 0);
  while (open != std::string::npos) {
    std::size_t close = find(parameter, '"', open + 1);
    if (close == std::string::npos) {
      break;
    }
    if (close + 1 < parameter.size() && parameter[close + 1] == '"') {
      ++close;
    }
    const std::string inner = parameter.substr(open + 1, close - open - 1);
    parameter.replace(open, close - open + 1, inner);
    open = find(parameter, '"', open + inner.size());
  }
  return parameter;
}

void processVmParameter(std::string parameter, std::uint32_t& javaThreadStackSize,
                        std::vector<std::string>& parameters) {
  parameter = removeQuotes(parameter);
  resolveVmParameter(parameter, javaThreadStackSize);
  parameters.push_back(parameter);
}

void resolveVmParameter(std::string& parameter, std::uint32_t& javaThreadStackSize) {
  if (isMemoryPercentage(parameter)) {
    parameter = resolveMemoryPercentage(parameter);
  }
  if (parameter.compare(0, 4, "-Xss") == 0) {
    applyThreadStackSize(parameter.substr(4), javaThreadStackSize);
  }
}

// The percentage follows the option name at once. Anything else between
// them (-Xmx-1%P, -Xmx=50%P) would be kept in front of the computed size and
// give the VM a value the user never wrote (-Xmx-246835K); such a parameter
// reaches the VM as written, which then refuses it in the user's own words.
bool isMemoryPercentage(const std::string& parameter) {
  if (parameter.size() < 5) {
    return false;
  }
  const std::string option = parameter.substr(0, 4);
  const char first = parameter[4];
  const char basis = parameter.back();
  return (option == "-Xms" || option == "-Xmx" || option == "-Xss") &&
         (isDigit(first) || first == ':') &&
         (basis == 'P' || basis == 'p' || basis == 'T' || basis == 't');
}

NumberList parseNumberList(const std::string& text) {
  NumberList list;
  std::size_t position = 0;
  while (position < text.size() && !isDigit(text[position]) && text[position] != ':') {
    ++position;
  }
  list.prefix = text.substr(0, position);
  if (position == text.size()) {
    return list;
  }
  list.numbers.push_back(0);
  const std::size_t end = isDigit(text.back()) ? text.size() : text.size() - 1;
  for (; position < end; ++position) {
    const char c = text[position];
    if (isDigit(c)) {
      list.numbers.back() = list.numbers.back() * 10u + static_cast<std::uint32_t>(c - '0');
    } else if (c == ':') {
      list.numbers.push_back(0);
    }
  }
  return list;
}

// The arithmetic is 64-bit: a 64-bit launcher on a machine with more than
// 4 GiB must not see its byte counts cut to 32 bits (-Xmx50%P would become
// a tiny or zero heap), and the result may exceed what %d can print.
std::string resolveMemoryPercentage(const std::string& parameter) {
  const NumberList list = parseNumberList(parameter);
  const auto number = [&list](std::size_t index) -> std::uint64_t {
    return index < list.numbers.size() ? list.numbers[index] : 0;
  };
  const std::uint64_t percentage = number(0);
  const std::uint64_t minimum = number(1) * 1024;
  const std::uint64_t maximum = number(2) * 1024;

  const platform::MemoryStatus memory = platform::memoryStatus();
  const char basis = parameter.back();
  const std::uint64_t bytes =
      basis == 'P' || basis == 'p' ? memory.totalPhysical : memory.availableVirtual;
  std::uint64_t size = shareOf(bytes >> 10, percentage);
  if (maximum != 0 && size > maximum) {
    size = maximum;
  }
  if (minimum > size) {
    size = minimum;
  }
  return list.prefix + std::to_string(size) + "K";
}

// A size that does not fit the thread's 32-bit stack size (-Xss4194320k, or
// more digits than any size has) is no size the launcher can give the
// thread: like any other invalid size it leaves the earlier one, and the VM
// refuses the option in its own words.
void applyThreadStackSize(const std::string& text, std::uint32_t& javaThreadStackSize) {
  if (text.empty()) {
    return;
  }
  std::uint64_t unit = 1;
  switch (text.back()) {
    case 'G':
    case 'g':
      unit = std::uint64_t{1} << 30;
      break;
    case 'K':
    case 'k':
      unit = std::uint64_t{1} << 10;
      break;
    case 'M':
    case 'm':
      unit = std::uint64_t{1} << 20;
      break;
    default:
      break;
  }
  const std::size_t digits = unit == 1 ? text.size() : text.size() - 1;
  if (digits == 0 || digits > 10) {
    return;
  }
  std::uint64_t number = 0;
  for (std::size_t i = 0; i < digits; ++i) {
    if (!isDigit(text[i])) {
      return;
    }
    number = number * 10 + static_cast<std::uint64_t>(text[i] - '0');
  }
  const std::uint64_t size = number * unit;
  if (size <= UINT32_MAX) {
    javaThreadStackSize = static_cast<std::uint32_t>(size);
  }
}

}  // namespace launcher

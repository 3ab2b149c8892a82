/*
 * Turns the command-line arguments into BrandOptions: one executable and the changes to make to
 * it. parseOptions takes the arguments in one pass and checks each option's value as it goes.
 * Version strings must be UTF-8 and are stored as UTF-16, version numbers go through
 * parseVersionNumbers, and levels are checked against the three known ones. Once every argument is
 * read, an executable and at least one change are required.
 */
#include "options.h"

#include <charconv>

#include "manifest_level.h"
#include "utf16_text.h"

namespace brand {
namespace {

// Adds a version string given in UTF-8; false when either part is not.
bool addString(BrandOptions& options, std::string_view key, std::string_view value,
               std::string& error) {
  std::u16string wideKey;
  std::u16string wideValue;
  if (key.empty()) {
    error = "--set-version-string needs a key that is not empty";
    return false;
  }
  // An empty key is refused before any conversion; an empty text is allowed.
  if (!utf8ToUtf16(key, wideKey) || !utf8ToUtf16(value, wideValue)) {
    error = "the key or the text of --set-version-string " + std::string(key) + " is not UTF-8";
    return false;
  }
  options.version.strings.emplace_back(std::move(wideKey), std::move(wideValue));
  return true;
}

// --set-file-version and --set-product-version: the fixed record's numbers,
// and the string exactly as given.
bool setVersion(BrandOptions& options, std::string_view option, std::string_view text,
                std::string& error) {
  VersionNumbers numbers{};
  if (!parseVersionNumbers(text, numbers)) {
    error = std::string(option) +
            " takes one to four numbers of at most 65535 separated by dots, " + "not \"" +
            std::string(text) + "\"";
    return false;
  }
  // Only the two version options reach this function, so anything but --set-file-version means the
  // product version.
  const bool file = option == "--set-file-version";
  (file ? options.version.fileVersion : options.version.productVersion) = numbers;
  // The string keeps the text exactly as typed: "2.1" sets the numbers 2, 1, 0, 0 but the string
  // "2.1".
  return addString(options, file ? "FileVersion" : "ProductVersion", text, error);
}

}  // namespace

bool parseVersionNumbers(std::string_view text, VersionNumbers& numbers) {
  numbers = {};
  std::size_t part = 0;
  const char* at = text.data();
  const char* const end = text.data() + text.size();
  for (;;) {
    // Every part must start with a digit. This refuses empty parts ("1..2" or a trailing dot),
    // signs and spaces, as well as a part beyond what `numbers` holds.
    if (part == numbers.size() || at == end || *at < '0' || *at > '9') {
      return false;
    }
    unsigned long value = 0;
    const auto [next, problem] = std::from_chars(at, end, value);
    // from_chars reports a number too big for unsigned long as an error; anything above 65535 is
    // refused as well.
    if (problem != std::errc() || value > 0xFFFF) {
      return false;
    }
    numbers[part++] = static_cast<std::uint16_t>(value);
    if (next == end) {
      return true;
    }
    if (*next != '.') {
      return false;
    }
    at = next + 1;
  }
}

bool parseOptions(const std::vector<std::string>& arguments, BrandOptions& options,
                  std::string& error) {
  options = BrandOptions{};
  bool optionsEnded = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    // The argument `offset` places after this one, or null past the end.
    const auto value = [&](std::size_t offset) -> const std::string* {
      return i + offset < arguments.size() ? &arguments[i + offset] : nullptr;
    };
    // An argument is the executable when options have ended, when it does not start with '-', or
    // when it is a lone "-". An empty argument lands here too and is refused.
    if (optionsEnded || argument.empty() || argument[0] != '-' || argument == "-") {
      if (!options.executable.empty()) {
        error = "more than one executable given: " + options.executable + " and " + argument;
        return false;
      }
      if (argument.empty()) {
        error = "the executable's name is empty";
        return false;
      }
      options.executable = argument;
    } else if (argument == "--") {
      optionsEnded = true;
    } else if (argument == "--help" || argument == "-h") {
      // Help and version return at once, so later arguments, even wrong ones, are not looked at.
      options.action = Action::kHelp;
      return true;
    } else if (argument == "--version") {
      options.action = Action::kVersion;
      return true;
    } else if (argument == "--set-version-string") {
      // Checking the second value is enough, since the first lies before it.
      if (value(2) == nullptr) {
        error = argument + " takes a key and a text";
        return false;
      }
      if (!addString(options, *value(1), *value(2), error)) {
        return false;
      }
      i += 2;
    } else if (argument == "--set-icon" || argument == "--set-file-version" ||
               argument == "--set-product-version" ||
               argument == "--set-requested-execution-level") {
      // The next argument is taken as the value whatever it is: "--set-icon --help" sets the icon
      // to "--help".
      if (value(1) == nullptr || value(1)->empty()) {
        error = argument + " takes a value";
        return false;
      }
      const std::string& given = *value(1);
      ++i;
      if (argument == "--set-icon") {
        // A repeated --set-icon or level replaces the earlier one, while version strings
        // accumulate.
        options.icon = given;
      } else if (argument == "--set-requested-execution-level") {
        if (!isExecutionLevel(given)) {
          error = "unknown execution level \"" + given +
                  "\": it is asInvoker, highestAvailable or requireAdministrator";
          return false;
        }
        options.executionLevel = given;
      } else if (!setVersion(options, argument, given, error)) {
        return false;
      }
    } else {
      error = "unknown option " + argument;
      return false;
    }
  }
  if (options.executable.empty()) {
    error = "no executable given";
    return false;
  }
  // The executable alone is not enough: with no change asked for, there would be nothing to write.
  if (options.icon.empty() && options.version.empty() && options.executionLevel.empty()) {
    error =
        "nothing to change: give --set-icon, --set-version-string, --set-file-version, "
        "--set-product-version or --set-requested-execution-level";
    return false;
  }
  return true;
}

std::string usageText() {
  return "Usage: brand EXECUTABLE OPTION...\n"
         "Sets the icon, version record and requested execution level of a built Windows\n"
         "launcher in place. Brand the executable before signing it.\n"
         "\n"
         "  --set-icon FILE                        the icon: an .ico file of one or more\n"
         "                                         images, or a PNG image of up to 256x256\n"
         "  --set-version-string KEY TEXT          a string of the version record, such as\n"
         "                                         CompanyName, FileDescription, ProductName,\n"
         "                                         LegalCopyright, OriginalFilename or\n"
         "                                         InternalName; a new key is added\n"
         "  --set-file-version VERSION             the file version: one to four numbers of\n"
         "                                         at most 65535 separated by dots, such as\n"
         "                                         2.1.0.0; also sets the FileVersion string\n"
         "  --set-product-version VERSION          the product version, and the\n"
         "                                         ProductVersion string\n"
         "  --set-requested-execution-level LEVEL  asInvoker, highestAvailable or\n"
         "                                         requireAdministrator\n"
         "  --help                                 prints this text\n"
         "  --version                              prints the tool's version\n"
         "\n"
         "Options may repeat and come in any order. Exit status: 0 when the executable was\n"
         "branded, 1 when a file could not be read, branded or written (the executable is\n"
         "then unchanged), 2 for a mistake on the command line.\n";
}

}  // namespace brand

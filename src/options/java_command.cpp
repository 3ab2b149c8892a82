#include "options/java_command.h"

#include <algorithm>
#include <cstdint>

#include "options/class_path.h"
#include "platform/environment.h"

namespace launcher {

namespace {

const char* const kSettingsOption = "-XshowSettings";
const char* const kSplashOption = "-splash:";

bool isClassPathOption(const std::string& option, bool java9) {
  return option == "-cp" || option == "-classpath" || (java9 && option == "--class-path");
}

// The java command's options that ask for nothing the launcher has to do:
// the VM kind is chosen by the runtime search, and -Xdiag only adds detail
// to the java command's own error reports.
bool choosesNothing(const std::string& option) {
  return option == "-server" || option == "-client" || option == "-Xdiag";
}

// Notes a version option; false when `option` is none. The runtime prints
// its version once, on standard output when any form with two dashes asked
// for it.
bool takeVersionOption(const std::string& option, bool java9, JavaCommandOptions& asked) {
  const bool ends = option == "-version" || (java9 && option == "--version");
  const bool shows = option == "-showversion" || (java9 && option == "--show-version");
  if (!ends && !shows) {
    return false;
  }
  asked.printsVersion = true;
  asked.versionOnOutput = asked.versionOnOutput || option.starts_with("--");
  asked.endsAfterVersion = asked.endsAfterVersion || ends;
  return true;
}

std::string classPathOption(const std::string& base, const std::string& value) {
  const std::string expanded = expandClassPathWildcards(value);
  if (base.empty()) {
    return "-Djava.class.path=" + expanded;
  }
  return "-Djava.class.path=" + base + platform::kPathListSeparator + expanded;
}

}  // namespace

void takeJavaCommandOptions(std::vector<std::string>& options, std::size_t from,
                            const std::string& baseClassPath, const std::function<bool()>& isJava9,
                            JavaCommandOptions& asked) {
  // Asking the runtime is a call into it, made only when an answer is needed.
  const bool java9 = std::any_of(options.begin() + static_cast<std::ptrdiff_t>(from), options.end(),
                                 [](const std::string& option) {
                                   return option == "--class-path" || option == "--version" ||
                                          option == "--show-version" ||
                                          option.starts_with("--class-path=");
                                 }) &&
                     isJava9();
  std::vector<std::string> kept(options.begin(),
                                options.begin() + static_cast<std::ptrdiff_t>(from));
  const std::string joinedClassPath = "--class-path=";
  for (std::size_t i = from; i < options.size(); ++i) {
    const std::string& option = options[i];
    if (isClassPathOption(option, java9)) {
      if (i + 1 < options.size()) {
        kept.push_back(classPathOption(baseClassPath, options[++i]));
        asked.givesClassPath = true;
      } else {
        asked.classPathWithoutValue = option;
      }
    } else if (java9 && option.starts_with(joinedClassPath)) {
      kept.push_back(classPathOption(baseClassPath, option.substr(joinedClassPath.size())));
      asked.givesClassPath = true;
    } else if (option == kSettingsOption ||
               option.starts_with(std::string(kSettingsOption) + ":")) {
      asked.showSettings = option;
    } else if (option.starts_with(kSplashOption)) {
      asked.splashImage = option.substr(std::string(kSplashOption).size());
    } else if (!choosesNothing(option) && !takeVersionOption(option, java9, asked)) {
      kept.push_back(option);
    }
    // The java command reads no option after one that ends the start: a
    // later one, even one the VM would refuse, changes nothing.
    if (asked.endsAfterVersion) {
      break;
    }
  }
  options = std::move(kept);
}

long long optionSize(const std::string& value) {
  if (value.empty()) {
    return 0;
  }
  std::uint64_t unit = 1;
  std::size_t digits = value.size();
  switch (value.back()) {
    case 'k':
    case 'K':
      unit = std::uint64_t{1} << 10;
      break;
    case 'm':
    case 'M':
      unit = std::uint64_t{1} << 20;
      break;
    case 'g':
    case 'G':
      unit = std::uint64_t{1} << 30;
      break;
    case 't':
    case 'T':
      unit = std::uint64_t{1} << 40;
      break;
    default:
      break;
  }
  if (unit != 1) {
    --digits;
  }
  if (digits == 0 || digits > 15) {
    return 0;
  }
  std::uint64_t number = 0;
  for (std::size_t i = 0; i < digits; ++i) {
    if (value[i] < '0' || value[i] > '9') {
      return 0;
    }
    number = number * 10 + static_cast<std::uint64_t>(value[i] - '0');
  }
  const std::uint64_t size = number * unit;
  return size / unit == number && size <= INT64_MAX ? static_cast<long long>(size) : 0;
}

}  // namespace launcher

#include "platform/environment.h"

#include <cstdlib>

namespace launcher::platform {

const char* const kProgramSearchVariable = "PATH";
const char* const kLibrarySearchVariable = "LD_LIBRARY_PATH";
const char kPathListSeparator = ':';

bool environmentVariable(const std::string& name, std::string& value) {
  const char* found = std::getenv(name.c_str());
  if (found == nullptr) {
    return false;
  }
  value = found;
  return true;
}

void setEnvironmentVariable(const std::string& name, const std::string& value) {
  setenv(name.c_str(), value.c_str(), 1);
}

// The rules of the Windows expansion: %NAME% of a set variable becomes its
// value, anything else (an unset name, a lone %) stays as written.
bool expandEnvironment(std::string& text) {
  std::string expanded;
  std::size_t position = 0;
  while (position < text.size()) {
    const std::size_t open = text.find('%', position);
    const std::size_t close = open == std::string::npos ? open : text.find('%', open + 1);
    if (close == std::string::npos) {
      break;
    }
    expanded.append(text, position, open - position);
    std::string value;
    if (close > open + 1 && environmentVariable(text.substr(open + 1, close - open - 1), value)) {
      expanded += value;
      position = close + 1;
    } else {
      // The closing % may open the next reference, as it does on Windows.
      expanded += '%';
      expanded.append(text, open + 1, close - open - 1);
      position = close;
    }
  }
  expanded.append(text, position, std::string::npos);
  text = expanded;
  return true;
}

}  // namespace launcher::platform

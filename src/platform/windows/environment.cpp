#include "platform/environment.h"

#include <windows.h>

#include "platform/text.h"
#include "platform/windows/wide_text.h"

// The environment is read and written in UTF-16. The ANSI calls count their
// sizes in characters on some systems and in bytes on others, and where the
// process's code page is UTF-8 the two differ: wine's cut every value with
// characters beyond ASCII short.
namespace launcher::platform {

const char* const kProgramSearchVariable = "Path";
const char* const kLibrarySearchVariable = "Path";
const char kPathListSeparator = ';';

bool environmentVariable(const std::string& name, std::string& value) {
  const std::wstring wideName = toWide(name);
  SetLastError(ERROR_SUCCESS);
  const DWORD needed = GetEnvironmentVariableW(wideName.c_str(), nullptr, 0);
  if (needed == 0) {
    value.clear();
    return GetLastError() != ERROR_ENVVAR_NOT_FOUND;
  }
  std::wstring buffer(needed, L'\0');
  const DWORD length = GetEnvironmentVariableW(wideName.c_str(), buffer.data(), needed);
  buffer.resize(length < needed ? length : 0);
  value = fromWide(buffer);
  return true;
}

// Windows documents 32 767 characters as the most a variable holds. Some
// implementations take longer values and hand them out broken (wine gives
// back question marks), so the launcher holds to the documented limit itself.
bool setEnvironmentVariable(const std::string& name, const std::string& value) {
  constexpr std::size_t kLongestValue = 32766;
  const std::wstring wideValue = toWide(value);
  return wideValue.size() <= kLongestValue &&
         SetEnvironmentVariableW(toWide(name).c_str(), wideValue.c_str()) != FALSE;
}

bool vmReadsLibrarySearchVariable() { return false; }

void removeEnvironmentVariable(const std::string& name) {
  SetEnvironmentVariableW(toWide(name).c_str(), nullptr);
}

// ExpandEnvironmentStrings takes texts of at most 32K characters: longer
// ones crash inside it or come back cut to their length modulo 64K. Such
// texts, and those whose expansion would be longer, are expanded by the
// launcher's own rules instead, which the platform tests hold to the
// system's on every case they share.
bool expandEnvironment(std::string& text) {
  constexpr DWORD kSystemLimit = 32767;
  const std::wstring wide = toWide(text);
  const DWORD needed =
      wide.size() < kSystemLimit ? ExpandEnvironmentStringsW(wide.c_str(), nullptr, 0) : 0;
  if (needed == 0 || needed > kSystemLimit) {
    text = expandReferences(text, environmentVariable);
    return true;
  }
  std::wstring buffer(needed, L'\0');
  if (ExpandEnvironmentStringsW(wide.c_str(), buffer.data(), needed) == 0) {
    return false;
  }
  // The expansion ends at its terminating zero; the size asked for may be
  // larger than what was written.
  buffer.resize(buffer.find(L'\0') == std::wstring::npos ? buffer.size() : buffer.find(L'\0'));
  text = fromWide(buffer);
  return true;
}

}  // namespace launcher::platform

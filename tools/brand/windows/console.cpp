/*
 * Console input and output for the tool on Windows: arguments are taken from the wide command line
 * and converted to UTF-8, and output goes to a console as UTF-16 or to a redirected handle as the
 * UTF-8 bytes themselves.
 */
#include "console.h"

#include <windows.h>
// shellapi.h needs the types windows.h declares.
#include <shellapi.h>

#include <memory>

#include "platform/windows/wide_text.h"

namespace brand {
namespace {

struct LocalMemoryRelease {
  void operator()(LPWSTR* pointer) const { ::LocalFree(pointer); }
};

void write(DWORD handleId, std::string_view text) {
  const HANDLE handle = GetStdHandle(handleId);
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) {
    return;
  }
  DWORD mode = 0;
  // GetConsoleMode succeeds only on a console, which is written as wide text; a pipe or file gets
  // the bytes unchanged.
  if (GetConsoleMode(handle, &mode) != 0) {
    const std::wstring wide = launcher::platform::toWide(text, CP_UTF8);
    DWORD written = 0;
    (void)WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
    return;
  }
  std::size_t done = 0;
  while (done < text.size()) {
    DWORD written = 0;
    // A write that reports no bytes ends the loop, which would otherwise repeat forever.
    if (WriteFile(handle, text.data() + done, static_cast<DWORD>(text.size() - done), &written,
                  nullptr) == 0 ||
        written == 0) {
      return;
    }
    done += written;
  }
}

}  // namespace

// Arguments come from the wide command line rather than argv, and index 0, the program, is
// skipped; a failed split yields no arguments.
std::vector<std::string> commandArguments(int /*argc*/, char** /*argv*/) {
  int count = 0;
  const std::unique_ptr<LPWSTR, LocalMemoryRelease> wide(
      CommandLineToArgvW(GetCommandLineW(), &count));
  std::vector<std::string> arguments;
  for (int i = 1; wide && i < count; ++i) {
    arguments.push_back(launcher::platform::fromWide(wide.get()[i], CP_UTF8));
  }
  return arguments;
}

void writeOutput(std::string_view text) { write(STD_OUTPUT_HANDLE, text); }

void writeError(std::string_view text) { write(STD_ERROR_HANDLE, text); }

}  // namespace brand

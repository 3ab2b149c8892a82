#include "platform/console.h"

#include <windows.h>

#include <cstdio>

#include "platform/windows/wide_text.h"

namespace launcher::platform {

void writeText(StandardStream stream, const std::string& text) {
  std::FILE* file = stream == StandardStream::Output ? stdout : stderr;
  const HANDLE handle =
      GetStdHandle(stream == StandardStream::Output ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
  DWORD mode = 0;
  if (handle != nullptr && handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode)) {
    // What the C runtime still holds goes first, so the order stays.
    (void)std::fflush(file);
    const std::wstring wide = toWide(text);
    DWORD written = 0;
    WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
    return;
  }
  (void)std::fwrite(text.data(), 1, text.size(), file);
  (void)std::fflush(file);
}

}  // namespace launcher::platform

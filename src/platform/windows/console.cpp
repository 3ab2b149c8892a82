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

bool isWindowedProgram() {
  // The subsystem the image was linked for, as the loader mapped it.
  const auto* base = reinterpret_cast<const unsigned char*>(GetModuleHandleW(nullptr));
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
  return nt->OptionalHeader.Subsystem == IMAGE_SUBSYSTEM_WINDOWS_GUI;
}

namespace {

// A handle that leads somewhere: a windowed program started from Explorer
// has none, and one started from a console holds values that mean nothing
// in its own handle table until it attaches.
bool leadsSomewhere(HANDLE handle) {
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) {
    return false;
  }
  SetLastError(NO_ERROR);
  return GetFileType(handle) != FILE_TYPE_UNKNOWN || GetLastError() == NO_ERROR;
}

}  // namespace

void connectStandardStreams() {
  if (!isWindowedProgram()) {
    return;
  }
  const DWORD streams[] = {STD_OUTPUT_HANDLE, STD_ERROR_HANDLE};
  bool missing = false;
  for (const DWORD stream : streams) {
    missing = missing || !leadsSomewhere(GetStdHandle(stream));
  }
  if (!missing) {
    return;
  }
  // A process that has a console already (some hosts hand theirs to every
  // child) is told so with ERROR_ACCESS_DENIED; its console serves as well.
  if (AttachConsole(ATTACH_PARENT_PROCESS) == FALSE && GetLastError() != ERROR_ACCESS_DENIED) {
    return;
  }
  for (const DWORD stream : streams) {
    if (leadsSomewhere(GetStdHandle(stream))) {
      continue;
    }
    // The handle belongs to the process's standard handles from here on, as
    // the ones a console program is started with do, and lives as long as
    // the process: the VM writes System.out and System.err through it.
    const HANDLE console =
        CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (console != INVALID_HANDLE_VALUE) {
      SetStdHandle(stream, console);
    }
  }
}

}  // namespace launcher::platform

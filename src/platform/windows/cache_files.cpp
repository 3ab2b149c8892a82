#include "platform/cache_files.h"

#include <windows.h>

#include "platform/windows/owners.h"
#include "platform/windows/wide_text.h"

namespace launcher::platform {

namespace {

// FILETIME counts 100-nanosecond ticks from 1601; this many lie before 1970.
constexpr std::int64_t kTicksBefore1970 = 116444736000000000;

std::int64_t nanosecondsSince1970(const FILETIME& time) {
  const auto ticks = static_cast<std::int64_t>(
      (static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime);
  return (ticks - kTicksBefore1970) * 100;
}

// The VM creates its archives read-only (mode 0444 becomes the read-only
// attribute), and Windows neither deletes nor replaces such a file. The
// attribute is taken off before the one step that failed is tried again.
template <typename Step>
bool evenIfReadOnly(const std::wstring& path, Step&& step) {
  if (step()) {
    return true;
  }
  if (GetLastError() != ERROR_ACCESS_DENIED) {
    return false;
  }
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0 &&
         SetFileAttributesW(path.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY) != FALSE && step();
}

}  // namespace

// Paths are asked in UTF-16 so that a cache below a user folder with
// characters outside the ANSI code page is found as well.
FileStamp fileStamp(const std::string& path) {
  FileStamp stamp;
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (path.empty() ||
      GetFileAttributesExW(toWide(path).c_str(), GetFileExInfoStandard, &data) == FALSE) {
    return stamp;
  }
  stamp.kind = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? FileKind::Folder
               : (data.dwFileAttributes & FILE_ATTRIBUTE_DEVICE) != 0  ? FileKind::Other
                                                                       : FileKind::Regular;
  stamp.size = (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
  stamp.modified = nanosecondsSince1970(data.ftLastWriteTime);
  return stamp;
}

std::int64_t currentTime() {
  FILETIME now{};
  GetSystemTimeAsFileTime(&now);
  return nanosecondsSince1970(now);
}

// A value that does not fit MAX_PATH gives no folder rather than a cut one.
std::string cacheBaseFolder() {
  wchar_t buffer[MAX_PATH];
  const DWORD length = GetEnvironmentVariableW(L"LOCALAPPDATA", buffer, MAX_PATH);
  return length == 0 || length >= MAX_PATH ? std::string()
                                           : fromWide(std::wstring_view(buffer, length));
}

bool createNewFile(const std::string& path) {
  const KernelHandle file(CreateFileW(toWide(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
  return file.isOpen();
}

// A file that a running VM has mapped cannot be replaced; the caller keeps
// the old one then.
bool replaceFile(const std::string& from, const std::string& to) {
  const std::wstring wideFrom = toWide(from);
  const std::wstring wideTo = toWide(to);
  return evenIfReadOnly(wideTo, [&] {
    return MoveFileExW(wideFrom.c_str(), wideTo.c_str(), MOVEFILE_REPLACE_EXISTING) != FALSE;
  });
}

bool removeFile(const std::string& path) {
  const std::wstring wide = toWide(path);
  return evenIfReadOnly(wide, [&] { return DeleteFileW(wide.c_str()) != FALSE; });
}

}  // namespace launcher::platform

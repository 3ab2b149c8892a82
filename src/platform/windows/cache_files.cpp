#include "platform/cache_files.h"

#include <windows.h>

#include <algorithm>
#include <cstring>

#include "platform/windows/owners.h"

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
bool evenIfReadOnly(const std::string& path, Step&& step) {
  if (step()) {
    return true;
  }
  if (GetLastError() != ERROR_ACCESS_DENIED) {
    return false;
  }
  const DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0 &&
         SetFileAttributesA(path.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY) != FALSE && step();
}

}  // namespace

FileStamp fileStamp(const std::string& path) {
  FileStamp stamp;
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (path.empty() || GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data) == FALSE) {
    return stamp;
  }
  stamp.kind = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? FileKind::Folder
               : (data.dwFileAttributes & FILE_ATTRIBUTE_DEVICE) != 0  ? FileKind::Other
                                                                       : FileKind::Regular;
  stamp.size = (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
  stamp.modified = nanosecondsSince1970(data.ftLastWriteTime);
  return stamp;
}

// A value that does not fit MAX_PATH gives no folder rather than a cut one.
std::string cacheBaseFolder() {
  char buffer[MAX_PATH];
  const DWORD length = GetEnvironmentVariableA("LOCALAPPDATA", buffer, MAX_PATH);
  return length == 0 || length >= MAX_PATH ? std::string() : std::string(buffer, length);
}

bool listFolder(const std::string& folder, std::vector<std::string>& names) {
  WIN32_FIND_DATAA data;
  const std::string pattern = folder + "\\*";
  FindHandle search(pattern.c_str(), data);
  if (!search.isOpen()) {
    return false;
  }
  names.clear();
  do {
    if (std::strcmp(data.cFileName, ".") != 0 && std::strcmp(data.cFileName, "..") != 0) {
      names.emplace_back(data.cFileName);
    }
  } while (search.next(data));
  return true;
}

bool createNewFile(const std::string& path) {
  const KernelHandle file(CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
  return file.isOpen();
}

// A file that a running VM has mapped cannot be replaced; the caller keeps
// the old one then.
bool replaceFile(const std::string& from, const std::string& to) {
  return evenIfReadOnly(to, [&] {
    return MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING) != FALSE;
  });
}

bool removeFile(const std::string& path) {
  return evenIfReadOnly(path, [&] { return DeleteFileA(path.c_str()) != FALSE; });
}

bool readFileStart(const std::string& path, std::string& content, std::size_t count) {
  const KernelHandle file(CreateFileA(path.c_str(), GENERIC_READ,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.isOpen() || GetFileType(file.get()) != FILE_TYPE_DISK) {
    return false;
  }
  content.assign(count, '\0');
  std::size_t filled = 0;
  while (filled < count) {
    DWORD length = 0;
    const DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(count - filled, 1 << 20));
    if (ReadFile(file.get(), content.data() + filled, wanted, &length, nullptr) == FALSE) {
      return false;
    }
    if (length == 0) {
      break;
    }
    filled += length;
  }
  content.resize(filled);
  return true;
}

}  // namespace launcher::platform

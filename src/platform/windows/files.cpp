#include "platform/files.h"

#include <windows.h>

#include <string>

#include "platform/text.h"
#include "platform/windows/owners.h"

namespace launcher::platform {

// A directory search for the exact path: wildcards would turn it into a
// pattern that "finds" files of other names, so such a path never exists.
bool fileExists(const std::string& path) {
  if (path.empty() || path.size() >= MAX_PATH || path.find_first_of("*?") != std::string::npos) {
    return false;
  }
  WIN32_FIND_DATAA data;
  const FindHandle search(path.c_str(), data);
  char fullPath[MAX_PATH];
  return search.isOpen() && GetFullPathNameA(path.c_str(), MAX_PATH, fullPath, nullptr) != 0;
}

namespace {

bool fileIdentity(const std::string& path, BY_HANDLE_FILE_INFORMATION& info) {
  const KernelHandle file(CreateFileA(path.c_str(), 0,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  return file.isOpen() && GetFileInformationByHandle(file.get(), &info) != FALSE;
}

}  // namespace

bool sameFile(const std::string& first, const std::string& second) {
  BY_HANDLE_FILE_INFORMATION a{};
  BY_HANDLE_FILE_INFORMATION b{};
  return fileIdentity(first, a) && fileIdentity(second, b) &&
         a.dwVolumeSerialNumber == b.dwVolumeSerialNumber && a.nFileIndexHigh == b.nFileIndexHigh &&
         a.nFileIndexLow == b.nFileIndexLow;
}

bool createDirectory(const std::string& path) {
  return CreateDirectoryA(path.c_str(), nullptr) != FALSE;
}

namespace {

// The system's words for an error code, in the user's language.
SystemError describedError(DWORD code) {
  SystemError error{static_cast<int>(code), {}};
  char* text = nullptr;
  const DWORD length = FormatMessageA(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<char*>(&text), 0, nullptr);
  if (length > 0 && text != nullptr) {
    error.detail.assign(text, length);
    // The system ends its texts with a full stop and a line break; the
    // message that quotes them has its own.
    while (!error.detail.empty() && (error.detail.back() == '\n' || error.detail.back() == '\r' ||
                                     error.detail.back() == '.' || error.detail.back() == ' ')) {
      error.detail.pop_back();
    }
  }
  LocalFree(text);
  if (error.detail.empty()) {
    error.detail = "error " + std::to_string(code);
  }
  return error;
}

}  // namespace

FileState probeFile(const std::string& path, SystemError& error) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD code = GetLastError();
    if (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND) {
      return FileState::Missing;
    }
    error = describedError(code);
    return FileState::Unreadable;
  }
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    return FileState::NotRegular;
  }
  const KernelHandle file(CreateFileA(path.c_str(), GENERIC_READ,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.isOpen()) {
    error = describedError(GetLastError());
    return FileState::Unreadable;
  }
  return GetFileType(file.get()) == FILE_TYPE_DISK ? FileState::Readable : FileState::NotRegular;
}

bool readFile(const std::string& path, std::string& content, std::size_t limit,
              SystemError* error) {
  const auto fail = [error](DWORD code) {
    if (error != nullptr) {
      *error = describedError(code);
    }
    return false;
  };
  const KernelHandle file(CreateFileA(path.c_str(), GENERIC_READ,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.isOpen()) {
    return fail(GetLastError());
  }
  // A pipe or a device would block the launcher or never end.
  if (GetFileType(file.get()) != FILE_TYPE_DISK) {
    return fail(ERROR_INVALID_FUNCTION);
  }
  LARGE_INTEGER size{};
  if (GetFileSizeEx(file.get(), &size) == FALSE) {
    return fail(GetLastError());
  }
  if (static_cast<unsigned long long>(size.QuadPart) > limit) {
    return fail(ERROR_FILE_TOO_LARGE);
  }
  content.clear();
  content.reserve(static_cast<std::size_t>(size.QuadPart));
  char chunk[65536];
  for (;;) {
    DWORD length = 0;
    if (ReadFile(file.get(), chunk, sizeof chunk, &length, nullptr) == FALSE) {
      return fail(GetLastError());
    }
    if (length == 0) {
      return true;
    }
    // A file that grows while it is read is still held to the limit.
    if (content.size() + length > limit) {
      return fail(ERROR_FILE_TOO_LARGE);
    }
    content.append(chunk, length);
  }
}

bool listFolder(const std::string& folder, std::vector<std::string>& names) {
  // The last byte may be the second half of a double-byte character that
  // only looks like a backslash.
  std::string pattern = folder;
  const std::size_t last = pattern.size() - 1;
  if (!pattern.empty() && findLastSingleByte(pattern, '\\') != last &&
      findLastSingleByte(pattern, '/') != last) {
    pattern += '\\';
  }
  pattern += '*';
  WIN32_FIND_DATAA data;
  const FindHandle search(pattern.c_str(), data);
  if (!search.isOpen()) {
    return false;
  }
  names.clear();
  do {
    const std::string name = data.cFileName;
    if (name != "." && name != "..") {
      names.push_back(name);
    }
  } while (FindNextFileA(search.get(), &data) != FALSE);
  return true;
}

// Every byte sequence that the ANSI code page maps to characters reaches
// the Java side, which decodes with the same code page, unchanged.
bool isValidText(const std::string& text) {
  return text.empty() || MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, text.data(),
                                             static_cast<int>(text.size()), nullptr, 0) > 0;
}

}  // namespace launcher::platform

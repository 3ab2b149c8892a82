#include "platform/files.h"

#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/windows/described_error.h"
#include "platform/windows/owners.h"
#include "platform/windows/wide_text.h"

namespace launcher::platform {

// A directory search for the exact path: wildcards would turn it into a
// pattern that "finds" files of other names, so such a path never exists.
// The limit of MAX_PATH counts characters, which a path in UTF-8 takes up to
// three bytes for each, so the search is asked in UTF-16.
bool fileExists(const std::string& path) {
  const std::wstring wide = toWide(path);
  if (wide.empty() || wide.size() >= MAX_PATH || wide.find_first_of(L"*?") != std::wstring::npos) {
    return false;
  }
  WIN32_FIND_DATAW data;
  const FindHandle search(wide.c_str(), data);
  wchar_t fullPath[MAX_PATH];
  return search.isOpen() && GetFullPathNameW(wide.c_str(), MAX_PATH, fullPath, nullptr) != 0;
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

SystemError describedError(unsigned long code) {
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

FileState probeFile(const std::string& path, SystemError& error, std::size_t limit) {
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
  if (GetFileType(file.get()) != FILE_TYPE_DISK) {
    return FileState::NotRegular;
  }
  LARGE_INTEGER size{};
  return GetFileSizeEx(file.get(), &size) != FALSE &&
                 static_cast<unsigned long long>(size.QuadPart) > limit
             ? FileState::TooLarge
             : FileState::Readable;
}

bool listFolder(const std::string& folder, std::vector<std::string>& names) {
  // The folder is named in UTF-16, in which no second half of a double-byte
  // character can look like a backslash.
  std::wstring pattern = toWide(folder);
  if (!pattern.empty() && pattern.back() != L'\\' && pattern.back() != L'/') {
    pattern += L'\\';
  }
  pattern += L'*';
  WIN32_FIND_DATAW data;
  const FindHandle search(pattern.c_str(), data);
  if (!search.isOpen()) {
    return false;
  }
  names.clear();
  do {
    const std::wstring_view name = data.cFileName;
    if (name != L"." && name != L"..") {
      names.push_back(fromWide(name));
    }
  } while (FindNextFileW(search.get(), &data) != FALSE);
  return true;
}

// Every byte sequence that the ANSI code page maps to characters reaches
// the Java side, which decodes with the same code page, unchanged.
bool isValidText(const std::string& text) {
  return text.empty() || MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, text.data(),
                                             static_cast<int>(text.size()), nullptr, 0) > 0;
}

}  // namespace launcher::platform

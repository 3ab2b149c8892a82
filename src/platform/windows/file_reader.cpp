#include "platform/file_reader.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>

#include "platform/windows/owners.h"
#include "platform/windows/wide_text.h"

namespace launcher::platform {

namespace {

bool fail(SystemError* error, DWORD code) {
  if (error != nullptr) {
    error->code = static_cast<int>(code);
    error->detail.clear();
  }
  return false;
}

// Others may go on reading, writing and even deleting the file meanwhile,
// as they may while the java command reads it.
KernelHandle openForReading(const std::string& path) {
  return KernelHandle(CreateFileA(path.c_str(), GENERIC_READ,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
}

// The size of the file `file` opened, or false when it is none (a pipe or
// a console opened by name is no file to read) or it was not opened.
bool diskFileSize(const KernelHandle& file, std::uint64_t& size, SystemError* error) {
  if (!file.isOpen()) {
    return fail(error, GetLastError());
  }
  if (GetFileType(file.get()) != FILE_TYPE_DISK) {
    return fail(error, ERROR_INVALID_FUNCTION);
  }
  LARGE_INTEGER bytes{};
  if (!GetFileSizeEx(file.get(), &bytes)) {
    return fail(error, GetLastError());
  }
  size = static_cast<std::uint64_t>(bytes.QuadPart);
  return true;
}

bool readRegularFile(const std::string& path, std::string& content, std::size_t limit, bool whole,
                     SystemError* error) {
  const KernelHandle file = openForReading(path);
  std::uint64_t bytes = 0;
  if (!diskFileSize(file, bytes, error)) {
    return false;
  }
  if (whole && bytes > limit) {
    return fail(error, ERROR_FILE_TOO_LARGE);
  }
  content.assign(static_cast<std::size_t>(std::min<std::uint64_t>(bytes, limit)), '\0');
  std::size_t done = 0;
  while (done < content.size()) {
    const auto wanted = static_cast<DWORD>(std::min<std::size_t>(content.size() - done, 1u << 20));
    DWORD read = 0;
    if (!ReadFile(file.get(), content.data() + done, wanted, &read, nullptr)) {
      return fail(error, GetLastError());
    }
    if (read == 0) {
      break;
    }
    done += read;
  }
  content.resize(done);
  return true;
}

}  // namespace

bool readStream(const std::string& path, std::string& content, std::size_t limit,
                SystemError* error) {
  const KernelHandle file = openForReading(path);
  if (!file.isOpen()) {
    return fail(error, GetLastError());
  }
  if (GetFileType(file.get()) == FILE_TYPE_DISK) {
    return readRegularFile(path, content, limit, true, error);
  }
  // A device (NUL) or a pipe is read to its end; a pipe whose writer has
  // gone ends with a broken pipe, which is its end.
  content.clear();
  char chunk[65536];
  for (;;) {
    DWORD read = 0;
    if (!ReadFile(file.get(), chunk, sizeof chunk, &read, nullptr)) {
      const DWORD code = GetLastError();
      if (code == ERROR_BROKEN_PIPE || code == ERROR_HANDLE_EOF) {
        return true;
      }
      return fail(error, code);
    }
    if (read == 0) {
      return true;
    }
    if (content.size() + read > limit) {
      return fail(error, ERROR_FILE_TOO_LARGE);
    }
    content.append(chunk, read);
  }
}

bool readFile(const std::string& path, std::string& content, std::size_t limit,
              SystemError* error) {
  return readRegularFile(path, content, limit, true, error);
}

bool readFileStart(const std::string& path, std::string& content, std::size_t count) {
  return readRegularFile(path, content, count, false, nullptr);
}

bool RandomAccessFile::open(const std::string& path, SystemError* error) {
  close();
  // The wide call takes paths beyond MAX_PATH. Others may go on reading the
  // file and may delete it, but not write it while the launcher reads
  // parts that must fit together.
  KernelHandle file(CreateFileW(toWide(path).c_str(), GENERIC_READ,
                                FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!diskFileSize(file, size_, error)) {
    return false;
  }
  handle_ = reinterpret_cast<std::uintptr_t>(file.release());
  open_ = true;
  return true;
}

bool RandomAccessFile::read(std::uint64_t offset, std::size_t count, std::string& content,
                            SystemError* error) const {
  if (!open_ || offset > size_ || count > size_ - offset) {
    return fail(error, ERROR_INVALID_PARAMETER);
  }
  content.assign(count, '\0');
  std::size_t done = 0;
  while (done < count) {
    // The offset travels with each read, so no read depends on where the
    // one before left the file pointer.
    const std::uint64_t at = offset + done;
    OVERLAPPED position{};
    position.Offset = static_cast<DWORD>(at & 0xFFFFFFFFu);
    position.OffsetHigh = static_cast<DWORD>(at >> 32);
    const auto wanted = static_cast<DWORD>(std::min<std::size_t>(count - done, 1u << 20));
    DWORD length = 0;
    if (!ReadFile(reinterpret_cast<HANDLE>(handle_), content.data() + done, wanted, &length,
                  &position)) {
      return fail(error, GetLastError());
    }
    if (length == 0) {
      return fail(error, ERROR_HANDLE_EOF);
    }
    done += length;
  }
  return true;
}

void RandomAccessFile::close() {
  if (open_) {
    CloseHandle(reinterpret_cast<HANDLE>(handle_));
  }
  open_ = false;
  handle_ = 0;
  size_ = 0;
}

// The new file inherits the folder's access rules, which in the user's
// profile keep other users out.
bool writeFile(const std::string& path, const std::string& content, SystemError* error) {
  const std::wstring target = toWide(path);
  // A file its owner made read-only stays as it is, as it would if it were
  // written in place (Wine's MoveFileExW replaces it all the same).
  const DWORD attributes = GetFileAttributesW(target.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0) {
    return fail(error, ERROR_ACCESS_DENIED);
  }
  const std::wstring temporary =
      toWide(path + "." + std::to_string(GetCurrentProcessId()) + ".new");
  DeleteFileW(temporary.c_str());  // left by a process of this id long gone
  KernelHandle file(CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.isOpen()) {
    return fail(error, GetLastError());
  }
  const auto abandon = [&](DWORD code) {
    file.reset();
    DeleteFileW(temporary.c_str());
    return fail(error, code);
  };
  std::size_t done = 0;
  while (done < content.size()) {
    const auto wanted = static_cast<DWORD>(std::min<std::size_t>(content.size() - done, 1u << 20));
    DWORD written = 0;
    if (!WriteFile(file.get(), content.data() + done, wanted, &written, nullptr) || written == 0) {
      return abandon(written == 0 ? ERROR_DISK_FULL : GetLastError());
    }
    done += written;
  }
  if (!FlushFileBuffers(file.get())) {
    return abandon(GetLastError());
  }
  file.reset();
  if (!MoveFileExW(temporary.c_str(), target.c_str(),
                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    return abandon(GetLastError());
  }
  return true;
}

}  // namespace launcher::platform

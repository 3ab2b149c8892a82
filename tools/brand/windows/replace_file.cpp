/*
 * Replaces a file by writing the new bytes to a sibling file named after the target and the
 * process id, then moving it over the target. The target is touched only by that final move; on a
 * failed write or move the sibling is deleted. Each failure is reported as the failing step
 * followed by the system's message for the last error.
 */
#include "replace_file.h"

#include <windows.h>

#include <algorithm>
#include <string>

#include "platform/windows/owners.h"
#include "platform/windows/wide_text.h"

namespace brand {
namespace {

using launcher::platform::KernelHandle;

// Reads GetLastError before any other call can change it, then trims trailing line breaks and
// periods so the message ends cleanly after the step.
bool failed(std::string& error, const std::wstring& step) {
  const DWORD code = GetLastError();
  wchar_t* text = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::wstring reason = length > 0 ? std::wstring(text, length) : L"error " + std::to_wstring(code);
  LocalFree(text);
  while (!reason.empty() &&
         (reason.back() == L'\n' || reason.back() == L'\r' || reason.back() == L'.')) {
    reason.pop_back();
  }
  error = launcher::platform::fromWide(step + L": " + reason, CP_UTF8);
  return false;
}

bool writeNewFile(const std::wstring& path, ByteView bytes, std::string& error) {
  // CREATE_NEW fails on any file already there, a link included.
  KernelHandle file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.isOpen()) {
    return failed(error, L"cannot create " + path);
  }
  std::size_t done = 0;
  while (done < bytes.size()) {
    // WriteFile takes a 32-bit count, so the bytes are written in chunks of at most 1 GiB.
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1U << 30));
    DWORD written = 0;
    if (WriteFile(file.get(), bytes.data() + done, chunk, &written, nullptr) == 0 || written == 0) {
      return failed(error, L"cannot write " + path);
    }
    done += written;
  }
  // Flush and close are checked because a write error can surface only there; release hands the
  // handle to CloseHandle so the owner does not close it a second time.
  if (FlushFileBuffers(file.get()) == 0 || CloseHandle(file.release()) == 0) {
    return failed(error, L"cannot write " + path);
  }
  return true;
}

}  // namespace

bool replaceFile(const std::filesystem::path& target, ByteView bytes, std::string& error) {
  // The process id in the name keeps two runs on the same target from using the same file.
  const std::wstring fresh =
      target.wstring() + L"." + std::to_wstring(GetCurrentProcessId()) + L".brand";
  if (!writeNewFile(fresh, bytes, error)) {
    DeleteFileW(fresh.c_str());
    return false;
  }
  // The new file keeps the old one's attributes (hidden, archive), which
  // the system does not carry over on a rename.
  const DWORD attributes = GetFileAttributesW(target.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES) {
    SetFileAttributesW(fresh.c_str(), attributes);
  }
  // MOVEFILE_WRITE_THROUGH makes the call return only after the move has been flushed to disk.
  if (MoveFileExW(fresh.c_str(), target.c_str(),
                  MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) == 0) {
    // The error is formatted before DeleteFileW, which could change the last error.
    failed(error, L"cannot replace it by " + fresh);
    DeleteFileW(fresh.c_str());
    return false;
  }
  return true;
}

}  // namespace brand

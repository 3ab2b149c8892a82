#include "platform/background.h"

#include <windows.h>

#include "platform/windows/owners.h"
#include "platform/windows/wide_text.h"

namespace launcher::platform {

namespace {

HANDLE handleOf(std::intptr_t value) { return reinterpret_cast<HANDLE>(value); }

// One argument as the C runtime of the new process splits it again:
// quotes around it when it holds blanks or quotes, a backslash before each
// quote, and the backslashes before a quote or the closing quote doubled.
std::wstring quoted(const std::wstring& argument) {
  if (!argument.empty() && argument.find_first_of(L" \t\"") == std::wstring::npos) {
    return argument;
  }
  std::wstring text = L"\"";
  std::size_t backslashes = 0;
  for (const wchar_t c : argument) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    text.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    backslashes = 0;
    text += c;
  }
  text.append(backslashes * 2, L'\\');
  return text + L"\"";
}

}  // namespace

FileLock::~FileLock() { release(); }

// A file opened without sharing cannot be opened again until every handle
// to it is closed, which the system does for a process that ends in any
// way. The handle is inheritable, so that a process started with it keeps
// the file open; only processes started with an explicit list of handles
// get it.
bool FileLock::acquire(const std::string& path) {
  release();
  SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  const HANDLE file = CreateFileW(toWide(path).c_str(), GENERIC_READ | GENERIC_WRITE, 0,
                                  &inheritable, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    return false;
  }
  handle_ = reinterpret_cast<std::intptr_t>(file);
  return true;
}

void FileLock::release() {
  if (held()) {
    CloseHandle(handleOf(handle_));
    handle_ = kNone;
  }
}

// The new process inherits exactly the handles it needs (its output file
// and the lock), named in a handle list: other inheritable handles of the
// launcher, such as its console, stay with the launcher.
bool startBackgroundProcess(const std::vector<std::string>& arguments,
                            const std::string& outputPath, const FileLock& handedOn) {
  if (arguments.empty()) {
    return false;
  }
  std::wstring commandLine;
  for (const std::string& argument : arguments) {
    commandLine += (commandLine.empty() ? L"" : L" ") + quoted(toWide(argument));
  }
  SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  const KernelHandle output(CreateFileW(toWide(outputPath).c_str(), GENERIC_WRITE, FILE_SHARE_READ,
                                        &inheritable, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                                        nullptr));
  const KernelHandle input(CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                       &inheritable, OPEN_EXISTING, 0, nullptr));
  if (!output.isOpen() || !input.isOpen()) {
    return false;
  }
  HANDLE inherited[3] = {output.get(), input.get(), handleOf(handedOn.handle())};
  const DWORD count = handedOn.held() ? 3 : 2;
  SIZE_T size = 0;
  InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
  std::string attributeBuffer(size, '\0');
  auto* attributes = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(attributeBuffer.data());
  if (InitializeProcThreadAttributeList(attributes, 1, 0, &size) == FALSE) {
    return false;
  }
  const bool listed =
      UpdateProcThreadAttribute(attributes, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, inherited,
                                count * sizeof(HANDLE), nullptr, nullptr) != FALSE;
  STARTUPINFOEXW startup{};
  startup.StartupInfo.cb = sizeof(startup);
  startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
  startup.StartupInfo.hStdInput = input.get();
  startup.StartupInfo.hStdOutput = output.get();
  startup.StartupInfo.hStdError = output.get();
  startup.lpAttributeList = attributes;
  PROCESS_INFORMATION process{};
  const bool started =
      listed && CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE,
                               CREATE_NO_WINDOW | CREATE_NEW_PROCESS_GROUP |
                                   BELOW_NORMAL_PRIORITY_CLASS | EXTENDED_STARTUPINFO_PRESENT,
                               nullptr, nullptr, &startup.StartupInfo, &process) != FALSE;
  DeleteProcThreadAttributeList(attributes);
  if (started) {
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  }
  return started;
}

}  // namespace launcher::platform

#include "platform/image.h"

#include <windows.h>

#include "platform/windows/owners.h"

namespace launcher::platform {

namespace {

// The machine field of a PE image's file header; false when the file holds
// no PE image.
bool readMachine(const std::string& path, WORD& machine) {
  const KernelHandle file(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  // Reads exactly `size` bytes at `offset`.
  const auto readAt = [&file](LONG offset, void* buffer, DWORD size) {
    DWORD read = 0;
    return SetFilePointer(file.get(), offset, nullptr, FILE_BEGIN) != INVALID_SET_FILE_POINTER &&
           ReadFile(file.get(), buffer, size, &read, nullptr) != FALSE && read == size;
  };
  IMAGE_DOS_HEADER dos{};
  if (!file.isOpen() || !readAt(0, &dos, sizeof dos) || dos.e_magic != IMAGE_DOS_SIGNATURE ||
      dos.e_lfanew <= 0) {
    return false;
  }
  struct {
    DWORD signature;
    IMAGE_FILE_HEADER header;
  } nt{};
  if (!readAt(dos.e_lfanew, &nt, sizeof nt) || nt.signature != IMAGE_NT_SIGNATURE) {
    return false;
  }
  machine = nt.header.Machine;
  return true;
}

// The launcher's own machine, from its image as the loader mapped it.
WORD ownMachine() {
  const auto* base = reinterpret_cast<const BYTE*>(GetModuleHandleA(nullptr));
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
  return nt->FileHeader.Machine;
}

}  // namespace

bool builtForAnotherProcessor(const std::string& libraryPath) {
  WORD machine = 0;
  return readMachine(libraryPath, machine) && machine != ownMachine();
}

}  // namespace launcher::platform

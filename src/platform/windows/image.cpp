#include "platform/image.h"

#include <windows.h>

#include <fstream>

namespace launcher::platform {

namespace {

// The machine field of a PE image's file header; false when the file holds
// no PE image.
bool readMachine(const std::string& path, WORD& machine) {
  std::ifstream file(path, std::ios::binary);
  IMAGE_DOS_HEADER dos{};
  if (!file.read(reinterpret_cast<char*>(&dos), sizeof dos) || dos.e_magic != IMAGE_DOS_SIGNATURE ||
      dos.e_lfanew <= 0) {
    return false;
  }
  DWORD signature = 0;
  IMAGE_FILE_HEADER header{};
  if (!file.seekg(dos.e_lfanew) ||
      !file.read(reinterpret_cast<char*>(&signature), sizeof signature) ||
      signature != IMAGE_NT_SIGNATURE ||
      !file.read(reinterpret_cast<char*>(&header), sizeof header)) {
    return false;
  }
  machine = header.Machine;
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

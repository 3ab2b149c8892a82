#include "platform/image.h"

#include <elf.h>

#include <cstring>

#include "platform/file_reader.h"

namespace launcher::platform {

namespace {

// The part of an ELF header that says which processor runs the code.
struct ElfTarget {
  bool valid = false;
  unsigned char wordSize = 0;   // ELFCLASS32 or ELFCLASS64
  unsigned char byteOrder = 0;  // ELFDATA2LSB or ELFDATA2MSB
  unsigned char machine[2] = {0, 0};
};

ElfTarget readElfTarget(const char* path) {
  std::string bytes;
  if (!readFileStart(path, bytes, EI_NIDENT + 4) || bytes.size() < EI_NIDENT + 4 ||
      std::memcmp(bytes.data(), ELFMAG, SELFMAG) != 0) {
    return {};
  }
  const auto* header = reinterpret_cast<const unsigned char*>(bytes.data());
  // e_machine follows e_ident and the two-byte e_type in both word sizes,
  // in the file's own byte order; comparing its bytes with the byte order
  // beside them is enough.
  return {true, header[EI_CLASS], header[EI_DATA], {header[EI_NIDENT + 2], header[EI_NIDENT + 3]}};
}

}  // namespace

bool builtForAnotherProcessor(const std::string& libraryPath) {
  static const ElfTarget own = readElfTarget("/proc/self/exe");
  const ElfTarget library = readElfTarget(libraryPath.c_str());
  return own.valid && library.valid &&
         (library.wordSize != own.wordSize || library.byteOrder != own.byteOrder ||
          std::memcmp(library.machine, own.machine, sizeof own.machine) != 0);
}

}  // namespace launcher::platform

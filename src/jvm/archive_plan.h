// What the launcher does with the class-data archive of one start: the
// record that the start fills before the VM is created and that the VM's
// end reads (see class_data_archive.h).
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

namespace launcher {

struct ClassDataArchivePlan {
  // Where the VM writes a new archive; empty when this start makes none.
  std::string temporaryPath;
  // The archive's folder, its name without size and extension, the start
  // of every name of the same executable and runtime, and the extension.
  std::string folder;
  std::string stem;
  std::string slotPrefix;
  std::string extension;
  // The first four bytes of a complete archive of this kind.
  std::uint32_t magic = 0;
  bool trace = false;
  // The VM's exit hook (the "exit" option), given when the VM writes an
  // archive: a program that calls System.exit never returns to the launcher.
  void* vmExitHook = nullptr;
  // Set by whichever end of the VM comes first: the exit hook or the
  // launcher's teardown.
  std::atomic<bool> concluded{false};
};

}  // namespace launcher

// What the launcher does with the class-data archive of one start: the
// record that the start fills before the VM is created and that the VM's
// end reads (see class_data_archive.h).
#pragma once

#include <atomic>
#include <string>
#include <vector>

#include "platform/background.h"

namespace launcher {

struct ClassDataArchivePlan {
  // The archive's folder, its name without size and extension, and the
  // start of every name of the same executable and runtime.
  std::string folder;
  std::string stem;
  std::string slotPrefix;
  bool trace = false;
  // A start that records which classes the program loads: the list the VM
  // writes, and the command that turns it into an archive once the program
  // has ended.
  std::string classListPath;
  std::vector<std::string> dumpCommand;
  // A start that uses an archive holds this lock while the VM runs; a
  // marker whose lock is free when the next start looks ended abnormally.
  std::string markerPath;
  platform::FileLock marker;
  // What the VM says about the archive, kept for the trace.
  std::string logPath;
  // Set by whichever end of the VM comes first: the process's exit (the
  // program called System.exit) or the launcher's teardown.
  std::atomic<bool> concluded{false};
};

}  // namespace launcher

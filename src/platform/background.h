// Work the launcher leaves to a process of its own after the program has
// ended, and the file locks through which starts of one executable learn
// what other processes are doing with a file in the cache folder.
//
//   FileLock lock;
//   if (lock.acquire(folder + "/x.lock")) {
//     startBackgroundProcess({java, "-version"}, folder + "/x.log", lock);
//   }   // the lock stays held by the new process until it ends
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace launcher::platform {

// An exclusive lock on a file, created private when missing. The system
// lets it go when the holder ends in any way, so a lock that can be taken
// again means that its last holder is gone, whether it ended normally or
// crashed.
class FileLock {
public:
  FileLock() = default;
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
  FileLock(FileLock&&) = delete;
  FileLock& operator=(FileLock&&) = delete;

  // False when another process holds the lock, or the file cannot be
  // opened (a link, a folder, no permission).
  bool acquire(const std::string& path);
  void release();
  bool held() const { return handle_ != kNone; }
  std::intptr_t handle() const { return handle_; }

private:
  static constexpr std::intptr_t kNone = -1;
  std::intptr_t handle_ = kNone;
};

// Starts `arguments` (the program's path first) as a process of its own
// that outlives the launcher: no console, no terminal, below normal
// priority, standard input empty and standard output and error written to
// `outputPath` (a new private file). The new process holds `handedOn` as
// well, so the lock stays held until that process ends. False when the
// process cannot be started.
bool startBackgroundProcess(const std::vector<std::string>& arguments,
                            const std::string& outputPath, const FileLock& handedOn);

}  // namespace launcher::platform

// The fake machine's files for the class-data archive: a map of paths with
// contents (fake::Platform::files), Windows path rules.
#include <map>

#include "fakes/fake_platform.h"
#include "platform/background.h"
#include "platform/cache_files.h"
#include "platform/process.h"

namespace launcher::platform {

FileStamp fileStamp(const std::string& path) {
  const auto found = fake::state().files.find(path);
  if (found == fake::state().files.end()) {
    return {};
  }
  const fake::Platform::File& file = found->second;
  return {file.folder ? FileKind::Folder : FileKind::Regular, file.content.size(), file.modified};
}

std::int64_t currentTime() { return fake::state().now; }

// The fake's lock handles are indexes into the held paths' order of
// creation; only the path matters to the tests.
namespace {
std::map<std::intptr_t, std::string>& lockPaths() {
  static std::map<std::intptr_t, std::string> paths;
  return paths;
}
}  // namespace

FileLock::~FileLock() { release(); }

// Releases first, so one FileLock holds at most one path. A path fails when this process holds it
// or a background start took it over. A missing file is created empty, as locking a file on disk
// would. Handles count up from 1 and are never reused.
bool FileLock::acquire(const std::string& path) {
  release();
  auto& state = fake::state();
  if (state.locksHeldElsewhere.count(path) > 0 || state.locksHeld.count(path) > 0) {
    return false;
  }
  if (state.files.count(path) == 0) {
    state.files[path] = {"", state.now, false};
  }
  state.locksHeld.insert(path);
  static std::intptr_t next = 0;
  handle_ = ++next;
  lockPaths()[handle_] = path;
  return true;
}

// Only locksHeld is cleared. A path handed to a background process stays in locksHeldElsewhere, so
// later acquires of it still fail.
void FileLock::release() {
  if (held()) {
    fake::state().locksHeld.erase(lockPaths()[handle_]);
    lockPaths().erase(handle_);
    handle_ = kNone;
  }
}

// The recorded start is the arguments with the output path appended, e.g. {"a", "b"} becomes {"a",
// "b", out}. The output file appears empty at once.
bool startBackgroundProcess(const std::vector<std::string>& arguments,
                            const std::string& outputPath, const FileLock& handedOn) {
  auto& state = fake::state();
  if (state.refuseBackground) {
    return false;
  }
  std::vector<std::string> start = arguments;
  start.push_back(outputPath);
  state.backgroundStarts.push_back(start);
  state.files[outputPath] = {"", state.now, false};
  if (handedOn.held()) {
    state.locksHeldElsewhere.insert(lockPaths()[handedOn.handle()]);
  }
  fake::record("background process: " + arguments.front());
  return true;
}

std::string cacheBaseFolder() { return fake::state().cacheBase; }

// Fails on any existing path, folders included, as an exclusive create would.
bool createNewFile(const std::string& path) {
  if (fake::state().refuseNewFiles || fake::state().files.count(path) > 0) {
    return false;
  }
  fake::state().files[path] = {"", fake::state().now, false};
  fake::record("file created: " + path);
  return true;
}

bool replaceFile(const std::string& from, const std::string& to) {
  auto& files = fake::state().files;
  const auto found = files.find(from);
  if (fake::state().refuseRenames || found == files.end()) {
    return false;
  }
  // Copied before the erase, which leaves `found` dangling. An existing `to` is overwritten.
  fake::Platform::File file = found->second;
  files.erase(found);
  files[to] = file;
  fake::record("file renamed: " + from + " -> " + to);
  return true;
}

bool removeFile(const std::string& path) {
  const bool removed = fake::state().files.erase(path) > 0;
  if (removed) {
    fake::record("file removed: " + path);
  }
  return removed;
}

// Never fails and leaves `error` untouched. It stamps the fake clock's time and turns any folder
// entry at the path into a regular file.
bool writeFile(const std::string& path, const std::string& content, SystemError* /*error*/) {
  fake::state().files[path] = {content, fake::state().now, false};
  fake::record("file written: " + path);
  return true;
}

bool readFileStart(const std::string& path, std::string& content, std::size_t count) {
  const auto found = fake::state().files.find(path);
  if (found == fake::state().files.end() || found->second.folder) {
    return false;
  }
  // A count past the end gives the whole content: "abcdef" with 3 gives "abc", and with 10 gives
  // "abcdef".
  content = found->second.content.substr(0, count);
  return true;
}

std::string currentDirectory() { return fake::state().currentDirectory; }

std::uint32_t currentProcessId() { return fake::state().processId; }

}  // namespace launcher::platform

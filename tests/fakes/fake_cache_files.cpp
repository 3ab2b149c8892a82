// The fake machine's files for the class-data archive: a map of paths with
// contents (fake::Platform::files), Windows path rules.
#include "fakes/fake_platform.h"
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

std::string cacheBaseFolder() { return fake::state().cacheBase; }

bool createNewFile(const std::string& path) {
  if (fake::state().refuseNewFiles || fake::state().files.count(path) > 0) {
    return false;
  }
  fake::state().files[path] = {};
  fake::record("file created: " + path);
  return true;
}

bool replaceFile(const std::string& from, const std::string& to) {
  auto& files = fake::state().files;
  const auto found = files.find(from);
  if (fake::state().refuseRenames || found == files.end()) {
    return false;
  }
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

bool readFileStart(const std::string& path, std::string& content, std::size_t count) {
  const auto found = fake::state().files.find(path);
  if (found == fake::state().files.end() || found->second.folder) {
    return false;
  }
  content = found->second.content.substr(0, count);
  return true;
}

std::string currentDirectory() { return fake::state().currentDirectory; }

std::uint32_t currentProcessId() { return fake::state().processId; }

}  // namespace launcher::platform

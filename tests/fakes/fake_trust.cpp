// The trust rule on the fake machine: a path is there when the fake knows
// it as a file, a folder or an INI file (the levels above it need not be
// known), and refused when it or a level between it and the base is listed
// in fake::Platform::untrusted.
#include "fakes/fake_platform.h"
#include "platform/files.h"
#include "platform/trust.h"

namespace launcher::platform {

namespace {

bool present(const std::string& path) {
  const fake::Platform& state = fake::state();
  return state.existingFiles.count(path) > 0 || state.files.count(path) > 0 ||
         state.iniFiles.count(path) > 0;
}

// `base`, then every level below it down to `path`.
std::vector<std::string> levels(const std::string& base, const std::string& path) {
  std::vector<std::string> all{base};
  for (std::size_t at = path.find('\\', base.size()); at != std::string::npos;
       at = path.find('\\', at + 1)) {
    if (at > base.size()) {
      all.push_back(path.substr(0, at));
    }
  }
  if (path != base) {
    all.push_back(path);
  }
  return all;
}

TrustVerdict walk(const std::string& base, const std::string& path, bool create) {
  for (const std::string& level : levels(base, path)) {
    const auto refused = fake::state().untrusted.find(level);
    if (refused != fake::state().untrusted.end()) {
      return {Trust::Refused, refused->second};
    }
    if (create && !present(level)) {
      createDirectory(level);
    }
  }
  if (!present(path)) {
    return {Trust::Missing, path + " does not exist"};
  }
  return {Trust::Trusted, {}};
}

}  // namespace

TrustVerdict checkTrusted(const std::string& base, const std::string& path, PathKind /*kind*/) {
  return walk(base, path, false);
}

TrustVerdict makeTrustedFolder(const std::string& base, const std::string& folder,
                               bool /*makePrivate*/) {
  fake::state().trustedFolders.push_back(folder);
  return walk(base, folder, true);
}

// The fake's INI files are read by their names (see ProfileFile::use), so
// only the verdict counts here, and whether the file is one that cannot be
// read.
TrustVerdict readTrustedFile(const std::string& base, const std::string& path, std::string& content,
                             std::size_t /*limit*/) {
  content.clear();
  const TrustVerdict verdict = walk(base, path, false);
  if (verdict.trust == Trust::Trusted && fake::state().unreadableFiles.count(path) > 0) {
    return {Trust::Missing, path + " cannot be read"};
  }
  return verdict;
}

}  // namespace launcher::platform

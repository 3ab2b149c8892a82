// The Linux stand-in for the registry: an index of the runtime homes
// installed in the usual folders, built once per reading session and shown
// to the shared search under the registry's own key paths, so that the same
// roots, flags, window, ordering and preferred versions apply.
//
// How a home is presented, so that the search's rules yield that home:
// - A Development Kit (a folder with bin/javac) whose embedded jre folder
//   holds a VM library is a version under "Software\JavaSoft\Java
//   Development Kit\" with the kit's folder as JavaHome; the search appends
//   jre/ as it does for every kit registered there.
// - Every other Development Kit that holds a VM library (all kits since
//   Java 9) is a version under "Software\JavaSoft\JDK\" with its own folder
//   as JavaHome.
// - A Runtime Environment (no bin/javac) that holds a VM library is a
//   version under "Software\JavaSoft\JRE\", as Java 9 and later register.
// A version is named by JAVA_VERSION of the home's release file, else by the
// folder's name; a name already taken under the same root gets a suffix of
// letters, " (a)", " (b)", ..., which adds no number to the version it reads
// as and keeps names short however many homes share a version. A name that
// reads as no version (no number in it, a number no version has, or too
// long for a key name) leaves its home out, with a note for the decision
// trace, rather than ending the list for every home after it. A home
// reached under several names (symbolic links) is listed once, by its
// canonical path, which is also its JavaHome.
#include "platform/registry.h"

#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <map>
#include <set>
#include <vector>

#include "platform/environment.h"
#include "platform/file_reader.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/posix/owners.h"
#include "platform/release_file.h"
#include "platform/text.h"
#include "platform/trust.h"

namespace launcher::platform {

namespace {

// Lets tests scan a generated tree instead of the machine's folders: a list
// of folders separated by ':'. The launcher itself has no option for it.
const char* const kTestFoldersVariable = "QV_LAUNCHER_TEST_RUNTIME_FOLDERS";

const char* const kClassicKitRoot = "software\\javasoft\\java development kit";
const char* const kKitRoot = "software\\javasoft\\jdk";
const char* const kRuntimeRoot = "software\\javasoft\\jre";

struct IndexKey {
  std::vector<std::string> subkeys;
  std::map<std::string, std::string> values;  // names in lower case
};

// The key path as the index keeps it: lower case, no trailing separator.
std::string indexPath(const std::string& path) {
  std::string normal = toLowerAscii(path);
  while (!normal.empty() && normal.back() == '\\') {
    normal.pop_back();
  }
  return normal;
}

// A folder whose subfolders are runtime homes. The homes in a per-user
// folder must pass the trust rule: HOME names whatever the environment
// says, which for a start by root (sudo -E, su) may be another user's home.
struct ScannedFolder {
  std::string path;
  bool perUser = false;
};

// Where distributions install runtimes, and where people keep the ones they
// pick themselves (SDKMAN below ~/.sdkman, IDE downloads in ~/.jdks).
std::vector<ScannedFolder> scannedFolders() {
  const std::string list = environmentValue(kTestFoldersVariable);
  if (list.empty()) {
    std::vector<ScannedFolder> folders{
        {"/usr/lib/jvm"}, {"/usr/lib64/jvm"}, {"/usr/java"}, {"/opt/java"}, {"/usr/local/java"}};
    const std::string home = environmentValue("HOME");
    if (!home.empty()) {
      folders.push_back({home + "/.sdkman/candidates/java", true});
      folders.push_back({home + "/.jdks", true});
    }
    return folders;
  }
  std::vector<ScannedFolder> folders;
  for (std::size_t start = 0; start <= list.size();) {
    const std::size_t end = std::min(list.find(':', start), list.size());
    if (end > start) {
      folders.push_back({list.substr(start, end - start)});
    }
    start = end + 1;
  }
  return folders;
}

// The entries of one folder, sorted so that the index lists them the same
// way on every run.
std::vector<std::string> folderEntries(const std::string& folder) {
  std::vector<std::string> names;
  listFolder(folder, names);
  std::sort(names.begin(), names.end());
  return names;
}

bool canonicalFolder(const std::string& path, std::string& canonical) {
  char resolved[PATH_MAX];
  struct stat status {};
  if (realpath(path.c_str(), resolved) == nullptr || stat(resolved, &status) != 0 ||
      !S_ISDIR(status.st_mode)) {
    return false;
  }
  canonical = resolved;
  return true;
}

// True when `home` (ending in a separator) holds a VM library of any kind.
// The location rule of the search is asked with a wildcard kind, so that
// the index and the search agree on where libraries lie.
bool holdsVmLibrary(const std::string& home) {
  const std::string library = vmLibraryLocation("*");
  const std::size_t star = library.find('*');
  const std::string kindsFolder = home + library.substr(0, star);
  const std::string fileName = library.substr(star + 1);
  for (const std::string& kind : folderEntries(kindsFolder)) {
    std::string candidate = kindsFolder;
    candidate += kind;
    candidate += fileName;
    if (fileExists(candidate)) {
      return true;
    }
  }
  return false;
}

// JAVA_VERSION of the home's release file; empty when there is none.
std::string versionOfHome(const std::string& home) {
  std::string release;
  // A release file is a few hundred bytes; one of more than a megabyte is
  // not a release file.
  readFile(home + "release", release, std::size_t{1} << 20);
  return releaseVersion(release);
}

// The n-th repetition of a name as letters (a, b, ..., z, aa, ab, ...):
// a suffix of letters adds no number to the version the name reads as.
std::string repetitionSuffix(std::size_t repetition) {
  std::string letters;
  for (; repetition > 0; repetition = (repetition - 1) / 26) {
    letters.insert(letters.begin(), static_cast<char>('a' + (repetition - 1) % 26));
  }
  return " (" + letters + ")";
}

}  // namespace

struct MachineRegistry::Index {
  std::map<std::string, IndexKey> keys;
  std::map<std::string, std::size_t> repetitions;  // root and lower-case name -> times seen

  void add(const std::string& root, const std::string& name, const std::string& javaHome) {
    const std::string path = root + '\\' + toLowerAscii(name);
    const std::size_t repetition = repetitions[path]++;
    const std::string unique = repetition == 0 ? name : name + repetitionSuffix(repetition);
    keys[root].subkeys.push_back(unique);
    keys[root + '\\' + toLowerAscii(unique)].values["javahome"] = javaHome;
  }
};

MachineRegistry::MachineRegistry() {
  auto index = std::make_unique<Index>();
  std::set<std::string> seen;
  for (const ScannedFolder& scanned : scannedFolders()) {
    const std::string& folder = scanned.path;
    std::string trustBase;
    if (scanned.perUser && !canonicalFolder(folder, trustBase)) {
      continue;
    }
    for (const std::string& entry : folderEntries(folder)) {
      std::string path = folder;
      path += kDirSeparator;
      path += entry;
      std::string canonical;
      if (!canonicalFolder(path, canonical) || !seen.insert(canonical).second) {
        continue;
      }
      if (scanned.perUser) {
        // The folder with its links resolved is the base, so that a link
        // within it (SDKMAN's "current") is judged by where it leads; a
        // link that leads out of it is judged from the root down.
        const bool within = canonical.compare(0, trustBase.size() + 1, trustBase + "/") == 0;
        const TrustVerdict verdict =
            checkTrusted(within ? trustBase : "/", canonical, PathKind::Folder);
        if (verdict.trust != Trust::Trusted) {
          notes_.push_back("runtime home " + canonical + ": left out, " + verdict.reason);
          continue;
        }
      }
      const std::string home = canonical + kDirSeparator;
      const std::string embedded = home + "jre" + kDirSeparator;
      const bool kit = fileExists(home + "bin" + kDirSeparator + "javac");
      const char* root = nullptr;
      if (kit && holdsVmLibrary(embedded)) {
        root = kClassicKitRoot;
      } else if (holdsVmLibrary(home)) {
        root = kit ? kKitRoot : kRuntimeRoot;
      } else {
        continue;
      }
      std::string name = versionOfHome(home);
      if (name.empty()) {
        name = canonical.substr(canonical.rfind(kDirSeparator) + 1);
      }
      if (!isVersionName(name)) {
        notes_.push_back("runtime home " + canonical + ": left out, its version \"" +
                         name.substr(0, 80) + (name.size() > 80 ? "..." : "") +
                         "\" cannot be read");
        continue;
      }
      index->add(root, name, canonical);
    }
  }
  index_ = std::move(index);
}

MachineRegistry::~MachineRegistry() = default;

namespace {

// A key's handle is the address of its entry in the session's index.
const IndexKey* asKey(std::uintptr_t handle) {
  return reinterpret_cast<const IndexKey*>(handle);  // NOLINT(performance-no-int-to-ptr)
}

}  // namespace

bool RegistryKey::open(const MachineRegistry& machine, const std::string& path) {
  close();
  const auto found = machine.index()->keys.find(indexPath(path));
  if (found == machine.index()->keys.end()) {
    return false;
  }
  handle_ = reinterpret_cast<std::uintptr_t>(&found->second);
  return true;
}

bool RegistryKey::subkeyName(std::uint32_t index, std::string& name) const {
  // The registry's own limit: a name must fit 260 characters with its NUL.
  if (handle_ == 0 || index >= asKey(handle_)->subkeys.size() ||
      asKey(handle_)->subkeys[index].size() >= 260) {
    return false;
  }
  name = asKey(handle_)->subkeys[index];
  return true;
}

bool RegistryKey::readString(const std::string& valueName, std::string& value) const {
  if (handle_ == 0) {
    return false;
  }
  const auto found = asKey(handle_)->values.find(toLowerAscii(valueName));
  if (found == asKey(handle_)->values.end() || found->second.empty()) {
    return false;
  }
  value = found->second;
  return true;
}

// Keys point into the session's index, which owns everything.
void RegistryKey::close() { handle_ = 0; }

namespace {

// The groups of homes the index presents under each root; the JRockit
// roots and the classic runtime root hold none here, but the trace names
// them all the same.
std::string groupOf(const std::string& rootPath) {
  const std::string path = indexPath(rootPath);
  if (path == kClassicKitRoot) {
    return "Development Kits with a jre folder";
  }
  if (path == kKitRoot) {
    return "Development Kits";
  }
  if (path == kRuntimeRoot) {
    return "Runtime Environments";
  }
  if (path == "software\\javasoft\\java runtime environment") {
    return "Runtime Environments of the classic kind";
  }
  return path.find("jrockit") != std::string::npos
             ? (path.find("development") != std::string::npos ? "JRockit Development Kits"
                                                              : "JRockit Runtime Environments")
             : rootPath;
}

}  // namespace

std::string rootTraceName(const std::string& rootPath) {
  return "runtime homes of " + groupOf(rootPath);
}

std::string versionTraceName(const std::string& rootPath, const std::string& name) {
  return "runtime home " + name + " of " + groupOf(rootPath);
}

std::string versionCountText(std::size_t count) { return std::to_string(count) + " found"; }

}  // namespace launcher::platform

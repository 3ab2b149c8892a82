// The registry, the image check and the environment of the fake platform,
// with the Windows rules: key names compared without regard to case, values
// read up to their first NUL, and a value of size 0 counting as unreadable.
#include "fakes/fake_platform.h"
#include "platform/environment.h"
#include "platform/image.h"
#include "platform/registry.h"

namespace launcher {

namespace {

// Registry map keys use this form: ASCII upper case is lowered and trailing backslashes are cut,
// so "HKLM\Software\" and "hklm\software" find the same key.
std::string keyPath(std::string path) {
  for (char& c : path) {
    if (c >= 'A' && c <= 'Z') {
      c = static_cast<char>(c - 'A' + 'a');
    }
  }
  while (!path.empty() && path.back() == '\\') {
    path.pop_back();
  }
  return path;
}

// A handle is the address of a key's data inside the std::map, which stays valid while the map
// keeps that entry.
const fake::RegistryKeyData* asKey(std::uintptr_t handle) {
  return reinterpret_cast<const fake::RegistryKeyData*>(handle);
}

}  // namespace

namespace fake {

// A key that exists already returns at once, so its name is never listed twice among its parent's
// subkeys. Otherwise the parent is made first, then the last level is added to it in its given
// case: "A\B\C" creates a, a\b and a\b\c, and lists "B" under a and "C" under a\b.
void addRegistryKey(const std::string& path) {
  std::string trimmed = path;
  while (!trimmed.empty() && trimmed.back() == '\\') {
    trimmed.pop_back();
  }
  if (state().registry.count(keyPath(trimmed)) > 0) {
    return;
  }
  state().registry[keyPath(trimmed)];
  const std::size_t separator = trimmed.rfind('\\');
  if (separator != std::string::npos) {
    const std::string parent = trimmed.substr(0, separator);
    addRegistryKey(parent);
    state().registry[keyPath(parent)].subkeys.push_back(trimmed.substr(separator + 1));
  }
}

void registerVersion(const std::string& root, const std::string& name,
                     const std::string& javaHome) {
  const std::string path = keyPath(root) + "\\" + name;
  addRegistryKey(path);
  // Stored in lower case because readString looks the value name up through keyPath.
  state().registry[keyPath(path)].values["javahome"] = javaHome;
}

}  // namespace fake

namespace platform {

struct MachineRegistry::Index {};

MachineRegistry::MachineRegistry() = default;
MachineRegistry::~MachineRegistry() = default;

// Closing first leaves the handle at 0 when the path is unknown.
bool RegistryKey::open(const MachineRegistry& /*machine*/, const std::string& path) {
  close();
  const auto found = fake::state().registry.find(keyPath(path));
  if (found == fake::state().registry.end()) {
    return false;
  }
  handle_ = reinterpret_cast<std::uintptr_t>(&found->second);
  return true;
}

bool RegistryKey::subkeyName(std::uint32_t index, std::string& name) const {
  const std::vector<std::string>& subkeys = asKey(handle_)->subkeys;
  // An index past the end ends the enumeration, and so does a name of 260 characters or more.
  if (index >= subkeys.size() || subkeys[index].size() >= 260) {
    return false;
  }
  name = subkeys[index];
  return true;
}

bool RegistryKey::readString(const std::string& valueName, std::string& value) const {
  const auto found = asKey(handle_)->values.find(keyPath(valueName));
  // Empty data counts as unreadable, and the text stops at the first NUL: "C:\Java" followed by a
  // NUL and "x" reads as "C:\Java".
  if (found == asKey(handle_)->values.end() || found->second.empty()) {
    return false;
  }
  value = found->second.substr(0, found->second.find('\0'));
  return true;
}

void RegistryKey::close() { handle_ = 0; }

bool builtForAnotherProcessor(const std::string& libraryPath) {
  return fake::state().foreignLibraries.count(libraryPath) > 0;
}

std::string rootTraceName(const std::string& rootPath) { return "root " + rootPath; }

std::string versionTraceName(const std::string& rootPath, const std::string& name) {
  return "entry " + rootPath + name;
}

std::string versionCountText(std::size_t count) { return std::to_string(count) + " subkeys"; }

}  // namespace platform
}  // namespace launcher

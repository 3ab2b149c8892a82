#include "platform/registry.h"

#include <windows.h>

namespace launcher::platform {

// The Windows registry needs no session state: every key is opened below
// HKEY_LOCAL_MACHINE as it is asked for.
struct MachineRegistry::Index {};

MachineRegistry::MachineRegistry() = default;
MachineRegistry::~MachineRegistry() = default;

namespace {

HKEY asKey(std::uintptr_t handle) { return reinterpret_cast<HKEY>(handle); }

}  // namespace

bool RegistryKey::open(const MachineRegistry& /*machine*/, const std::string& path) {
  close();
  std::string subKey = path;
  if (!subKey.empty() && subKey.back() == '\\') {
    subKey.pop_back();
  }
  // KEY_READ without a view flag reads the view of the executable's own
  // bitness: a 32-bit launcher sees the runtimes registered for 32-bit
  // programs, whose jvm.dll it can load, and a 64-bit one the others.
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, subKey.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) {
    return false;
  }
  handle_ = reinterpret_cast<std::uintptr_t>(key);
  return true;
}

bool RegistryKey::subkeyName(std::uint32_t index, std::string& name) const {
  char buffer[260];
  DWORD size = sizeof buffer;
  if (handle_ == 0 || RegEnumKeyExA(asKey(handle_), index, buffer, &size, nullptr, nullptr, nullptr,
                                    nullptr) != ERROR_SUCCESS) {
    return false;
  }
  name.assign(buffer, size);
  return true;
}

bool RegistryKey::readString(const std::string& valueName, std::string& value) const {
  DWORD size = 0;
  if (handle_ == 0 ||
      RegQueryValueExA(asKey(handle_), valueName.c_str(), nullptr, nullptr, nullptr, &size) !=
          ERROR_SUCCESS ||
      size == 0) {
    return false;
  }
  std::string data(size, '\0');
  if (RegQueryValueExA(asKey(handle_), valueName.c_str(), nullptr, nullptr,
                       reinterpret_cast<BYTE*>(data.data()), &size) != ERROR_SUCCESS) {
    return false;
  }
  // The data need not end in a NUL, and its type is not looked at: the text
  // is what was read, up to the first NUL if there is one.
  data.resize(size < data.size() ? size : data.size());
  value = data.substr(0, data.find('\0'));
  return true;
}

void RegistryKey::close() {
  if (handle_ != 0) {
    RegCloseKey(asKey(handle_));
    handle_ = 0;
  }
}

std::string rootTraceName(const std::string& rootPath) { return "root " + rootPath; }

std::string versionTraceName(const std::string& rootPath, const std::string& name) {
  return "entry " + rootPath + name;
}

std::string versionCountText(std::size_t count) { return std::to_string(count) + " subkeys"; }

}  // namespace launcher::platform

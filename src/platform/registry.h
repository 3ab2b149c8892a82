// Read access to the machine's registered Java runtimes. On Windows these are
// keys below HKEY_LOCAL_MACHINE in the view of the executable's own bitness;
// on Linux they are an index of the runtime folders installed in the usual
// places, presented under the same key paths (see posix/registry.cpp).
//
//   MachineRegistry machine;
//   RegistryKey root;
//   std::string name;
//   if (root.open(machine, "Software\\JavaSoft\\JDK\\")) { root.subkeyName(0, name); }
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace launcher::platform {

// One reading session of the machine's registrations. Keys opened through it
// must not outlive it: on Linux it owns the index they point into.
class MachineRegistry {
public:
  MachineRegistry();
  ~MachineRegistry();
  MachineRegistry(const MachineRegistry&) = delete;
  MachineRegistry& operator=(const MachineRegistry&) = delete;
  MachineRegistry(MachineRegistry&&) = delete;
  MachineRegistry& operator=(MachineRegistry&&) = delete;

  // What an implementation keeps for the session; nothing on Windows.
  struct Index;
  const Index* index() const { return index_.get(); }

  // What the session left out and why, as whole lines of the decision
  // trace (the Linux index: runtime homes whose version cannot be read).
  const std::vector<std::string>& notes() const { return notes_; }

private:
  std::unique_ptr<const Index> index_;
  std::vector<std::string> notes_;
};

// The decision trace's words for what the search reads: registry keys and
// their subkeys on Windows; on Linux, where the index presents the runtime
// homes it found under the registry's key paths, the groups of homes and the
// homes, so that the trace speaks of what is on the machine.
//   rootTraceName("Software\\JavaSoft\\JDK\\")  Windows: "root Software\JavaSoft\JDK\"
//                                              Linux: "runtime homes of Development Kits"
std::string rootTraceName(const std::string& rootPath);
// One version below a root: "entry <root path><name>" on Windows, "runtime
// home <name> of <group>" on Linux.
std::string versionTraceName(const std::string& rootPath, const std::string& name);
// How many versions a root lists: "N subkeys" on Windows, "N found" on Linux.
std::string versionCountText(std::size_t count);

// One open key, closed when the owner goes.
class RegistryKey {
public:
  RegistryKey() = default;
  ~RegistryKey() { close(); }
  RegistryKey(const RegistryKey&) = delete;
  RegistryKey& operator=(const RegistryKey&) = delete;
  RegistryKey(RegistryKey&&) = delete;
  RegistryKey& operator=(RegistryKey&&) = delete;

  // Opens `path` (backslashes between names, a trailing one allowed) below
  // the machine root for reading; a key already open is closed first.
  bool open(const MachineRegistry& machine, const std::string& path);

  // The name of subkey `index` in the order the key lists them; false when
  // there is no such subkey or its name does not fit 260 characters.
  bool subkeyName(std::uint32_t index, std::string& name) const;

  // The string value `valueName` up to its first NUL; false when the value
  // is missing, has no data, or cannot be read.
  bool readString(const std::string& valueName, std::string& value) const;

  void close();

private:
  std::uintptr_t handle_ = 0;
};

}  // namespace launcher::platform

// The class-data archive the launcher keeps for a program when "Class Data
// Archive" is "auto": an archive of the program's own loaded classes that
// the VM maps at start-up instead of loading and verifying them again.
//
//   prepareClassDataArchive(plan, start, &classPathEntries, options);  // in buildVmOptionList
//   ... the VM runs and ends ...
//   finishClassDataArchive(plan, vmRan);
//
// The first start has the VM record which classes the program loads; once
// the program has ended, a process of its own dumps the archive from that
// list, and a later start takes it into place under a name that records
// its size and time. Starts use it while it is that file, and a class path,
// runtime or VM parameter that changed makes a new one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace launcher {

struct ClassDataArchivePlan;

// What the archive's decision needs of a start besides its option list.
struct ArchiveStart {
  std::string setting;  // "Class Data Archive" as configured
  std::string executablePath;
  std::string jvmLibraryPath;
  std::string registeredVersion;
  std::string productName;
  std::string productCode;
  std::string mainClass;
  bool trace = false;
};

// What a runtime can use: JDK 13 and later a static archive of the
// program's classes (-XX:SharedArchiveFile), dumped from a class list.
enum class ArchiveKind { None, StaticArchive };

// The feature release a version text names: 17 for "17.0.2", 8 for
// "1.8.0_202"; 0 when the text starts with no number.
int featureRelease(const std::string& version);

ArchiveKind archiveKindFor(int featureRelease);

// The first of `options` with which the configuration manages class data
// sharing itself (-Xshare:off, -XX:SharedArchiveFile=..., -XX:AOTCache=...);
// empty when there is none.
std::string sharingOption(const std::vector<std::string>& options);

// A 64-bit FNV-1a hash: the fingerprint in an archive's name.
std::uint64_t fingerprint(const std::string& text);

// Decides what this start does with the archive and appends the options for
// it to `options`, the VM's options so far: use a complete archive, or have
// the VM write one. `classPathEntries` are those of the class path the VM
// gets, null when it gets none. With the key off, or when the start cannot
// have an archive (no class path, a folder on it, a runtime before JDK 13,
// parameters that manage sharing themselves), nothing changes; the decision
// trace says why.
void prepareClassDataArchive(ClassDataArchivePlan& plan, const ArchiveStart& start,
                             const std::vector<std::string>* classPathEntries,
                             std::vector<std::string>& options);

// After the VM has ended: lets go of the archive this start used, or hands
// the class list it recorded to a background process that dumps the
// archive. `vmRan` is false when the VM was never created.
void finishClassDataArchive(ClassDataArchivePlan& plan, bool vmRan);

}  // namespace launcher

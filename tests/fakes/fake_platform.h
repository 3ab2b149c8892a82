// A scripted platform for unit tests of the core. It follows the Windows
// path rules, keeps INI files in memory, records the calls the core makes,
// and can make a chosen call fail.
//
//   fake::reset();
//   fake::state().modulePathError = 5;   // the next module path lookup fails
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "instance/instance_link.h"
#include "instance/single_instance_block.h"
#include "platform/system_error.h"

namespace launcher {
class JavaVmAccess;
}

namespace launcher::fake {

using platform::SystemError;

enum class Language { English, German, Spanish };

struct ProfileWrite {
  std::string file, section, key, value;
};

// One registry key of the fake machine: its subkeys in the order they are
// enumerated, and its string values as raw data (NULs included).
struct RegistryKeyData {
  std::vector<std::string> subkeys;
  std::map<std::string, std::string> values;
};

// What the single-instance link of the fake machine does, and what it was
// asked.
struct InstanceLinkScript {
  InstanceRole role = InstanceRole::Off;
  bool turn = true;         // waitForTurn: false = the first instance ended first
  bool requestSent = true;  // sendRequest's result
  bool listens = false;     // beginListening's result (requests never come)
  int answer = 0;           // waitForAnswer's result
  std::string openedName;   // the instance name open() got
  std::vector<std::string> calls;
  SingleInstanceBlock block{};  // what the block's view shows
};

// The VM library of the fake machine (fake_vm.cpp): what its entry points
// answer, and what the launcher handed them.
struct VmScript {
  int createCode = 0;                      // JNI_CreateJavaVM's answer; 0 is JNI_OK
  int defaultStackSize = 0;                // what a version-1.1 defaults query fills in
  bool java9 = true;                       // a version-9 defaults query is answered with JNI_OK
  bool created = false;                    // JNI_CreateJavaVM was called
  std::vector<std::string> options;        // the options it was handed, in order
  bool exitHook = false;                   // the "exit" hook was among them
  std::vector<std::string> mainArguments;  // what main received
  bool mainCalled = false;
};

struct Platform {
  std::string modulePath = "C:\\App\\tool.exe";
  int modulePathError = 0;  // non-zero: modulePath fails with this code
  std::vector<std::string> arguments;
  Language language = Language::English;
  bool ntPlatform = true;
  std::string perUserBase = "C:\\Users\\u\\AppData\\Roaming";
  // INI files by path: section -> key -> raw value (names compared without
  // regard to case, as the real functions compare them).
  std::map<std::string, std::map<std::string, std::map<std::string, std::string>>> iniFiles;
  std::set<std::string> existingFiles;
  // Files that are there but cannot be read: code 0 means no regular file.
  std::map<std::string, SystemError> unreadableFiles;
  // Sizes of files that probeFile weighs against its limit (none: small).
  std::map<std::string, std::size_t> fileSizes;
  // Registry keys by path in lower case without a trailing backslash.
  std::map<std::string, RegistryKeyData> registry;
  std::set<std::string> foreignLibraries;  // VM libraries built for another processor
  std::map<std::string, std::string> environment;
  // Whole files that readFile finds, by path, and folder listings by folder.
  std::map<std::string, std::string> fileContents;
  std::map<std::string, std::vector<std::string>> folders;
  // Whether the VM takes its library folders from the search variable (as
  // on Linux) rather than from an option.
  bool vmReadsLibrarySearchVariable = false;

  std::vector<std::string> createdDirectories;
  std::vector<std::string> currentDirectories;
  std::vector<ProfileWrite> writes;
  SystemError failingWrite;  // non-zero code: writeProfileString fails so

  std::uint64_t totalPhysical = 1073741824;     // 1 GiB
  std::uint64_t availableVirtual = 2147352576;  // 2 GiB less 128 KiB
  int loadLibraryError = 0;                     // non-zero: loading fails with this code
  std::set<std::string> missingSymbols;
  std::vector<std::pair<std::string, int>> profileReads;  // key, buffer size
  int profileForgets = 0;                                 // ProfileFile::forget calls
  InstanceLinkScript instanceLink;
  int threadStarts = 0;  // threads the core asked for; none is started unless threadsRun
  // When set, a thread the core starts runs to its end inside start(), and
  // join gives its exit code.
  bool threadsRun = false;
  VmScript vm;
  // What the fake VM, the instance link, the shared block, threads and the
  // archive's files did, in order (fake::record). With `watchedAccess` set,
  // each entry says whether that VM access let threads reach the VM then.
  std::vector<std::string> events;
  JavaVmAccess* watchedAccess = nullptr;

  // --- Files of the class-data archive (fake_cache_files.cpp). Files and
  // folders by path: a file's size is the size of its content.
  struct File {
    std::string content;
    std::int64_t modified = 0;
    bool folder = false;
  };
  std::map<std::string, File> files;
  std::string cacheBase = "C:\\Users\\u\\AppData\\Local";
  std::string currentDirectory = "C:\\Work";
  std::uint32_t processId = 4242;
  bool refuseNewFiles = false;  // createNewFile fails
  bool refuseRenames = false;   // replaceFile fails
  std::int64_t now = 0;         // currentTime's answer
  // Lock files that other processes hold, and the locks this process holds.
  std::set<std::string> locksHeldElsewhere;
  std::set<std::string> locksHeld;
  // Background processes started: their arguments, then the output file.
  std::vector<std::vector<std::string>> backgroundStarts;
  bool refuseBackground = false;  // startBackgroundProcess fails

  // --- The trust rule (fake_trust.cpp): levels that fail it, with the
  // reason, and the folders the core asked to have made and checked.
  std::map<std::string, std::string> untrusted;
  std::vector<std::string> trustedFolders;
};

Platform& state();
void reset();

// Appends `event` to state().events.
void record(const std::string& event);

// The fake VM library's entry points, as findSymbol gives them.
void* fakeVmEntry(const char* name);

// Stores one value of an in-memory INI file.
void setIni(const std::string& file, const std::string& section, const std::string& key,
            const std::string& value);

// Registers version `name` under `root` with `javaHome` as the raw data of
// its JavaHome value (empty data makes the value's query fail, as a value
// of size 0 does).
void registerVersion(const std::string& root, const std::string& name, const std::string& javaHome);

// Creates `path` and its parents as keys without values.
void addRegistryKey(const std::string& path);

}  // namespace launcher::fake

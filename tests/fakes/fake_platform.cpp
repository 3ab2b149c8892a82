#include "fakes/fake_platform.h"

#include <condition_variable>
#include <cstdio>
#include <map>
#include <mutex>

#include "jvm/java_vm_access.h"
#include "platform/code_page.h"
#include "platform/console.h"
#include "platform/environment.h"
#include "platform/file_reader.h"
#include "platform/files.h"
#include "platform/library.h"
#include "platform/memory.h"
#include "platform/message_table.h"
#include "platform/message_text.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "platform/profile.h"
#include "platform/shared_memory.h"
#include "platform/sync.h"
#include "platform/system_error.h"
#include "platform/text.h"
#include "platform/thread.h"

namespace launcher {

namespace fake {

Platform& state() {
  static Platform platform;
  return platform;
}

void reset() { state() = Platform{}; }

void record(const std::string& event) {
  Platform& platform = state();
  std::string entry = event;
  if (platform.watchedAccess != nullptr) {
    entry += platform.watchedAccess->isOpen() ? " [VM reachable]" : " [VM not reachable]";
  }
  platform.events.push_back(entry);
}

void setIni(const std::string& file, const std::string& section, const std::string& key,
            const std::string& value) {
  state().iniFiles[file][platform::toLowerAscii(section)][platform::toLowerAscii(key)] = value;
}

}  // namespace fake

namespace platform {

bool modulePath(std::string& path, SystemError& error) {
  if (fake::state().modulePathError != 0) {
    error.code = fake::state().modulePathError;
    return false;
  }
  path = fake::state().modulePath;
  return true;
}

std::vector<std::string> commandLineArguments() { return fake::state().arguments; }

void useSystemLocale() {}

bool isNtPlatform() { return fake::state().ntPlatform; }

// The fake plays a Windows machine.
SystemErrorWording systemErrorWording() { return SystemErrorWording::Code; }

bool setCurrentDirectory(const std::string& folder) {
  fake::state().currentDirectories.push_back(folder);
  return true;
}

bool isLeadByte(unsigned char /*byte*/) { return false; }

const char* const kPerUserBaseVariables = "APPDATA";

std::string perUserBaseFolder() { return fake::state().perUserBase; }

bool fileExists(const std::string& path) { return fake::state().existingFiles.count(path) > 0; }

FileState probeFile(const std::string& path, SystemError& error, std::size_t limit) {
  const auto large = fake::state().fileSizes.find(path);
  if (large != fake::state().fileSizes.end() && large->second > limit) {
    return FileState::TooLarge;
  }
  const auto found = fake::state().unreadableFiles.find(path);
  if (found != fake::state().unreadableFiles.end()) {
    error = found->second;
    return found->second.code == 0 ? FileState::NotRegular : FileState::Unreadable;
  }
  return fake::state().iniFiles.count(path) > 0 || fake::state().existingFiles.count(path) > 0
             ? FileState::Readable
             : FileState::Missing;
}

bool isValidText(const std::string& text) { return isValidUtf8(text); }

const char* javaCharsetOfProcessText() { return ""; }

void writeText(StandardStream stream, const std::string& text) {
  std::FILE* file = stream == StandardStream::Output ? stdout : stderr;
  (void)std::fwrite(text.data(), 1, text.size(), file);
  (void)std::fflush(file);
}

// The core is tested as the console launcher; the windowed one is started
// under wine (tests/e2e/windows_windowed_test.sh).
bool isWindowedProgram() { return false; }

void connectStandardStreams() {}

// A file that is not in the fake's contents cannot be found (code 2, as
// Windows says it).
bool readFile(const std::string& path, std::string& content, std::size_t limit,
              SystemError* error) {
  const auto found = fake::state().fileContents.find(path);
  const int code = found == fake::state().fileContents.end() ? 2
                   : found->second.size() > limit            ? 223
                                                             : 0;
  if (code != 0) {
    if (error != nullptr) {
      *error = SystemError{code, "error " + std::to_string(code)};
    }
    return false;
  }
  content = found->second;
  return true;
}

// The fake has no pipes or devices: a stream reads as its file does.
bool readStream(const std::string& path, std::string& content, std::size_t limit,
                SystemError* error) {
  return readFile(path, content, limit, error);
}

// A file opened for reads in parts is one of readFile's: the handle points
// at its content, which stays where it is while the map keeps the file.
bool RandomAccessFile::open(const std::string& path, SystemError* error) {
  close();
  const auto found = fake::state().fileContents.find(path);
  if (found == fake::state().fileContents.end()) {
    if (error != nullptr) {
      *error = SystemError{2, "error 2"};
    }
    return false;
  }
  handle_ = reinterpret_cast<std::uintptr_t>(&found->second);
  size_ = found->second.size();
  open_ = true;
  return true;
}

bool RandomAccessFile::read(std::uint64_t offset, std::size_t count, std::string& content,
                            SystemError* error) const {
  const auto* file = reinterpret_cast<const std::string*>(handle_);
  if (!open_ || offset > file->size() || count > file->size() - offset) {
    if (error != nullptr) {
      *error = SystemError{87, "error 87"};
    }
    return false;
  }
  content = file->substr(static_cast<std::size_t>(offset), count);
  return true;
}

void RandomAccessFile::close() {
  open_ = false;
  handle_ = 0;
  size_ = 0;
}

// A folder given a listing of its own lists that; any other lists the
// class-data archive's files below it.
bool listFolder(const std::string& folder, std::vector<std::string>& names) {
  const auto found = fake::state().folders.find(folder);
  if (found != fake::state().folders.end()) {
    names = found->second;
    return true;
  }
  names.clear();
  const std::string prefix = folder + "\\";
  for (const auto& [path, file] : fake::state().files) {
    if (path.compare(0, prefix.size(), prefix) == 0 &&
        path.find('\\', prefix.size()) == std::string::npos) {
      names.push_back(path.substr(prefix.size()));
    }
  }
  return fake::state().files.count(folder) > 0;
}

bool createDirectory(const std::string& path) {
  fake::state().createdDirectories.push_back(path);
  fake::state().files[path].folder = true;
  return true;
}

// The fake reads its in-memory files anew for every value; what a read
// found is seen through readProfileString below.
struct ProfileFile::State {};
ProfileFile::ProfileFile(std::string path) : path_(std::move(path)) {}
ProfileFile::~ProfileFile() = default;
void ProfileFile::forget() { ++fake::state().profileForgets; }
// A file read through the trust rule is one of the fake's INI files all
// the same: its values are read by its name.
void ProfileFile::use(const std::string& /*bytes*/) {}
int ProfileFile::read(const std::string& section, const std::string& key, std::string& value,
                      int bufferSize) {
  return readProfileString(path_, section, key, value, bufferSize);
}

int readProfileString(const std::string& filePath, const std::string& section,
                      const std::string& key, std::string& value, int bufferSize) {
  fake::state().profileReads.emplace_back(key, bufferSize);
  value.clear();
  const auto file = fake::state().iniFiles.find(filePath);
  if (file != fake::state().iniFiles.end()) {
    const auto keys = file->second.find(platform::toLowerAscii(section));
    if (keys != file->second.end()) {
      const auto found = keys->second.find(platform::toLowerAscii(key));
      if (found != keys->second.end()) {
        value = found->second.substr(0, static_cast<std::size_t>(bufferSize - 1));
      }
    }
  }
  return static_cast<int>(value.size());
}

bool writeProfileString(const std::string& filePath, const std::string& section,
                        const std::string& key, const std::string& value, SystemError* error,
                        bool keepOtherLines) {
  if (fake::state().failingWrite.code != 0) {
    if (error != nullptr) {
      *error = fake::state().failingWrite;
    }
    return false;
  }
  if (!keepOtherLines) {
    fake::state().iniFiles.erase(filePath);
  }
  fake::state().writes.push_back({filePath, section, key, value});
  fake::setIni(filePath, section, key, value);
  return true;
}

std::string messageText(int id) {
  for (int i = 0; i < kMessageTableSize; ++i) {
    const MessageTableEntry& entry = kMessageTable[i];
    if (entry.id == id) {
      switch (fake::state().language) {
        case fake::Language::German:
          return entry.german;
        case fake::Language::Spanish:
          return entry.spanish;
        case fake::Language::English:
          return entry.english;
      }
    }
  }
  return {};
}

const char* const kProgramSearchVariable = "Path";
const char* const kLibrarySearchVariable = "Path";
const char kPathListSeparator = ';';

bool environmentVariable(const std::string& name, std::string& value) {
  const auto found = fake::state().environment.find(name);
  if (found == fake::state().environment.end()) {
    return false;
  }
  value = found->second;
  return true;
}

bool setEnvironmentVariable(const std::string& name, const std::string& value) {
  fake::state().environment[name] = value;
  return true;
}

void removeEnvironmentVariable(const std::string& name) { fake::state().environment.erase(name); }

bool vmReadsLibrarySearchVariable() { return fake::state().vmReadsLibrarySearchVariable; }

// Only whole %NAME% references of set variables are replaced; that is all
// the core's tests need of the expansion rules, which the platform tests
// check against the real functions.
bool expandEnvironment(std::string& text) {
  for (const auto& [name, value] : fake::state().environment) {
    const std::string reference = "%" + name + "%";
    for (std::size_t at = text.find(reference); at != std::string::npos;
         at = text.find(reference, at + value.size())) {
      text.replace(at, reference.size(), value);
    }
  }
  return true;
}

MemoryStatus memoryStatus() {
  return {fake::state().totalPhysical, fake::state().availableVirtual};
}

bool sameFile(const std::string& first, const std::string& second) { return first == second; }

const char* const kSplashScreenLibrary = "libsplashscreen.so";

bool loadLibrary(const std::string& /*path*/, void*& handle, SystemError& error) {
  if (fake::state().loadLibraryError != 0) {
    error.code = fake::state().loadLibraryError;
    return false;
  }
  handle = &fake::state();
  return true;
}

void* findSymbol(void* /*handle*/, const char* name, SystemError& error) {
  if (fake::state().missingSymbols.count(name) > 0) {
    error.code = 127;
    return nullptr;
  }
  return fake::fakeVmEntry(name);
}

// Threads are not scripted: unit tests of the core start none, so a start
// is counted and fails, as it would on a machine out of threads. With
// `threadsRun` the thread runs to its end within start instead.
namespace {
std::map<const Thread*, int>& exitCodes() {
  static std::map<const Thread*, int> codes;
  return codes;
}
}  // namespace

Thread::~Thread() { exitCodes().erase(this); }
bool Thread::start(Entry entry, void* argument, std::size_t /*stackSize*/) {
  ++fake::state().threadStarts;
  if (!fake::state().threadsRun || handle_ != 0) {
    return false;
  }
  handle_ = 1;
  exitCodes()[this] = entry(argument);
  return true;
}
int Thread::join() {
  if (handle_ == 0) {
    return -1;
  }
  handle_ = 0;
  fake::record("thread joined");
  const int code = exitCodes()[this];
  exitCodes().erase(this);
  return code;
}

// Every shared block of the fake machine is the single-instance script's.
SharedMemory::Opened SharedMemory::open(const std::string& /*name*/, std::size_t size) {
  open_ = true;
  handle_ = 1;
  view_ = &fake::state().instanceLink.block;
  size_ = size;
  return Opened::Existing;
}
void SharedMemory::release() {
  if (open_) {
    fake::record("shared block released");
  }
  open_ = false;
  handle_ = 0;
  view_ = nullptr;
}

// The lock and the event are real, from the C++ library: a test may use
// them from threads of its own.
struct Mutex::State {
  std::mutex mutex;
};
Mutex::Mutex() : state_(std::make_unique<State>()) {}
Mutex::~Mutex() = default;
void Mutex::lock() { state_->mutex.lock(); }
void Mutex::unlock() { state_->mutex.unlock(); }

struct Event::State {
  std::mutex mutex;
  std::condition_variable condition;
  bool set = false;
};
Event::Event() : state_(std::make_unique<State>()) {}
Event::~Event() = default;
void Event::set() {
  const std::lock_guard<std::mutex> lock(state_->mutex);
  state_->set = true;
  state_->condition.notify_all();
}
void Event::wait() {
  std::unique_lock<std::mutex> lock(state_->mutex);
  state_->condition.wait(lock, [this] { return state_->set; });
}
bool Event::waitFor(unsigned milliseconds) {
  std::unique_lock<std::mutex> lock(state_->mutex);
  return state_->condition.wait_for(lock, std::chrono::milliseconds(milliseconds),
                                    [this] { return state_->set; });
}

}  // namespace platform
}  // namespace launcher

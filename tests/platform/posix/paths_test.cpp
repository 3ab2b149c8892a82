// Path rules, message lookup and file details of the Linux layer.
#include "platform/paths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/cache_files.h"
#include "platform/files.h"
#include "platform/message_text.h"
#include "platform/profile.h"
#include "platform/text.h"

namespace launcher::platform {
namespace {

// Sets an environment variable for one scope and puts the old value back.
class ScopedEnv {
public:
  // The old value is copied into old_ because the pointer getenv returns may be overwritten by the
  // setenv below; a null value unsets the variable instead of setting it.
  ScopedEnv(const char* name, const char* value) : name_(name) {
    const char* old = std::getenv(name);
    hadValue_ = old != nullptr;
    old_ = hadValue_ ? old : "";
    value != nullptr ? setenv(name, value, 1) : unsetenv(name);
  }
  // hadValue_ is kept apart from old_, so a variable that was set to an empty string comes back
  // set and empty, and one that was unset comes back unset.
  ~ScopedEnv() { hadValue_ ? setenv(name_, old_.c_str(), 1) : unsetenv(name_); }
  // Copying is refused because two copies would each restore the same variable on destruction.
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
  // Only the pointer is kept, so the name must outlive the object; every use here passes a string
  // literal.
  const char* name_;
  std::string old_;
  bool hadValue_;
};

// Only a dot in the last path element counts: "/opt/my.apps/tool" gains ".ini" rather than cutting
// at "my.", and "tool.beta.bin" loses only ".bin".
TEST(PosixPaths, ConfigFileReplacesOrAddsTheExtensionOfTheFileName) {
  struct Case {
    const char* modulePath;
    const char* configPath;
  };
  const Case cases[] = {
      {"/opt/app/tool", "/opt/app/tool.ini"},
      {"/opt/app/tool.bin", "/opt/app/tool.ini"},
      {"/opt/app/tool.beta.bin", "/opt/app/tool.beta.ini"},
      {"/opt/my.apps/tool", "/opt/my.apps/tool.ini"},
  };
  for (const Case& c : cases) {
    std::string path;
    EXPECT_TRUE(configFilePathFor(c.modulePath, path)) << c.modulePath;
    EXPECT_EQ(path, c.configPath) << c.modulePath;
  }
}

TEST(PosixPaths, PerUserBaseFollowsTheXdgRules) {
  {
    // Scopes nest, so each ScopedEnv restores its variable in reverse order when its block ends.
    ScopedEnv xdg("XDG_CONFIG_HOME", "/x/config");
    EXPECT_EQ(perUserBaseFolder(), "/x/config");
  }
  // An empty XDG_CONFIG_HOME counts as unset, so the remaining rows fall back to HOME.
  ScopedEnv xdg("XDG_CONFIG_HOME", "");
  {
    ScopedEnv home("HOME", "/home/u");
    EXPECT_EQ(perUserBaseFolder(), "/home/u/.config");
    // This shadows the empty outer value until the block ends, showing that a relative path is
    // ignored in favour of HOME.
    ScopedEnv relative("XDG_CONFIG_HOME", "relative/config");
    EXPECT_EQ(perUserBaseFolder(), "/home/u/.config") << "a relative value is ignored";
  }
  // With XDG_CONFIG_HOME empty and HOME unset, there is no base, and the result is the empty
  // string rather than a relative folder.
  ScopedEnv home("HOME", nullptr);
  EXPECT_EQ(perUserBaseFolder(), "");
}

TEST(PosixPaths, CacheBaseFollowsTheXdgRules) {
  ScopedEnv home("HOME", "/home/u");
  // Each row's ScopedEnv is destroyed at the end of its iteration, so every row starts from the
  // same state: an absolute value is used as it stands, and a relative, empty or unset one falls
  // back to HOME/.cache.
  for (const auto& [value, expected] : {std::pair<const char*, const char*>{"/x/cache", "/x/cache"},
                                        {"relative/cache", "/home/u/.cache"},
                                        {"", "/home/u/.cache"},
                                        {nullptr, "/home/u/.cache"}}) {
    ScopedEnv xdg("XDG_CACHE_HOME", value);
    EXPECT_EQ(cacheBaseFolder(), expected) << (value == nullptr ? "unset" : value);
  }
  ScopedEnv xdg("XDG_CACHE_HOME", nullptr);
  ScopedEnv noHome("HOME", nullptr);
  EXPECT_EQ(cacheBaseFolder(), "");
  // An absolute path is one that starts with a slash; the empty string is not absolute.
  EXPECT_TRUE(isAbsolutePath("/opt/app.jar"));
  EXPECT_FALSE(isAbsolutePath("lib/app.jar"));
  EXPECT_FALSE(isAbsolutePath(""));
}

TEST(PosixPaths, ParentFolder) {
  std::string folder;
  // The same output string is reused; each call overwrites it.
  EXPECT_TRUE(parentFolder("/opt/app/tool", folder));
  EXPECT_EQ(folder, "/opt/app");
  // The parent of a top-level entry is "/" itself, not an empty string.
  EXPECT_TRUE(parentFolder("/tool", folder));
  EXPECT_EQ(folder, "/");
  // A bare name with no slash has no parent folder, and the call reports failure.
  EXPECT_FALSE(parentFolder("tool", folder));
}

TEST(PosixMessages, LanguageComesFromTheLocaleVariablesInOrder) {
  // Both stronger variables are unset first, so LANG alone decides the language, here German.
  ScopedEnv all("LC_ALL", nullptr);
  ScopedEnv messages("LC_MESSAGES", nullptr);
  ScopedEnv lang("LANG", "de_DE.UTF-8");
  EXPECT_EQ(messageText(210), "Main class in der INI-Datei nicht spezifiziert.");
  {
    // LC_MESSAGES outranks LANG, so Spanish wins while this block lasts.
    ScopedEnv spanish("LC_MESSAGES", "es_ES.UTF-8");
    // The literal is split after \xB3 because a hex escape runs on through any following hex
    // digits, and "d" would otherwise join it.
    EXPECT_EQ(messageText(208),
              "no obtuvo la via del m\xC3\xB3"
              "dulo")
        << "UTF-8";
    // LC_ALL outranks both and names the C locale, which gives the English text.
    ScopedEnv english("LC_ALL", "C.UTF-8");
    EXPECT_EQ(messageText(210), "Main class was not specified in INI file.");
  }
  // With an empty LANG and the other two unset, the text falls back to English.
  ScopedEnv empty("LANG", "");
  EXPECT_EQ(messageText(210), "Main class was not specified in INI file.");
  // A number with no message gives an empty string.
  EXPECT_EQ(messageText(204), "");
}

// The section is found regardless of case. A replaced key is rewritten as "Key=value" without the
// spaces around it. A new key is added at the end of its section, before the blank line. A last
// line with no newline gets one before the appended key. Every other line, including the padded "
// Main Class = Main ", stays byte for byte.
TEST(PosixProfile, AWriteLeavesEveryOtherLineByteForByte) {
  namespace fs = std::filesystem;
  const fs::path file = fs::temp_directory_path() / "launcher-posix-write.ini";
  const std::string before =
      "; comment\n[Java Runtime Environment]\n  Main Class = Main \nJRE Path = old \n\n"
      "[Application]\nOutput File=out.txt";
  // Binary mode keeps the bytes exactly as written, so the comparison below sees the writer's
  // newlines only.
  std::ofstream(file, std::ios::binary) << before;
  ASSERT_TRUE(writeProfileString(file.string(), "java runtime environment", "JRE Path", "/jre/"));
  ASSERT_TRUE(writeProfileString(file.string(), "Application", "Error File", "err.txt"));
  ASSERT_TRUE(
      writeProfileString(file.string(), "Java Runtime Environment", "Minimum Version", "17"));
  std::stringstream after;
  after << std::ifstream(file, std::ios::binary).rdbuf();
  EXPECT_EQ(after.str(),
            "; comment\n[Java Runtime Environment]\n  Main Class = Main \nJRE Path=/jre/\n"
            "Minimum Version=17\n\n[Application]\nOutput File=out.txt\nError File=err.txt\n");
  fs::remove(file);
}

// The write-back never writes through a link and never leaves half a file:
// a new private file replaces the old name, and a failed write leaves the
// old file as it was.
TEST(PosixProfile, AWriteReplacesTheNameWithANewPrivateFile) {
  namespace fs = std::filesystem;
  // The process id in the name keeps concurrent test processes out of each other's folders.
  const fs::path folder =
      fs::temp_directory_path() / ("launcher-replace-" + std::to_string(getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  const fs::path elsewhere = folder / "elsewhere";
  std::ofstream(elsewhere) << "untouched\n";
  const fs::path file = folder / "tool.ini";
  // tool.ini starts out as a link to elsewhere, so a write that followed the link would change
  // elsewhere's content.
  fs::create_symlink(elsewhere, file);

  // With the umask cleared, the 0600 checked below comes from the writer itself and not from the
  // process mask.
  const mode_t old = umask(0);
  SystemError error;
  EXPECT_TRUE(writeProfileString(file.string(), "S", "JRE Path", "/jre/", &error, false));
  umask(old);
  EXPECT_FALSE(fs::is_symlink(file));
  std::stringstream written;
  written << std::ifstream(file).rdbuf();
  EXPECT_EQ(written.str(), "[S]\nJRE Path=/jre/\n");
  std::stringstream kept;
  kept << std::ifstream(elsewhere).rdbuf();
  EXPECT_EQ(kept.str(), "untouched\n");
  struct stat status {};
  ASSERT_EQ(stat(file.c_str(), &status), 0);
  // Masking with 07777 drops the file type bits and keeps the permission, setuid, setgid and
  // sticky bits.
  EXPECT_EQ(status.st_mode & 07777, 0600U);
  std::vector<std::string> names;
  ASSERT_TRUE(listFolder(folder.string(), names));
  // The two names are elsewhere and the new tool.ini.
  EXPECT_EQ(names.size(), 2U) << "no temporary file stays behind";

  // A file in a folder that does not exist cannot be written; the error carries ENOENT and a
  // non-empty detail text.
  EXPECT_FALSE(
      writeProfileString((folder / "missing" / "tool.ini").string(), "S", "K", "v", &error));
  EXPECT_EQ(error.code, ENOENT);
  EXPECT_FALSE(error.detail.empty());
  fs::remove_all(folder);
}

TEST(PosixFiles, ExistenceOfFilesAndFolders) {
  // A folder counts as existing, and the empty path never does.
  EXPECT_TRUE(fileExists("/"));
  EXPECT_FALSE(fileExists(""));
  EXPECT_FALSE(fileExists("/nonexistent/launcher/path"));
}

}  // namespace
}  // namespace launcher::platform

namespace launcher::platform {
namespace {

namespace fs = std::filesystem;

// Each test gets its own folder named after the test. SetUp removes any leftover from an earlier
// run before creating the folder again.
class PosixFileTest : public testing::Test {
protected:
  void SetUp() override {
    folder = fs::temp_directory_path() /
             ("launcher-posix-" +
              std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(folder);
    fs::create_directories(folder);
  }
  void TearDown() override { fs::remove_all(folder); }

  // Writes in binary mode and returns the full path as a string, ready to pass to the functions
  // under test.
  std::string write(const std::string& name, const std::string& content) {
    const fs::path path = folder / name;
    std::ofstream(path, std::ios::binary) << content;
    return path.string();
  }

  static std::string contentOf(const std::string& path) {
    std::stringstream content;
    content << std::ifstream(path, std::ios::binary).rdbuf();
    return content.str();
  }

  fs::path folder;
};

// A start asks for some twenty values; the file is read and walked once for
// all of them, and again only after a write-back said it changed.
TEST_F(PosixFileTest, AProfileFileIsReadOnceUntilItIsForgotten) {
  const std::string path = write("tool.ini", "[S]\na=1\nb=2\n");
  ProfileFile file(path);
  std::string value;
  // The returned count is 1 for the one-character value "1".
  EXPECT_EQ(file.read("S", "a", value, 256), 1);
  // The file changes on disk after the first read, but the object keeps serving what it read then.
  write("tool.ini", "[S]\na=3\nb=4\n");
  file.read("S", "b", value, 256);
  EXPECT_EQ(value, "2") << "the file as it was first read";
  // forget drops the held copy, so the next read loads the file again and sees "b=4".
  file.forget();
  file.read("S", "b", value, 256);
  EXPECT_EQ(value, "4");
}

// A UTF-16 file with its byte order mark reads as the Windows functions read
// it, and a write keeps its encoding.
TEST_F(PosixFileTest, UTF16FilesAreReadAndWrittenAsUTF16) {
  // The text is written here in UTF-8 with CRLF line ends; utf8ToUtf16 turns it into either byte
  // order, and the matching byte order mark is put in front.
  const std::string text = "[S]\r\nname=K\xC3\xBC\r\n";
  for (const bool bigEndian : {false, true}) {
    const std::string bom = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    const std::string path =
        write(bigEndian ? "big.ini" : "little.ini", bom + utf8ToUtf16(text, bigEndian));
    std::string value;
    // A value read from a UTF-16 file comes back as UTF-8.
    readProfileString(path, "S", "name", value, 256);
    EXPECT_EQ(value, "K\xC3\xBC") << bigEndian;
    ASSERT_TRUE(writeProfileString(path, "S", "JRE Path", "/jre/")) << bigEndian;
    // The appended line keeps the file's byte order mark, byte order and CRLF line ends.
    EXPECT_EQ(contentOf(path),
              bom + utf8ToUtf16("[S]\r\nname=K\xC3\xBC\r\nJRE Path=/jre/\r\n", bigEndian))
        << bigEndian;
  }
}

// Only a regular file is read: a pipe would block the launcher for good,
// and a link to a device would never end.
TEST_F(PosixFileTest, ProbeTellsWhatAFileIsAndOnlyRegularFilesAreRead) {
  const std::string regular = write("regular.ini", "[S]\nk=v\n");
  const std::string fifo = (folder / "fifo.ini").string();
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // One link points to nothing, one points to itself, and one leads to a character device.
  fs::create_symlink(folder / "nowhere", folder / "dangling.ini");
  fs::create_symlink(folder / "loop.ini", folder / "loop.ini");
  fs::create_symlink("/dev/zero", folder / "zero.ini");
  struct Case {
    std::string path;
    FileState state;
    const char* detail;
  };
  // A path that is simply absent is Missing with no detail, while a link that leads nowhere or
  // loops is Unreadable, and its detail is the system's error text.
  const Case cases[] = {
      {regular, FileState::Readable, ""},
      {(folder / "missing.ini").string(), FileState::Missing, ""},
      {folder.string(), FileState::NotRegular, ""},
      {fifo, FileState::NotRegular, ""},
      {(folder / "zero.ini").string(), FileState::NotRegular, ""},
      {(folder / "dangling.ini").string(), FileState::Unreadable, "No such file or directory"},
      {(folder / "loop.ini").string(), FileState::Unreadable, "Too many levels of symbolic links"},
  };
  for (const Case& c : cases) {
    SystemError error;
    EXPECT_EQ(probeFile(c.path, error), c.state) << c.path;
    EXPECT_EQ(error.detail, c.detail) << c.path;
    // Starting from "before" shows that a read which is refused still clears the value to empty.
    std::string value = "before";
    readProfileString(c.path, "S", "k", value, 256);
    EXPECT_EQ(value, c.state == FileState::Readable ? "v" : "") << c.path;
  }
}

}  // namespace
}  // namespace launcher::platform

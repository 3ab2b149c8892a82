// Path rules, message lookup and file details of the Linux layer.
#include "platform/paths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/files.h"
#include "platform/message_text.h"
#include "platform/profile.h"

namespace launcher::platform {
namespace {

// Sets an environment variable for one scope and puts the old value back.
class ScopedEnv {
public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    const char* old = std::getenv(name);
    hadValue_ = old != nullptr;
    old_ = hadValue_ ? old : "";
    value != nullptr ? setenv(name, value, 1) : unsetenv(name);
  }
  ~ScopedEnv() { hadValue_ ? setenv(name_, old_.c_str(), 1) : unsetenv(name_); }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
  const char* name_;
  std::string old_;
  bool hadValue_;
};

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
    ScopedEnv xdg("XDG_CONFIG_HOME", "/x/config");
    EXPECT_EQ(perUserBaseFolder(), "/x/config");
  }
  ScopedEnv xdg("XDG_CONFIG_HOME", "");
  {
    ScopedEnv home("HOME", "/home/u");
    EXPECT_EQ(perUserBaseFolder(), "/home/u/.config");
  }
  ScopedEnv home("HOME", nullptr);
  EXPECT_EQ(perUserBaseFolder(), "");
}

TEST(PosixPaths, ParentFolder) {
  std::string folder;
  EXPECT_TRUE(parentFolder("/opt/app/tool", folder));
  EXPECT_EQ(folder, "/opt/app");
  EXPECT_TRUE(parentFolder("/tool", folder));
  EXPECT_EQ(folder, "/");
  EXPECT_FALSE(parentFolder("tool", folder));
}

TEST(PosixMessages, LanguageComesFromTheLocaleVariablesInOrder) {
  ScopedEnv all("LC_ALL", nullptr);
  ScopedEnv messages("LC_MESSAGES", nullptr);
  ScopedEnv lang("LANG", "de_DE.UTF-8");
  EXPECT_EQ(messageText(210), "Main class in der INI-Datei nicht spezifiziert.");
  {
    ScopedEnv spanish("LC_MESSAGES", "es_ES.UTF-8");
    EXPECT_EQ(messageText(208),
              "no obtuvo la via del m\xC3\xB3"
              "dulo")
        << "UTF-8";
    ScopedEnv english("LC_ALL", "C.UTF-8");
    EXPECT_EQ(messageText(210), "Main class was not specified in INI file.");
  }
  ScopedEnv empty("LANG", "");
  EXPECT_EQ(messageText(210), "Main class was not specified in INI file.");
  EXPECT_EQ(messageText(204), "");
}

TEST(PosixProfile, AWriteLeavesEveryOtherLineByteForByte) {
  namespace fs = std::filesystem;
  const fs::path file = fs::temp_directory_path() / "launcher-posix-write.ini";
  const std::string before =
      "; comment\n[Java Runtime Environment]\n  Main Class = Main \nJRE Path = old \n\n"
      "[Application]\nOutput File=out.txt";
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

TEST(PosixFiles, ExistenceOfFilesAndFolders) {
  EXPECT_TRUE(fileExists("/"));
  EXPECT_FALSE(fileExists(""));
  EXPECT_FALSE(fileExists("/nonexistent/launcher/path"));
}

}  // namespace
}  // namespace launcher::platform

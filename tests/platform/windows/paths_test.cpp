// Path rules and message lookup of the Windows layer, run under wine64.
#include "platform/paths.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "platform/cache_files.h"
#include "platform/files.h"
#include "platform/message_text.h"

namespace launcher::platform {
namespace {

TEST(WindowsPaths, ConfigFileIsTheModulePathUpToItsLastDotWithIni) {
  struct Case {
    const char* modulePath;
    bool found;
    const char* configPath;
  };
  // The cut happens at the last dot of the whole path, not only of the file name. For
  // "C:\My.Apps\tool" the last dot is in the folder name, which gives "C:\My.ini". A path with no
  // dot at all yields nothing.
  const Case cases[] = {
      {"C:\\App\\tool.exe", true, "C:\\App\\tool.ini"},
      {"C:\\App\\tool.beta.exe", true, "C:\\App\\tool.beta.ini"},
      {"C:\\My.Apps\\tool", true, "C:\\My.ini"},
      {"C:\\Apps\\tool", false, ""},
  };
  for (const Case& c : cases) {
    std::string path;
    EXPECT_EQ(configFilePathFor(c.modulePath, path), c.found) << c.modulePath;
    if (c.found) {
      EXPECT_EQ(path, c.configPath) << c.modulePath;
    }
  }
}

TEST(WindowsPaths, TheExecutablesFolderOfADriveRootIsTheRootItself) {
  struct Case {
    const char* path;
    bool found;
    const char* folder;
  };
  // A drive root keeps its backslash ("C:\"), while a share keeps none ("\\server\share"). A bare
  // name has no folder to return.
  const Case cases[] = {
      {"C:\\App\\tool.exe", true, "C:\\App"},
      {"C:\\x.exe", true, "C:\\"},
      {"\\\\server\\share\\tool.exe", true, "\\\\server\\share"},
      {"tool.exe", false, ""},
  };
  for (const Case& c : cases) {
    std::string folder;
    EXPECT_EQ(parentFolder(c.path, folder), c.found) << c.path;
    if (c.found) {
      EXPECT_EQ(folder, c.folder) << c.path;
    }
  }
}

// The test saves APPDATA first, using a buffer of 32768 bytes, the largest size an environment
// value can have. It restores the value at the end, or removes the variable if it was unset.
// EXPECT does not stop the test, so the restore still runs after a failure.
TEST(WindowsPaths, PerUserBaseIsAppDataWhenItFits) {
  char saved[32768];
  const DWORD savedLength = GetEnvironmentVariableA("APPDATA", saved, sizeof saved);
  SetEnvironmentVariableA("APPDATA", "C:\\Users\\u\\AppData\\Roaming");
  EXPECT_EQ(perUserBaseFolder(), "C:\\Users\\u\\AppData\\Roaming");
  SetEnvironmentVariableA("APPDATA", nullptr);
  EXPECT_EQ(perUserBaseFolder(), "");
  // This value is 303 characters long. The result must be empty rather than a shortened path.
  SetEnvironmentVariableA("APPDATA", ("C:\\" + std::string(300, 'a')).c_str());
  EXPECT_EQ(perUserBaseFolder(), "") << "a base that does not fit is left out, not cut";
  SetEnvironmentVariableA("APPDATA", savedLength > 0 ? saved : nullptr);
}

// This test follows the same save, set and restore pattern for LOCALAPPDATA.
TEST(WindowsPaths, CacheBaseIsLocalAppDataWhenItFits) {
  char saved[32768];
  const DWORD savedLength = GetEnvironmentVariableA("LOCALAPPDATA", saved, sizeof saved);
  SetEnvironmentVariableA("LOCALAPPDATA", "C:\\Users\\u\\AppData\\Local");
  EXPECT_EQ(cacheBaseFolder(), "C:\\Users\\u\\AppData\\Local");
  SetEnvironmentVariableA("LOCALAPPDATA", nullptr);
  EXPECT_EQ(cacheBaseFolder(), "");
  SetEnvironmentVariableA("LOCALAPPDATA", ("C:\\" + std::string(300, 'a')).c_str());
  EXPECT_EQ(cacheBaseFolder(), "") << "a base that does not fit is left out, not cut";
  SetEnvironmentVariableA("LOCALAPPDATA", savedLength > 0 ? saved : nullptr);
}

TEST(WindowsPaths, AbsolutePathsStartAtTheRootOfADriveOrShare) {
  for (const char* path : {"C:\\App\\app.jar", "c:/App/app.jar", "\\\\server\\share\\app.jar"}) {
    EXPECT_TRUE(isAbsolutePath(path)) << path;
  }
  // A rooted path without a drive ("\App\...") and a drive-relative path ("C:app.jar") both count
  // as relative, as does the empty string. Forward slashes are accepted after a drive letter.
  for (const char* path : {"app.jar", "lib\\app.jar", "\\App\\app.jar", "C:app.jar", ""}) {
    EXPECT_FALSE(isAbsolutePath(path)) << path;
  }
}

// A folder counts as existing. A wildcard name must not match files in the folder, and a name
// longer than MAX_PATH reads as absent instead of failing in another way.
TEST(WindowsFiles, ExistenceIsAnExactDirectorySearch) {
  char temp[MAX_PATH];
  GetTempPathA(MAX_PATH, temp);
  const std::string folder = std::string(temp) + "launcher-exists";
  CreateDirectoryA(folder.c_str(), nullptr);
  const std::string file = folder + "\\jvm.dll";
  CloseHandle(CreateFileA(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
  EXPECT_TRUE(fileExists(file));
  EXPECT_TRUE(fileExists(folder));
  EXPECT_FALSE(fileExists(folder + "\\java.dll"));
  EXPECT_FALSE(fileExists(folder + "\\*.dll")) << "a wildcard must not stand for a file";
  EXPECT_FALSE(fileExists(folder + "\\" + std::string(MAX_PATH, 'a')));
  DeleteFileA(file.c_str());
  RemoveDirectoryA(folder.c_str());
}

// The thread's locale chooses the language of each text, and the locale is restored at the end.
// The Spanish text arrives as single bytes of its code page, with 0xF3 standing for the accented
// letter, not as UTF-8. Ids that have no text read as empty.
TEST(WindowsMessages, TextsComeInTheThreadsLanguageAndCodePage) {
  const LCID saved = GetThreadLocale();
  SetThreadLocale(MAKELCID(0x407, SORT_DEFAULT));
  EXPECT_EQ(messageText(210), "Main class in der INI-Datei nicht spezifiziert.");
  SetThreadLocale(MAKELCID(0xc0a, SORT_DEFAULT));
  EXPECT_EQ(messageText(208),
            "no obtuvo la via del m\xF3"
            "dulo")
      << "code page 1252";
  SetThreadLocale(MAKELCID(0x409, SORT_DEFAULT));
  EXPECT_EQ(messageText(203), "JNI exception: %s\nReason: %s.\n");
  EXPECT_EQ(messageText(204), "");
  EXPECT_EQ(messageText(231), "");
  EXPECT_EQ(messageText(5000), "");
  SetThreadLocale(saved);
}

}  // namespace
}  // namespace launcher::platform

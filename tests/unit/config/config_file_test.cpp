/*
 * Tests how the launcher finds its configuration files and writes the Java runtime folder back,
 * all against the fake platform, whose shared state SetUp resets before each test. The cases set
 * the module path, the per-user base folder, existing files and untrusted paths in that state.
 * They then check the returned paths, the text printed on standard output or standard error, and
 * the folders, trust calls and profile reads the fake records. getPerUserConfigPath builds base,
 * product name, product code and the module's stem with ".ini". Passing true asks it to create the
 * folders through the trust call.
 */
#include "config/config_file.h"

#include <gtest/gtest.h>

#include <string>

#include "fakes/fake_platform.h"
#include "start/launcher_context.h"

namespace launcher {
namespace {

class ConfigFileTest : public testing::Test {
protected:
  void SetUp() override { fake::reset(); }
};

TEST_F(ConfigFileTest, AFailingModulePathPrintsTheSystemErrorCode) {
  // Making the module-path lookup fail shows its code in the printed message and makes the
  // per-user path empty, so that nothing is created even when creation is asked for.
  fake::state().modulePathError = 122;
  std::string path = "unchanged";
  testing::internal::CaptureStdout();
  EXPECT_FALSE(getConfigFilePath(path));
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Error: Windows exception: failed to get the module path (errno = 122).\n \n");
  LauncherContext context;
  testing::internal::CaptureStdout();
  EXPECT_EQ(getPerUserConfigPath(context.settings, true), "");
  // The output is captured only to keep it off the console.
  testing::internal::GetCapturedStdout();
  EXPECT_TRUE(fake::state().createdDirectories.empty());
}

TEST_F(ConfigFileTest, PerUserPathIsBaseProductNameProductCodeAndFileName) {
  struct Case {
    const char* name;
    std::string modulePath, base, productName, productCode, expected;
  };
  const Case cases[] = {
      {"documented example", "C:\\App\\tool.exe", "C:\\Users\\u\\AppData\\Roaming", "My App: 1.0",
       "{1234}", "C:\\Users\\u\\AppData\\Roaming\\My App 1.0\\{1234}\\tool.ini"},
      {"only the last extension goes", "C:\\App\\tool.beta.exe", "B", "P", "C",
       "B\\P\\C\\tool.beta.ini"},
      {"dots in folder names do not count", "C:\\My.Apps\\tool", "B", "P", "C",
       "B\\P\\C\\tool.ini"},
      {"every removed character", "C:\\App\\tool.exe", "B", "a\\b?c\"d|e>f<g:h/i*j", "C",
       "B\\abcdefghij\\C\\tool.ini"},
      {"name of removed characters only", "C:\\App\\tool.exe", "B", "\\?\"|><:/*", "C",
       "B\\\\C\\tool.ini"},
      {"empty name and code", "C:\\App\\tool.exe", "B", "", "", "B\\\\\\tool.ini"},
      // The code names subfolders, as older launchers used it; the name
      // stays one folder.
      {"code with subfolders", "C:\\App\\tool.exe", "B", "Acme/Tool", "Acme/Tool",
       "B\\AcmeTool\\Acme\\Tool\\tool.ini"},
      {"either separator, empty levels dropped", "C:\\App\\tool.exe", "B", "P", "a\\\\b//c\\",
       "B\\P\\a\\b\\c\\tool.ini"},
      {"dots inside a level are a name", "C:\\App\\tool.exe", "B", "P", "..a/b..",
       "B\\P\\..a\\b..\\tool.ini"},
      // Neither may lead out of the base folder.
      {"dot names stand for no name", "C:\\App\\tool.exe", "B", "..", ".", "B\\\\\\tool.ini"},
      // A path from the root of the drive would read a file other users may
      // have written: without a base folder there is no per-user file.
      {"no base folder", "C:\\App\\tool.exe", "", "P", "C", ""},
      {"module path without a folder", "tool.exe", "B", "P", "C", "B\\P\\C\\tool.ini"},
  };
  for (const Case& c : cases) {
    // Each row starts from reset state, since the fake keeps what earlier calls recorded; with
    // false passed, no folder may be created.
    fake::reset();
    fake::state().modulePath = c.modulePath;
    fake::state().perUserBase = c.base;
    LauncherContext context;
    context.settings.productName = c.productName;
    context.settings.productCode = c.productCode;
    EXPECT_EQ(getPerUserConfigPath(context.settings, false), c.expected) << c.name;
    EXPECT_TRUE(fake::state().createdDirectories.empty()) << c.name;
  }
}

// A code that would lead out of the base folder, or that holds what no
// file name may, stands for no code, and the trace says why.
TEST_F(ConfigFileTest, PerUserPathRefusesACodeThatLeavesTheBaseOrCannotBeAName) {
  const std::string leaves = "leaves the per-user folder";
  const std::string character = "holds a character no folder name may hold";
  struct Case {
    std::string code;
    const std::string& reason;
  };
  // Every refused code is treated as empty, which leaves the doubled backslash in "B\P\\tool.ini".
  // The trace names one of two reasons: a dot level, a drive or a leading separator leaves the
  // base, and a colon, wildcard, quote, pipe or control character cannot be a name.
  const Case cases[] = {
      {"..", leaves},      {"..\\x", leaves},   {"a/../b", leaves},
      {"a/./b", leaves},   {"./a", leaves},     {"..\\..\\x:*", leaves},
      {"C:", leaves},      {"c:x", leaves},     {"C:\\x", leaves},
      {"\\x", leaves},     {"/x", leaves},      {"\\\\server\\x", leaves},
      {"ab:c", character}, {"a/b?", character}, {"a\"b", character},
      {"a|b", character},  {"a>b", character},  {"a<b", character},
      {"a*b", character},  {"a\tb", character}, {"a/b\x1f", character},
  };
  for (const Case& c : cases) {
    fake::reset();
    fake::state().modulePath = "C:\\App\\tool.exe";
    fake::state().perUserBase = "B";
    LauncherContext context;
    context.settings.productName = "P";
    context.settings.productCode = c.code;
    // The refusal is only written to standard error when tracing is on.
    context.settings.traceDecisions = true;
    testing::internal::CaptureStderr();
    EXPECT_EQ(getPerUserConfigPath(context.settings, true), "B\\P\\\\tool.ini") << c.code;
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Product Code \"" + c.code + "\" " + c.reason + ": not used\n")
        << c.code;
    // With the code emptied, the trust call gets the product folder with a trailing backslash.
    EXPECT_EQ(fake::state().trustedFolders, (std::vector<std::string>{"B\\P\\"})) << c.code;
  }
}

TEST_F(ConfigFileTest, PerUserPathCreatesTheTwoProductFoldersWhenAsked) {
  LauncherContext context;
  context.settings.productName = "App";
  context.settings.productCode = "{1}";
  fake::state().perUserBase = "D:\\Roaming";
  // The base already exists, so only the product folders are created, parent before child.
  fake::state().existingFiles = {"D:\\Roaming"};
  EXPECT_EQ(getPerUserConfigPath(context.settings, true), "D:\\Roaming\\App\\{1}\\tool.ini");
  EXPECT_EQ(fake::state().createdDirectories,
            (std::vector<std::string>{"D:\\Roaming\\App", "D:\\Roaming\\App\\{1}"}));
}

// The product folders are made through the trust rule's own call, which
// makes them private and the base with its parents when missing.
TEST_F(ConfigFileTest, PerUserFoldersAreMadeAsTrustedFolders) {
  LauncherContext context;
  context.settings.productName = "App";
  context.settings.productCode = "{1}";
  // The base is not among the existing files here; the trust call alone is recorded, with the
  // deepest folder, and the test relies on it to make what is missing.
  fake::state().perUserBase = "D:\\Users\\u\\Roaming";
  EXPECT_EQ(getPerUserConfigPath(context.settings, true),
            "D:\\Users\\u\\Roaming\\App\\{1}\\tool.ini");
  EXPECT_EQ(fake::state().trustedFolders,
            (std::vector<std::string>{"D:\\Users\\u\\Roaming\\App\\{1}"}));
}

// Every folder of the code is made by the same call, so none of them is
// left open to other users.
TEST_F(ConfigFileTest, PerUserSubfoldersOfTheCodeAreMadeAsTrustedFolders) {
  LauncherContext context;
  context.settings.productName = "App";
  context.settings.productCode = "Acme/Tool";
  fake::state().perUserBase = "D:\\Roaming";
  fake::state().existingFiles = {"D:\\Roaming"};
  EXPECT_EQ(getPerUserConfigPath(context.settings, true), "D:\\Roaming\\App\\Acme\\Tool\\tool.ini");
  // The trust call gets only the innermost folder, while each level of the code is still recorded
  // as created, from the top down.
  EXPECT_EQ(fake::state().trustedFolders,
            (std::vector<std::string>{"D:\\Roaming\\App\\Acme\\Tool"}));
  EXPECT_EQ(fake::state().createdDirectories,
            (std::vector<std::string>{"D:\\Roaming\\App", "D:\\Roaming\\App\\Acme",
                                      "D:\\Roaming\\App\\Acme\\Tool"}));
}

// The write-back replaces the file whole or not at all, writes only into
// folders the launcher trusts, and tells the user when the folder is not
// remembered.
TEST_F(ConfigFileTest, WritingJrePathTellsWhyTheFolderCouldNotBeRemembered) {
  const std::string file = "C:\\Users\\u\\AppData\\Roaming\\P\\C\\tool.ini";
  const std::string folder = "C:\\Users\\u\\AppData\\Roaming\\P\\C";
  struct Case {
    const char* name;
    void (*arrange)(const std::string& file, const std::string& folder);
    bool written;
    bool otherLinesKept;
    const char* printed;
  };
  // A linked file is written but loses its other lines, because it is replaced rather than read.
  // An untrusted folder or a failed write leaves the file as it was and prints why. A failure with
  // no text is shown as "error" with its code.
  const Case cases[] = {
      {"trusted", [](auto&, auto&) {}, true, true, ""},
      {"a file that is a link is replaced, not read",
       [](auto& f, auto&) { fake::state().untrusted[f] = f + " is a link"; }, true, false, ""},
      {"a folder of another user",
       [](auto&, auto& d) { fake::state().untrusted[d] = d + " belongs to another user"; }, false,
       true,
       "Error: The Java runtime folder could not be remembered in "
       "C:\\Users\\u\\AppData\\Roaming\\P\\C\\tool.ini: C:\\Users\\u\\AppData\\Roaming\\P\\C "
       "belongs to another user. The next start will ask for it again. \n"},
      {"a full disk",
       [](auto&, auto&) {
         fake::state().failingWrite = {112, ""};
       },
       false, true,
       "Error: The Java runtime folder could not be remembered in "
       "C:\\Users\\u\\AppData\\Roaming\\P\\C\\tool.ini: error 112. The next start will ask for "
       "it again. \n"},
  };
  for (const Case& c : cases) {
    fake::reset();
    // The folder exists and the file holds one unrelated line, so each row can show whether that
    // line survived.
    fake::state().existingFiles.insert(folder);
    fake::setIni(file, "Other", "Kept", "yes");
    c.arrange(file, folder);
    testing::internal::CaptureStdout();
    EXPECT_EQ(writeJrePath(file, "D:\\jre\\", true), c.written) << c.name;
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.printed) << c.name;
    // An empty read means the JRE Path key was not written.
    EXPECT_EQ(readSetting(file, "Java Runtime Environment", "JRE Path"),
              c.written ? "D:\\jre\\" : "")
        << c.name;
    EXPECT_EQ(readSetting(file, "Other", "Kept"), c.otherLinesKept ? "yes" : "") << c.name;
  }
}

TEST_F(ConfigFileTest, ReadSettingGrowsItsBufferUntilTheValueFits) {
  struct Case {
    std::size_t length;
    std::vector<int> sizes;
  };
  // The buffer starts at 256 and doubles while the value fills all but one place: 254 fits in 256,
  // but 255 plus its NUL fills 256 and is read again at 512. 100000 needs ten reads, ending at
  // 131072.
  const Case cases[] = {
      {0, {256}},
      {254, {256}},
      {255, {256, 512}},
      {256, {256, 512}},
      {511, {256, 512, 1024}},
      {100000, {256, 512, 1024, 2048, 4096, 8192, 16384, 32768, 65536, 131072}},
  };
  for (const Case& c : cases) {
    fake::reset();
    const std::string value(c.length, 'v');
    fake::setIni("C:\\App\\tool.ini", "S", "k", value);
    EXPECT_EQ(readSetting("C:\\App\\tool.ini", "S", "k"), value) << c.length;
    std::vector<int> sizes;
    for (const auto& read : fake::state().profileReads) {
      // The second member of each recorded profile read is the buffer size passed.
      sizes.push_back(read.second);
    }
    EXPECT_EQ(sizes, c.sizes) << c.length;
  }
}

TEST_F(ConfigFileTest, ConfigFilePathFollowsTheExecutable) {
  std::string path;
  ASSERT_TRUE(getConfigFilePath(path));
  // The default fake module path gives the file next to the executable.
  EXPECT_EQ(path, "C:\\App\\tool.ini");
  fake::state().modulePath = "C:\\App\\tool";
  // Unlike the per-user path, a module path without an extension makes this lookup fail.
  EXPECT_FALSE(getConfigFilePath(path));
}

}  // namespace
}  // namespace launcher

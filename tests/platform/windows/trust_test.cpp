// The trust rule of the Windows layer, run under wine64.
#include "platform/trust.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "platform/profile.h"

namespace launcher::platform {
namespace {

// The base folder name carries the process id, so runs that happen side by side do not share a
// folder. TearDown deletes the file first and then removes the folders from the deepest upwards,
// because RemoveDirectoryA only removes an empty folder.
class WindowsTrustTest : public testing::Test {
protected:
  void SetUp() override {
    char buffer[MAX_PATH];
    ASSERT_GT(GetTempPathA(MAX_PATH, buffer), 0U);
    base = std::string(buffer) + "trust-" + std::to_string(GetCurrentProcessId());
  }
  void TearDown() override {
    DeleteFileA((base + "\\App\\tool.ini").c_str());
    RemoveDirectoryA((base + "\\App\\{1}").c_str());
    RemoveDirectoryA((base + "\\App").c_str());
    RemoveDirectoryA(base.c_str());
  }

  std::string base;
};

TEST_F(WindowsTrustTest, FoldersAreMadeAndCheckedLevelByLevel) {
  const std::string folder = base + "\\App\\{1}";
  // Before makeTrustedFolder runs, the folder does not exist, and the check reports it as missing
  // rather than refused.
  EXPECT_EQ(checkTrusted(base, folder, PathKind::Folder).trust, Trust::Missing);
  const TrustVerdict made = makeTrustedFolder(base, folder);
  // The verdict carries a reason, which is printed if the folder could not be made trusted.
  EXPECT_EQ(made.trust, Trust::Trusted) << made.reason;
  EXPECT_EQ(checkTrusted(base, folder, PathKind::Folder).trust, Trust::Trusted);

  const std::string file = base + "\\App\\tool.ini";
  EXPECT_EQ(checkTrusted(base, file, PathKind::File).trust, Trust::Missing);
  const HANDLE created = CreateFileA(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                     FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(created, INVALID_HANDLE_VALUE);
  CloseHandle(created);
  EXPECT_EQ(checkTrusted(base, file, PathKind::File).trust, Trust::Trusted);
  EXPECT_EQ(checkTrusted(base, file, PathKind::Folder).reason, file + " is no folder");
  // This path comes back into App and so stays inside the base when resolved. It is still refused,
  // and the reason names the prefix up to the "..".
  EXPECT_EQ(checkTrusted(base, base + "\\App\\..\\App\\tool.ini", PathKind::File).reason,
            base + "\\App\\.. leads outside " + base);
  EXPECT_EQ(checkTrusted(base, "C:\\elsewhere\\tool.ini", PathKind::File).trust, Trust::Refused);
}

// A link below the base could lead another user's folder in.
TEST_F(WindowsTrustTest, ALinkBelowTheBaseIsRefusedTheBaseMayBeOne) {
  // The test first makes App\{1} so that the link below has a target with that subfolder. It is
  // skipped when links cannot be made, or when a link is made but cannot be followed.
  ASSERT_EQ(makeTrustedFolder(base, base + "\\App\\{1}").trust, Trust::Trusted);
  const std::string link = base + "\\Link";
  if (!CreateSymbolicLinkA(
          link.c_str(), (base + "\\App").c_str(),
          SYMBOLIC_LINK_FLAG_DIRECTORY | SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE)) {
    GTEST_SKIP() << "no symbolic links here (error " << GetLastError() << ")";
  }
  if (GetFileAttributesA(link.c_str()) == INVALID_FILE_ATTRIBUTES) {
    RemoveDirectoryA(link.c_str());
    GTEST_SKIP() << "the link made here leads nowhere (Wine 8)";
  }
  // The same folder is refused when reached through a link below the base. It is accepted when the
  // link itself is the base.
  EXPECT_EQ(checkTrusted(base, link + "\\{1}", PathKind::Folder).reason, link + " is a link");
  EXPECT_EQ(checkTrusted(link, link + "\\{1}", PathKind::Folder).trust, Trust::Trusted);
  RemoveDirectoryA(link.c_str());
}

// The write-back replaces the file whole, leaves no temporary file, and
// leaves a read-only file as it was.
TEST_F(WindowsTrustTest, AWriteReplacesTheFileWholeOrNotAtAll) {
  ASSERT_EQ(makeTrustedFolder(base, base + "\\App").trust, Trust::Trusted);
  const std::string file = base + "\\App\\tool.ini";
  // The first write creates the file with a value in another section. The checks after the second
  // write show that this value survived the replacement of the file.
  ASSERT_TRUE(writeProfileString(file, "Other", "Kept", "yes"));
  SystemError error;
  ASSERT_TRUE(
      writeProfileString(file, "Java Runtime Environment", "JRE Path", "C:\\jre\\", &error));
  std::string value;
  // A 16-byte buffer is large enough for both "yes" and "C:\jre\".
  readProfileString(file, "Other", "Kept", value, 16);
  EXPECT_EQ(value, "yes");
  WIN32_FIND_DATAA data{};
  const HANDLE search = FindFirstFileA((base + "\\App\\*.new").c_str(), &data);
  EXPECT_EQ(search, INVALID_HANDLE_VALUE) << "a temporary file stayed: " << data.cFileName;
  if (search != INVALID_HANDLE_VALUE) {
    FindClose(search);
  }

  // With the file read-only, the write fails with ERROR_ACCESS_DENIED and the earlier value stays.
  // The attribute is cleared again so that TearDown can delete the file.
  ASSERT_TRUE(SetFileAttributesA(file.c_str(), FILE_ATTRIBUTE_READONLY));
  EXPECT_FALSE(writeProfileString(file, "Java Runtime Environment", "JRE Path", "D:\\", &error));
  EXPECT_EQ(error.code, ERROR_ACCESS_DENIED);
  readProfileString(file, "Java Runtime Environment", "JRE Path", value, 16);
  EXPECT_EQ(value, "C:\\jre\\");
  SetFileAttributesA(file.c_str(), FILE_ATTRIBUTE_NORMAL);
}

}  // namespace
}  // namespace launcher::platform

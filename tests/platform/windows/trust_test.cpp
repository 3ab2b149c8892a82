// The trust rule of the Windows layer, run under wine64.
#include "platform/trust.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

namespace launcher::platform {
namespace {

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
  EXPECT_EQ(checkTrusted(base, folder, PathKind::Folder).trust, Trust::Missing);
  const TrustVerdict made = makeTrustedFolder(base, folder);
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
  EXPECT_EQ(checkTrusted(base, base + "\\App\\..\\App\\tool.ini", PathKind::File).reason,
            base + "\\App\\.. leads outside " + base);
  EXPECT_EQ(checkTrusted(base, "C:\\elsewhere\\tool.ini", PathKind::File).trust, Trust::Refused);
}

}  // namespace
}  // namespace launcher::platform

// The launcher reads its configuration files itself; the Windows profile
// functions are the rule it follows. The same table goes through
// GetPrivateProfileStringA here, so that a difference between the two shows.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/profile.h"
#include "platform/profile_cases.h"

namespace launcher::platform {
namespace {

namespace fs = std::filesystem;

TEST(ProfileFunctions, AnswerTheTableAsTheLaunchersReaderDoes) {
  const fs::path file = fs::temp_directory_path() / "launcher-profile-functions.ini";
  std::ofstream(file, std::ios::binary) << cases::kMixed;
  for (const cases::ProfileCase& c : cases::kMixedCases) {
    char buffer[4096];
    const DWORD length = GetPrivateProfileStringA(c.section, c.key, "", buffer, sizeof buffer,
                                                  file.string().c_str());
    std::string ours;
    readProfileString(file.string(), c.section, c.key, ours, 4096);
    EXPECT_EQ(std::string(buffer, length), c.value) << "[" << c.section << "] " << c.key;
    EXPECT_EQ(ours, c.value) << "[" << c.section << "] " << c.key;
  }
  fs::remove(file);
}

}  // namespace
}  // namespace launcher::platform

// One table of INI cases run against the platform's profile functions: the
// Windows functions themselves (under wine64 here) and the launcher's own
// reader on Linux. Both must give the same answer for every row.
#include "platform/profile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "platform/profile_cases.h"

namespace launcher::platform {
namespace {

namespace fs = std::filesystem;

class ProfileTest : public testing::Test {
protected:
  void SetUp() override {
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    folder = fs::temp_directory_path() / (std::string("launcher-profile-") + info->name());
    fs::remove_all(folder);
    fs::create_directories(folder);
  }
  void TearDown() override { fs::remove_all(folder); }

  // Each case gets a file of its own: the Windows functions cache a file
  // they have read, so rewriting one name within a second could be missed.
  std::string write(const std::string& content) {
    const fs::path path = folder / ("case" + std::to_string(++files) + ".ini");
    std::ofstream(path, std::ios::binary) << content;
    return path.string();
  }

  static std::string read(const std::string& file, const std::string& section,
                          const std::string& key, int size = 4096) {
    std::string value;
    const int length = readProfileString(file, section, key, value, size);
    EXPECT_EQ(length, static_cast<int>(value.size()));
    return value;
  }

  fs::path folder;
  int files = 0;
};

TEST_F(ProfileTest, ReadsByTheRulesOfTheWindowsFunctions) {
  const std::string file = write(cases::kMixed);
  for (const cases::ProfileCase& c : cases::kMixedCases) {
    EXPECT_EQ(read(file, c.section, c.key), c.value) << "[" << c.section << "] " << c.key;
  }
}

TEST_F(ProfileTest, CutsLongValuesToTheBufferAndReportsTheCut) {
  for (const std::size_t length : {255u, 256u, 511u, 100000u}) {
    const std::string value(length, 'v');
    const std::string file = write("[S]\nkey=" + value + "\n");
    std::string read;
    EXPECT_EQ(readProfileString(file, "S", "key", read, 256),
              length >= 255 ? 255 : static_cast<int>(length))
        << length;
    EXPECT_EQ(read, value.substr(0, 255)) << length;
    EXPECT_EQ(readProfileString(file, "S", "key", read, static_cast<int>(length) + 1),
              static_cast<int>(length))
        << length;
    EXPECT_EQ(read, value) << length;
  }
  const std::string quoted = write("[S]\nq=\"quoted\"\n");
  std::string read;
  EXPECT_EQ(readProfileString(quoted, "S", "q", read, 5), 4);
  EXPECT_EQ(read, "quot") << "quotes go before the value is cut";
}

TEST_F(ProfileTest, AMissingFileReadsAsEmpty) {
  EXPECT_EQ(read((folder / "absent.ini").string(), "S", "k"), "");
}

TEST_F(ProfileTest, AWriteChangesOneValueAndKeepsTheRest) {
  const std::string file = write(
      "; heading comment\r\n[Java Runtime Environment]\r\n  Main Class = Main \r\nJRE Path=old\r\n"
      "\r\n[Application]\r\nOutput File=out.txt\r\n");
  ASSERT_TRUE(writeProfileString(file, "Java Runtime Environment", "JRE Path", "C:\\jre\\"));
  ASSERT_TRUE(writeProfileString(file, "application", "Error File", "err.txt"));
  ASSERT_TRUE(writeProfileString(file, "New", "k", "v"));
  EXPECT_EQ(read(file, "Java Runtime Environment", "JRE Path"), "C:\\jre\\");
  EXPECT_EQ(read(file, "Java Runtime Environment", "Main Class"), "Main");
  EXPECT_EQ(read(file, "Application", "Output File"), "out.txt");
  EXPECT_EQ(read(file, "Application", "Error File"), "err.txt");
  EXPECT_EQ(read(file, "New", "k"), "v");

  const std::string created = (folder / "created.ini").string();
  ASSERT_TRUE(writeProfileString(created, "Java Runtime Environment", "JRE Path", "D:\\jre\\"));
  EXPECT_EQ(read(created, "Java Runtime Environment", "JRE Path"), "D:\\jre\\");
}

// A file saved as UTF-16 with its byte order mark (as Notepad may save it)
// reads like any other; its ASCII values come back as they stand.
TEST_F(ProfileTest, AUTF16FileWithAByteOrderMarkReadsAsText) {
  std::string little = "\xFF\xFE";
  for (const char c : std::string("[Java Runtime Environment]\r\nMain Class = app.Main\r\n")) {
    little += c;
    little += '\0';
  }
  const std::string file = write(little);
  EXPECT_EQ(read(file, "Java Runtime Environment", "Main Class"), "app.Main");
  ASSERT_TRUE(writeProfileString(file, "Java Runtime Environment", "JRE Path", "C:\\jre\\"));
  EXPECT_EQ(read(file, "Java Runtime Environment", "JRE Path"), "C:\\jre\\");
  EXPECT_EQ(read(file, "Java Runtime Environment", "Main Class"), "app.Main");
}

TEST_F(ProfileTest, BinaryJunkAndHugeFilesAreReadWithoutHarm) {
  std::mt19937 random(7);
  std::string junk(1 << 16, '\0');
  for (char& c : junk) {
    c = static_cast<char>(random() & 0xFF);
  }
  const std::string junkFile = write(junk);
  EXPECT_EQ(read(junkFile, "Java Runtime Environment", "Main Class"), "");

  // A value at the very end of the file, with no line break after it.
  std::string huge;
  const std::string filler = "k=" + std::string(1000, 'x') + "\n";
  for (int i = 0; i < 8000; ++i) {
    huge += filler;
  }
  const std::string hugeFile = write("[Big]\n" + huge + "last=end");
  EXPECT_EQ(read(hugeFile, "Big", "last"), "end");
  EXPECT_EQ(read(write("[S]\nk=\"x"), "S", "k"), "\"x");
}

}  // namespace
}  // namespace launcher::platform

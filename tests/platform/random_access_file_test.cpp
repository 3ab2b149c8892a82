// Reads of parts of a file, against the real layer: Linux natively, the
// Windows functions under wine64; and a jar's entry read through them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "jar/jar_file.h"
#include "platform/file_reader.h"
#include "unit/jar/jar_fixtures.h"

namespace launcher::platform {
namespace {

namespace fs = std::filesystem;

// Each test works in a folder of its own under the temporary directory, named after the test. It
// is removed before the test as well as after, so files left by an aborted run cannot change what
// a test sees.
class RandomAccessFileTest : public testing::Test {
protected:
  void SetUp() override {
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    folder = fs::temp_directory_path() / (std::string("launcher-ranges-") + info->name());
    fs::remove_all(folder);
    fs::create_directories(folder);
  }
  void TearDown() override { fs::remove_all(folder); }

  std::string write(const std::string& name, const std::string& content) {
    const fs::path path = folder / name;
    std::ofstream(path, std::ios::binary) << content;
    return path.string();
  }

  fs::path folder;
};

TEST_F(RandomAccessFileTest, ReadsAnyRangeWithinTheFile) {
  std::string bytes(300000, '\0');
  for (std::size_t index = 0; index < bytes.size(); ++index) {
    // The pattern is index * 7 plus index / 251, cut to a byte. The second term shifts the pattern
    // every 251 bytes, so it does not simply repeat every 256 bytes. A read taken from the wrong
    // offset therefore shows up as a mismatch.
    bytes[index] = static_cast<char>(index * 7 + index / 251);
  }
  RandomAccessFile file;
  ASSERT_TRUE(file.open(write("big.bin", bytes)));
  EXPECT_EQ(file.size(), bytes.size());
  const struct {
    std::uint64_t offset;
    std::size_t count;
  } ranges[] = {{0, 10}, {299990, 10}, {123456, 70000}, {300000, 0}, {5, 0}};
  for (const auto& range : ranges) {
    // The string starts out non-empty, so a passing test shows that a read replaces the content
    // rather than appending to it.
    std::string content = "left over";
    ASSERT_TRUE(file.read(range.offset, range.count, content)) << range.offset;
    EXPECT_EQ(content, bytes.substr(static_cast<std::size_t>(range.offset), range.count))
        << range.offset;
  }
  SystemError error;
  std::string content;
  // This range runs 5 bytes past the end of the file. It must fail with an error code, not return
  // the 5 bytes that exist.
  EXPECT_FALSE(file.read(299995, 10, content, &error));
  EXPECT_NE(error.code, 0);
  // With an all-ones offset, the sum offset + count overflows 64 bits. The read must still fail
  // rather than wrap around to the start of the file.
  EXPECT_FALSE(file.read(~std::uint64_t{0}, 2, content, &error));

  // Opening another file closes the first.
  ASSERT_TRUE(file.open(write("small.bin", "abc")));
  EXPECT_EQ(file.size(), 3u);
  ASSERT_TRUE(file.read(1, 2, content));
  EXPECT_EQ(content, "bc");
  file.close();
  EXPECT_FALSE(file.isOpen());
  EXPECT_FALSE(file.read(0, 1, content));
}

// Both a missing path and a folder are refused with a non-zero error code, and the object stays
// closed afterwards.
TEST_F(RandomAccessFileTest, OpensOnlyRegularFiles) {
  RandomAccessFile file;
  SystemError error;
  EXPECT_FALSE(file.open((folder / "missing").string(), &error));
  EXPECT_NE(error.code, 0);
  error = {};
  EXPECT_FALSE(file.open(folder.string(), &error));
  EXPECT_NE(error.code, 0);
  EXPECT_FALSE(file.isOpen());
}

TEST_F(RandomAccessFileTest, AJarEntryIsReadFromTheFile) {
  // A script line stands ahead of the archive bytes, and the manifest entry must still be found
  // behind it.
  const std::string jar =
      write("app.jar", "#!/bin/sh\n" + fixtures::fromHex(fixtures::kInfoZipHex));
  std::string manifest;
  std::string image;
  ASSERT_TRUE(readJarEntry(jar, "META-INF/MANIFEST.MF", manifest, 4096));
  ASSERT_TRUE(manifestMainAttribute(manifest, "SplashScreen-Image", image));
  EXPECT_EQ(image, "splash.txt");
  // A folder given in place of the jar makes the read fail.
  EXPECT_FALSE(readJarEntry(folder.string(), "META-INF/MANIFEST.MF", manifest, 4096));
}

}  // namespace
}  // namespace launcher::platform

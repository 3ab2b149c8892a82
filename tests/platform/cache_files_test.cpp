// The platform's files for the class-data archive, against the real layer:
// Linux natively, the Windows functions under wine64.
#include "platform/cache_files.h"
#include "platform/file_reader.h"
#include "platform/files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace launcher::platform {
namespace {

namespace fs = std::filesystem;

class CacheFilesTest : public testing::Test {
protected:
  void SetUp() override {
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    // remove_all first clears anything an earlier run of the same test left behind, so each test
    // starts from an empty folder named after itself.
    folder = fs::temp_directory_path() / (std::string("launcher-cache-") + info->name());
    fs::remove_all(folder);
    fs::create_directories(folder);
  }
  void TearDown() override {
    // Tests make files read-only, so each top-level entry gets its owner permissions back before
    // the folder is removed; entries in subfolders are not visited.
    for (const auto& entry : fs::directory_iterator(folder)) {
      fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add);
    }
    fs::remove_all(folder);
  }

  std::string write(const std::string& name, const std::string& content) {
    const fs::path path = folder / name;
    // The temporary stream closes at the end of this statement, so the file is complete before its
    // path is returned.
    std::ofstream(path, std::ios::binary) << content;
    return path.string();
  }

  // What the VM does with an archive it writes: no write permission, which
  // Windows keeps as the read-only attribute.
  static void makeReadOnly(const std::string& path) {
    // Only the write bits go; read permission stays, so read() still works on the file afterwards.
    fs::permissions(path, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
  }

  static std::string read(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  }

  fs::path folder;
};

TEST_F(CacheFilesTest, StampsTellKindSizeAndTime) {
  const std::string jar = write("app.jar", std::string(1234, 'j'));
  const auto now = std::chrono::duration_cast<std::chrono::nanoseconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                       .count();
  const FileStamp stamp = fileStamp(jar);
  EXPECT_EQ(stamp.kind, FileKind::Regular);
  EXPECT_EQ(stamp.size, 1234U);
  // The stamp's time is in nanoseconds since the epoch, like now, and the check allows a minute
  // either way between the file system's clock and the system clock.
  const std::int64_t minute = 60LL * 1000000000;
  EXPECT_LT(stamp.modified, now + minute);
  EXPECT_GT(stamp.modified, now - minute);
  EXPECT_EQ(fileStamp(folder.string()).kind, FileKind::Folder);
  EXPECT_EQ(fileStamp((folder / "missing").string()).kind, FileKind::Missing);
  // An empty path is reported as Missing rather than failing.
  EXPECT_EQ(fileStamp("").kind, FileKind::Missing);
}

TEST_F(CacheFilesTest, NewFilesAreExclusiveAndListed) {
  const std::string path = (folder / "a.tmp").string();
  EXPECT_TRUE(createNewFile(path));
  EXPECT_FALSE(createNewFile(path)) << "an existing name is no new file";
  EXPECT_EQ(fileStamp(path).size, 0U);
  // A missing parent folder makes creation fail; createNewFile does not create folders.
  EXPECT_FALSE(createNewFile((folder / "no-folder" / "a.tmp").string()));
  write("b.jsa", "b");
  std::vector<std::string> names;
  ASSERT_TRUE(listFolder(folder.string(), names));
  // listFolder gives no fixed order, so the names are sorted before comparing.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"a.tmp", "b.jsa"}));
  EXPECT_FALSE(listFolder((folder / "missing").string(), names));
}

TEST_F(CacheFilesTest, ReplaceAndRemoveTakeReadOnlyArchivesToo) {
  const std::string archive = write("x-10.jsa", "old");
  makeReadOnly(archive);
  const std::string written = write("x.1.tmp", "new archive");
  makeReadOnly(written);
  // Both source and target are read-only here, and the replace must still overwrite the target and
  // take the source away.
  ASSERT_TRUE(replaceFile(written, archive));
  EXPECT_EQ(read(archive), "new archive");
  EXPECT_EQ(fileStamp(written).kind, FileKind::Missing);

  EXPECT_TRUE(removeFile(archive));
  EXPECT_EQ(fileStamp(archive).kind, FileKind::Missing);
  // Once the archive is gone, a second removal reports false, and a replace whose source has
  // already been renamed fails.
  EXPECT_FALSE(removeFile(archive));
  EXPECT_FALSE(replaceFile(written, archive)) << "nothing to rename";
}

TEST_F(CacheFilesTest, ReadsTheStartOfRegularFilesOnly) {
  const std::string path = write("a.jsa", "\xa8\xab\x0b\xf0 and more");
  std::string bytes;
  // Asking for 4 bytes gives just those; a shorter file gives all it has, while a folder or a
  // missing path fails.
  ASSERT_TRUE(readFileStart(path, bytes, 4));
  EXPECT_EQ(bytes, "\xa8\xab\x0b\xf0");
  ASSERT_TRUE(readFileStart(write("short", "ab"), bytes, 4));
  EXPECT_EQ(bytes, "ab");
  EXPECT_FALSE(readFileStart(folder.string(), bytes, 4));
  EXPECT_FALSE(readFileStart((folder / "missing").string(), bytes, 4));
}

}  // namespace
}  // namespace launcher::platform

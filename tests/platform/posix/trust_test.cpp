// The trust rule of the Linux layer on a real file system. Levels of
// another user are made by handing them to an unused user id, which only
// root can do; those rows are skipped otherwise.
#include "platform/trust.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace launcher::platform {
namespace {

namespace fs = std::filesystem;

// These ids have no account; only root may hand a file to them.
constexpr uid_t kOtherUser = 54321;
constexpr gid_t kOtherGroup = 54321;

class PosixTrustTest : public testing::Test {
protected:
  // Every level starts private: folders 0700 and the file 0600. The folder name carries the
  // process id, and it is removed first so that SetUp can run again for each row.
  void SetUp() override {
    root = fs::temp_directory_path() / ("trust-" + std::to_string(getpid()));
    fs::remove_all(root);
    fs::create_directories(root);
    fs::permissions(root, fs::perms(0700));
    base = root / "base";
    fs::create_directory(base);
    fs::permissions(base, fs::perms(0700));
    fs::create_directory(base / "App");
    fs::permissions(base / "App", fs::perms(0700));
    std::ofstream(base / "App" / "tool.ini") << "[Java Runtime Environment]\n";
    fs::permissions(base / "App" / "tool.ini", fs::perms(0600));
  }
  void TearDown() override { fs::remove_all(root); }

  // lstat reports a link's own owner and mode, not its target's; the mask keeps the permission,
  // setuid, setgid and sticky bits.
  static mode_t modeOf(const fs::path& path) {
    struct stat status {};
    EXPECT_EQ(lstat(path.c_str(), &status), 0) << path;
    return status.st_mode & 07777;
  }

  fs::path root;
  fs::path base;
};

TEST_F(PosixTrustTest, EveryLevelFromTheBaseDownMustBeTheUsersAndClosedToOthers) {
  struct Case {
    const char* name;
    std::function<void(const fs::path& base)> arrange;
    const char* path;  // below the base
    Trust trust;
    const char* reason;  // a part of the reason
    bool needsRoot;
  };
  // lchown changes the link itself when given a link; -1 leaves the group as it is.
  const auto chown = [](const fs::path& path) {
    ASSERT_EQ(lchown(path.c_str(), kOtherUser, -1), 0);
  };
  const Case cases[] = {
      {"own file in own folders", [](auto&) {}, "App/tool.ini", Trust::Trusted, "", false},
      {"missing file", [](auto&) {}, "App/other.ini", Trust::Missing, "other.ini does not exist",
       false},
      {"missing folder", [](auto&) {}, "Gone/tool.ini", Trust::Missing, "Gone does not exist",
       false},
      {"file of another user", [&](auto& b) { chown(b / "App" / "tool.ini"); }, "App/tool.ini",
       Trust::Refused, "tool.ini belongs to another user (uid 54321)", true},
      {"folder of another user", [&](auto& b) { chown(b / "App"); }, "App/tool.ini", Trust::Refused,
       "App belongs to another user", true},
      {"base of another user", [&](auto& b) { chown(b); }, "App/tool.ini", Trust::Refused,
       "base belongs to another user", true},
      // A group with no entry is nobody's private group; the private group
      // is tried by the end-to-end test, with a user made for it.
      {"group-writable folder of another group",
       [](auto& b) {
         // The group gets write access, and ownership passes to a group with no entry, so no
         // user's private group can write the folder.
         fs::permissions(b / "App", fs::perms(0770));
         ASSERT_EQ(lchown((b / "App").c_str(), -1, kOtherGroup), 0);
       },
       "App/tool.ini", Trust::Refused, "App can be written by its group", true},
      {"file everyone can write",
       [](auto& b) { fs::permissions(b / "App" / "tool.ini", fs::perms(0666)); }, "App/tool.ini",
       Trust::Refused, "tool.ini can be written by every user", false},
      {"base everyone can write", [](auto& b) { fs::permissions(b, fs::perms(01777)); },
       "App/tool.ini", Trust::Refused, "base can be written by every user", false},
      {"readable by others is fine",
       [](auto& b) { fs::permissions(b / "App" / "tool.ini", fs::perms(0644)); }, "App/tool.ini",
       Trust::Trusted, "", false},
      {"file linked elsewhere",
       [](auto& b) {
         fs::rename(b / "App" / "tool.ini", b / "real.ini");
         fs::create_symlink(b / "real.ini", b / "App" / "tool.ini");
       },
       "App/tool.ini", Trust::Refused, "tool.ini is a symbolic link", false},
      {"folder linked elsewhere",
       [](auto& b) {
         fs::rename(b / "App", b / "Real");
         fs::create_directory_symlink(b / "Real", b / "App");
       },
       "App/tool.ini", Trust::Refused, "App is a symbolic link", false},
      {"a level leading upwards", [](auto&) {}, "App/../App/tool.ini", Trust::Refused,
       "App/.. leads outside", false},
      {"a folder where the file should be", [](auto&) {}, "App", Trust::Refused,
       "App is no regular file", false},
      {"a file where a folder should be", [](auto&) {}, "App/tool.ini/x", Trust::Refused,
       "tool.ini is no folder", false},
      {"two slashes of an empty name", [](auto&) {}, "/App/tool.ini", Trust::Trusted, "", false},
      {"a sticky folder others write on the way",
       [](auto& b) { fs::permissions(b / "App", fs::perms(01777)); }, "App/tool.ini",
       Trust::Trusted, "", false},
      {"a sticky folder others write at the end",
       [](auto& b) { fs::permissions(b / "App", fs::perms(01777)); }, "App", Trust::Refused,
       "App can be written by every user", false},
  };
  // Rows that need root are skipped for other users, and every other row still runs before the
  // skip is reported at the end.
  for (const Case& c : cases) {
    if (c.needsRoot && geteuid() != 0) {
      continue;
    }
    // The fixture's SetUp runs again so each row begins from a fresh private tree rather than the
    // one the previous row changed.
    SetUp();
    c.arrange(base);
    // The row's path is joined after "/", so the row "/App/tool.ini" produces a double slash, and
    // an empty row reason matches any reason, since find("") is 0.
    const TrustVerdict verdict =
        checkTrusted(base.string(), base.string() + "/" + c.path, PathKind::File);
    EXPECT_EQ(verdict.trust, c.trust) << c.name << ": " << verdict.reason;
    EXPECT_NE(verdict.reason.find(c.reason), std::string::npos) << c.name << ": " << verdict.reason;
  }
  if (geteuid() != 0) {
    GTEST_SKIP() << "the rows with levels of another user need root";
  }
}

// From the root down, every level counts, and the sticky temporary folder
// the test lives in passes on the way.
TEST_F(PosixTrustTest, TheRootAsTheBaseChecksEveryLevel) {
  const std::string file = (base / "App" / "tool.ini").string();
  // With "/" as the base, every folder from the root down is checked; the sticky temporary folder
  // passes.
  EXPECT_EQ(checkTrusted("/", file, PathKind::File).trust, Trust::Trusted)
      << checkTrusted("/", file, PathKind::File).reason;
  // root made writable by everyone without the sticky bit is refused, and the reason names root
  // itself.
  fs::permissions(root, fs::perms(0777));
  const TrustVerdict open = checkTrusted("/", file, PathKind::File);
  EXPECT_EQ(open.trust, Trust::Refused);
  EXPECT_EQ(open.reason, root.string() + " can be written by every user");
}

// The folders above the base count as well: whoever may rename one of
// them could put another tree in the base's place. A sticky folder others
// write passes on the way; a link passes when it belongs to the user or to
// root and everything it leads through passes.
TEST_F(PosixTrustTest, EveryFolderAboveTheBaseCountsToo) {
  const std::string file = (base / "App" / "tool.ini").string();
  // root lies above base, yet its 0777 still refuses the file.
  fs::permissions(root, fs::perms(0777));
  EXPECT_EQ(checkTrusted(base.string(), file, PathKind::File).reason,
            root.string() + " can be written by every user");
  // With the sticky bit, others may write the folder but cannot rename what they do not own, so it
  // passes.
  fs::permissions(root, fs::perms(01777));
  EXPECT_EQ(checkTrusted(base.string(), file, PathKind::File).trust, Trust::Trusted);
  fs::permissions(root, fs::perms(0700));

  // A link above the base, leading into a folder others may write.
  const fs::path open = root / "open";
  fs::create_directories(open / "inner");
  fs::permissions(open, fs::perms(0777));
  // base now lives under open/inner and is reached through the link via, so the check has to
  // follow the link to open.
  fs::rename(base, open / "inner" / "base");
  fs::create_directory_symlink(open / "inner", root / "via");
  const fs::path linked = root / "via" / "base";
  // The reason names open, the folder the link leads through, not the link's own path.
  EXPECT_EQ(
      checkTrusted(linked.string(), (linked / "App" / "tool.ini").string(), PathKind::File).reason,
      open.string() + " can be written by every user");
  fs::permissions(open, fs::perms(0700));
  EXPECT_EQ(
      checkTrusted(linked.string(), (linked / "App" / "tool.ini").string(), PathKind::File).trust,
      Trust::Trusted);

  if (geteuid() != 0) {
    GTEST_SKIP() << "levels of another user need root";
  }
  // A link owned by another user is refused even when everything it leads to passes.
  ASSERT_EQ(lchown((root / "via").c_str(), kOtherUser, -1), 0);
  EXPECT_EQ(
      checkTrusted(linked.string(), (linked / "App" / "tool.ini").string(), PathKind::File).reason,
      (root / "via").string() + " is a symbolic link that belongs to another user (uid 54321)");
  // Ownership by root (uid 0) lets the link pass, so the next refusal comes from open alone.
  ASSERT_EQ(lchown((root / "via").c_str(), 0, -1), 0);
  ASSERT_EQ(chown(open.c_str(), kOtherUser, -1), 0);
  // A check of kind Folder ending at App reaches the same refusal.
  EXPECT_EQ(checkTrusted(linked.string(), (linked / "App").string(), PathKind::Folder).reason,
            open.string() + " belongs to another user (uid 54321)");
}

// What is read is the file that was checked, and only a regular file: a
// pipe in its place is refused without waiting for a writer.
TEST_F(PosixTrustTest, ATrustedFileIsReadThroughWhatWasChecked) {
  const std::string file = (base / "App" / "tool.ini").string();
  std::string content = "old";
  // Reading succeeds only after the checks pass, and the whole content replaces "old".
  EXPECT_EQ(readTrustedFile(base.string(), file, content, 1024).trust, Trust::Trusted);
  EXPECT_EQ(content, "[Java Runtime Environment]\n");

  // A limit of 8 bytes is below the 27-byte file, so the read fails as Missing, the content is
  // cleared and the reason carries the system's text.
  const TrustVerdict tooLarge = readTrustedFile(base.string(), file, content, 8);
  EXPECT_EQ(tooLarge.trust, Trust::Missing);
  EXPECT_EQ(tooLarge.reason, file + " cannot be read: File too large");
  EXPECT_EQ(content, "");

  // A world-writable App refuses the read before anything is read.
  fs::permissions(base / "App", fs::perms(0777));
  EXPECT_EQ(readTrustedFile(base.string(), file, content, 1024).reason,
            (base / "App").string() + " can be written by every user");
  fs::permissions(base / "App", fs::perms(0700));

  fs::remove(file);
  // A fifo in the file's place is refused as not regular; the test would hang if the read waited
  // for a writer.
  ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);
  EXPECT_EQ(readTrustedFile(base.string(), file, content, 1024).reason,
            file + " is no regular file");
}

// A dotfiles setup links ~/.config to a folder elsewhere: the link is fine
// when it and the folder it leads to pass.
TEST_F(PosixTrustTest, ALinkedBaseCountsByTheLinkAndWhatItLeadsTo) {
  const fs::path linked = root / "linked";
  fs::create_directory_symlink(base, linked);
  const std::string file = (linked / "App" / "tool.ini").string();
  EXPECT_EQ(checkTrusted(linked.string(), file, PathKind::File).trust, Trust::Trusted);
  // With a trailing slash, the base names the same link and gets the same result.
  EXPECT_EQ(checkTrusted(linked.string() + "/", file, PathKind::File).trust, Trust::Trusted)
      << "a trailing slash changes nothing";

  fs::permissions(base, fs::perms(0777));
  // With base open to everyone, the reason names the link path, since the link leads to base.
  EXPECT_EQ(checkTrusted(linked.string(), file, PathKind::File).reason,
            linked.string() + " can be written by every user");
  fs::permissions(base, fs::perms(0700));

  const fs::path dangling = root / "dangling";
  fs::create_directory_symlink(root / "nowhere", dangling);
  // A base link that leads nowhere is Missing, not Refused.
  EXPECT_EQ(checkTrusted(dangling.string(), (dangling / "x").string(), PathKind::File).trust,
            Trust::Missing);

  if (geteuid() != 0) {
    GTEST_SKIP() << "links of another user need root";
  }
  // A base link owned by another user is refused even though its target is the user's own.
  ASSERT_EQ(lchown(linked.c_str(), kOtherUser, -1), 0);
  EXPECT_EQ(checkTrusted(linked.string(), file, PathKind::File).reason,
            linked.string() + " is a symbolic link that belongs to another user (uid 54321)");
  ASSERT_EQ(lchown(linked.c_str(), 0, -1), 0);
  // The link goes back to root, and then the folder it leads to is owned by another user, which is
  // refused.
  ASSERT_EQ(chown(base.c_str(), kOtherUser, -1), 0);
  EXPECT_EQ(checkTrusted(linked.string(), file, PathKind::File).trust, Trust::Refused)
      << "the folder it leads to belongs to another user";
}

TEST_F(PosixTrustTest, MadeFoldersArePrivateWhateverTheUmaskAndMissingParentsAreMade) {
  // With umask 0, every made level would be 0777 unless the maker sets the mode itself.
  const mode_t old = umask(0);
  const fs::path freshBase = root / "home" / "u" / ".cache";
  // home and u do not exist yet, so they are made along with .cache, App and {1}, and all five end
  // up 0700.
  const TrustVerdict made =
      makeTrustedFolder(freshBase.string(), (freshBase / "App" / "{1}").string());
  umask(old);
  EXPECT_EQ(made.trust, Trust::Trusted) << made.reason;
  for (const fs::path& folder : {root / "home", root / "home" / "u", freshBase, freshBase / "App",
                                 freshBase / "App" / "{1}"}) {
    EXPECT_EQ(modeOf(folder), 0700U) << folder;
  }

  // An odd umask would leave a folder its owner cannot enter.
  const mode_t odd = umask(0277);
  EXPECT_EQ(makeTrustedFolder(base.string(), (base / "Odd").string()).trust, Trust::Trusted);
  umask(odd);
  EXPECT_EQ(modeOf(base / "Odd"), 0700U);
}

TEST_F(PosixTrustTest, MakingPrivateClosesTheLastLevelOnly) {
  fs::permissions(base / "App", fs::perms(0755));
  // Without the last argument, an existing last folder keeps its mode.
  EXPECT_EQ(makeTrustedFolder(base.string(), (base / "App").string()).trust, Trust::Trusted);
  EXPECT_EQ(modeOf(base / "App"), 0755U) << "left as it is unless asked";
  fs::permissions(base, fs::perms(0755));
  // With true, only the last level is closed to 0700, and the base keeps its 0755.
  EXPECT_EQ(makeTrustedFolder(base.string(), (base / "App").string(), true).trust, Trust::Trusted);
  EXPECT_EQ(modeOf(base / "App"), 0700U);
  EXPECT_EQ(modeOf(base), 0755U);
}

TEST_F(PosixTrustTest, NothingIsMadeBelowALevelThatFails) {
  // A base everyone can write fails before any folder below it is made.
  fs::permissions(base, fs::perms(0777));
  const TrustVerdict verdict = makeTrustedFolder(base.string(), (base / "New" / "{1}").string());
  EXPECT_EQ(verdict.trust, Trust::Refused);
  EXPECT_EQ(verdict.reason, base.string() + " can be written by every user");
  EXPECT_FALSE(fs::exists(base / "New"));

  fs::permissions(base, fs::perms(0700));
  // Link is a link to root inside the base, so making a folder through it would create root/New.
  fs::create_directory_symlink(root, base / "Link");
  EXPECT_EQ(makeTrustedFolder(base.string(), (base / "Link" / "New").string()).trust,
            Trust::Refused);
  EXPECT_FALSE(fs::exists(root / "New")) << "nothing is made through a link";
}

}  // namespace
}  // namespace launcher::platform

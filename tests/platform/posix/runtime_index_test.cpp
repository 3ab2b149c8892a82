// The Linux runtime index against a generated tree of runtime folders, and
// the ELF processor check.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/image.h"
#include "platform/registry.h"

namespace launcher::platform {
namespace {

namespace fs = std::filesystem;

// The start of an ELF header: word size (1 or 2), little-endian, machine.
std::string elfHeader(char wordSize, unsigned char machine) {
  // The literal is split because a hex escape is greedy, and "E" is a hex digit that "\x7f" would
  // otherwise absorb.
  std::string header =
      "\x7f"
      "ELF";
  // Byte 4 holds the word size class (1 for 32-bit, 2 for 64-bit), and byte 5 holds 1 for
  // little-endian.
  header += wordSize;
  header += '\x01';
  // Padding to 18 bytes puts the machine number at offset 18, stored as two little-endian bytes,
  // so elfHeader(2, 62) is 20 bytes long and ends with 62, 0.
  header.resize(18, '\0');
  header += static_cast<char>(machine);
  header += '\0';
  return header;
}

// Parent folders are made first, so a whole runtime tree can be built from file paths alone.
void write(const fs::path& file, const std::string& content) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << content;
}

class RuntimeIndexTest : public testing::Test {
protected:
  void SetUp() override {
    const std::string pattern = (fs::temp_directory_path() / "runtime-index-XXXXXX").string();
    // mkdtemp needs a writable, null-terminated buffer ending in XXXXXX and replaces those
    // characters in place, so the pattern is copied into a vector.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    ASSERT_NE(mkdtemp(name.data()), nullptr);
    // root holds the resolved form of the new folder, and every expected path is built from it.
    root = fs::canonical(name.data());
  }
  void TearDown() override {
    // The variable is cleared so a later test does not list this test's removed folders.
    unsetenv("QV_LAUNCHER_TEST_RUNTIME_FOLDERS");
    fs::remove_all(root);
  }

  // The subkey names of `path` and the JavaHome of each.
  std::vector<std::pair<std::string, std::string>> listed(const MachineRegistry& machine,
                                                          const std::string& path) {
    // Returns an empty list when the key does not open. Otherwise it walks subkey indexes from 0
    // until subkeyName fails, opens each subkey and reads its JavaHome.
    std::vector<std::pair<std::string, std::string>> entries;
    RegistryKey key;
    if (!key.open(machine, path)) {
      return entries;
    }
    std::string name;
    for (std::uint32_t index = 0; key.subkeyName(index, name); ++index) {
      RegistryKey version;
      std::string home;
      // A backslash is added only when the path lacks one, so keys given with or without a
      // trailing separator both work.
      const std::string parent = path.back() == '\\' ? path : path + '\\';
      EXPECT_TRUE(version.open(machine, parent + name)) << name;
      EXPECT_TRUE(version.readString("JavaHome", home)) << name;
      entries.emplace_back(name, home);
    }
    return entries;
  }

  fs::path root;
};

TEST_F(RuntimeIndexTest, ListsEachHomeOnceUnderTheRootOfItsKind) {
  const std::string library = elfHeader(2, 62);  // x86-64
  const fs::path usual = root / "jvm";
  const fs::path extra = root / "java";
  write(usual / "jdk-21/bin/javac", "");
  write(usual / "jdk-21/lib/server/libjvm.so", library);
  write(usual / "jdk-21/release", "IMPLEMENTOR=\"x\"\nJAVA_VERSION=\"21.0.2\"\n");
  // default-java is a link to jdk-21 and must not appear as a second home.
  fs::create_directory_symlink("jdk-21", usual / "default-java");
  write(usual / "jdk8/bin/javac", "");
  // A VM library under jre/lib also marks a home, and its 1.8 version sends it to the "Java
  // Development Kit" key.
  write(usual / "jdk8/jre/lib/server/libjvm.so", library);
  write(usual / "jdk8/release", "JAVA_VERSION=\"1.8.0_392\"\n");
  // There is no javac here, so this home is listed as a JRE; its release file ends lines with CRLF
  // and still parses.
  write(usual / "jre-11/lib/server/libjvm.so", library);
  write(usual / "jre-11/release", "JAVA_VERSION=\"11.0.22\"\r\n");
  // There is no release file, so this home is listed under its folder name, and a client VM counts
  // as well.
  write(usual / "kit-17/bin/javac", "");
  write(usual / "kit-17/lib/client/libjvm.so", library);
  write(usual / "openjdk-17/src.zip", "");  // no VM library: not a home
  write(usual / "notes.txt", "");
  write(extra / "jdk-21/bin/javac", "");
  write(extra / "jdk-21/lib/server/libjvm.so", library);
  write(extra / "jdk-21/release", "JAVA_VERSION=\"21.0.2\"\n");
  // The folders are separated by colons; the missing one in the middle is skipped without ending
  // the search.
  const std::string folders =
      usual.string() + ":" + (root / "missing").string() + ":" + extra.string();
  setenv("QV_LAUNCHER_TEST_RUNTIME_FOLDERS", folders.c_str(), 1);

  const MachineRegistry machine;
  using Entries = std::vector<std::pair<std::string, std::string>>;
  // Homes from the first folder come first. The second "21.0.2" gets the suffix " (a)".
  EXPECT_EQ(listed(machine, "Software\\JavaSoft\\JDK\\"),
            (Entries{{"21.0.2", (usual / "jdk-21").string()},
                     {"kit-17", (usual / "kit-17").string()},
                     {"21.0.2 (a)", (extra / "jdk-21").string()}}));
  // Key paths match regardless of case and without a trailing backslash.
  EXPECT_EQ(listed(machine, "software\\javasoft\\java development kit"),
            (Entries{{"1.8.0_392", (usual / "jdk8").string()}}));
  EXPECT_EQ(listed(machine, "Software\\JavaSoft\\JRE\\"),
            (Entries{{"11.0.22", (usual / "jre-11").string()}}));
  // Keys for which this tree holds no home do not open at all.
  RegistryKey absent;
  EXPECT_FALSE(absent.open(machine, "Software\\JavaSoft\\Java Runtime Environment\\"));
  EXPECT_FALSE(absent.open(machine, "Software\\JRockit\\Java Development Kit\\"));
}

// One home whose version cannot be read, or thousands that share one
// version, must not hide the others: such a home is left out with a note,
// and repeated names stay short.
TEST_F(RuntimeIndexTest, OddHomesAreLeftOutAndManyEqualVersionsStayListed) {
  const std::string library = elfHeader(2, 62);
  const fs::path usual = root / "jvm";
  const auto kit = [&](const std::string& folder, const std::string& release) {
    write(usual / folder / "bin/javac", "");
    write(usual / folder / "lib/server/libjvm.so", library);
    write(usual / folder / "release", release);
  };
  // A 300-digit version and "unknown" cannot be read, so both homes are left out with a note each.
  kit("a-huge", "JAVA_VERSION=\"" + std::string(300, '7') + "\"\n");
  kit("b-none", "JAVA_VERSION=\"unknown\"\n");
  for (int i = 0; i < 300; ++i) {
    kit("c-same-" + std::to_string(1000 + i), "JAVA_VERSION=\"17.0.1\"\n");
  }
  kit("d-real", "JAVA_VERSION=\"21.0.2\"\n");
  setenv("QV_LAUNCHER_TEST_RUNTIME_FOLDERS", usual.string().c_str(), 1);

  const MachineRegistry machine;
  const auto entries = listed(machine, "Software\\JavaSoft\\JDK\\");
  // The 300 homes of the same version plus d-real make 301; a-huge and b-none are absent.
  ASSERT_EQ(entries.size(), 301u);
  EXPECT_EQ(entries[0].first, "17.0.1");
  EXPECT_EQ(entries[1].first, "17.0.1 (a)");
  // Suffixes count like spreadsheet columns: after (z) at index 26 comes (aa). Index 299 gives 299
  // = 11 × 26 + 13, which is the 11th and 13th letters, so (km).
  EXPECT_EQ(entries[26].first, "17.0.1 (z)");
  EXPECT_EQ(entries[27].first, "17.0.1 (aa)");
  EXPECT_EQ(entries[299].first, "17.0.1 (km)");
  EXPECT_EQ(entries[300], std::make_pair(std::string("21.0.2"), (usual / "d-real").string()));
  // The notes come in folder order. For the long version only the start of the note is pinned,
  // since find returns 0 only for a prefix match.
  ASSERT_EQ(machine.notes().size(), 2u);
  EXPECT_EQ(machine.notes()[0].find("runtime home " + (usual / "a-huge").string() +
                                    ": left out, its version \"777"),
            0u);
  EXPECT_EQ(machine.notes()[1], "runtime home " + (usual / "b-none").string() +
                                    ": left out, its version \"unknown\" cannot be read");
}

TEST_F(RuntimeIndexTest, ProcessorCheckReadsTheElfHeader) {
  struct Case {
    const char* name;
    std::string content;
    bool foreign;
  };
  // Only an ELF image of another machine or word size counts as foreign; an empty file or a file
  // with no ELF header does not.
  const Case cases[] = {
      {"the launcher's own kind", elfHeader(2, 62), false},
      {"64-bit ARM", elfHeader(2, 183), true},
      {"32-bit x86", elfHeader(1, 3), true},
      {"an empty file", "", false},
      {"no ELF image", "#!/bin/sh\necho hello, this is no library\n", false},
  };
  for (const Case& c : cases) {
    // Every row overwrites the same file, so no row sees an earlier row's content.
    const fs::path file = root / "libjvm.so";
    write(file, c.content);
    EXPECT_EQ(builtForAnotherProcessor(file.string()), c.foreign) << c.name;
  }
  // A file that does not exist is not reported as foreign either.
  EXPECT_FALSE(builtForAnotherProcessor((root / "missing.so").string()));
}

}  // namespace
}  // namespace launcher::platform

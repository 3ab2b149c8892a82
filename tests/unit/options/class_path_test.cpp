#include "options/class_path.h"

#include <gtest/gtest.h>

#include "fakes/fake_platform.h"

namespace launcher {
namespace {

// The fake plays Windows: ';' between entries, '\' and '/' between folders.
TEST(ExpandClassPathWildcards, AFolderFollowedByAStarStandsForItsJarsInByteOrder) {
  fake::reset();
  const std::vector<std::string> lib{"b.jar", "notes.txt", "a.JAR", "c.Jar", "sub", "z.jar.bak"};
  fake::state().folders["lib\\"] = lib;
  fake::state().folders["lib/"] = lib;
  fake::state().folders[""] = {"x.jar"};
  fake::state().folders["empty\\"] = {"readme"};
  fake::state().folders["star/"] = {"a.jar"};
  fake::state().existingFiles.insert("star/*");  // a file named "*" (Linux allows it)
  struct Case {
    const char* classPath;
    const char* expanded;
  };
  const Case cases[] = {
      {"lib\\*", "lib\\a.JAR;lib\\b.jar"},
      {"lib/*;classes", "lib/a.JAR;lib/b.jar;classes"},
      {"*", "x.jar"},
      {"a.jar;;lib\\*;", "a.jar;;lib\\a.JAR;lib\\b.jar;"},
      {"", ""},
      // Entries that stay as written: no jar in the folder, no folder, no
      // folder wildcard, and a file that is really named "*".
      {"empty\\*", "empty\\*"},
      {"missing\\*;x", "missing\\*;x"},
      {"lib\\x*", "lib\\x*"},
      {"lib\\*.jar", "lib\\*.jar"},
      {"star/*", "star/*"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(expandClassPathWildcards(c.classPath), c.expanded) << c.classPath;
  }
}

}  // namespace
}  // namespace launcher

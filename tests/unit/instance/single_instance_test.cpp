/*
 * Tests the single-instance support in three parts. First, how an executable path becomes the
 * instance name. Second, how arguments are packed into and read back from the fixed argument area
 * of a SingleInstanceBlock. Third, how setting up the mode and starting a LauncherContext behave
 * for each role the fake instance link plays. The fixture gives the fake platform a module path
 * and an ini file that turns the mode on. Each case then changes the link's role, turn, answer or
 * send result, and checks the recorded link calls, the captured error text and whether
 * configuration was read. Loop cases call SetUp again so every case starts from fresh fake state.
 */
#include "instance/single_instance.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "config/configuration.h"
#include "core/keys.h"
#include "fakes/fake_platform.h"
#include "instance/single_instance_block.h"
#include "start/launcher_context.h"

namespace launcher {
namespace {

using Arguments = std::vector<std::string>;

const char* const kIni = "C:\\Apps\\Tool\\tool.ini";

// None of these paths holds an underscore or a vertical bar, so only the backslash replacement
// shows; forward slashes pass through unchanged.
TEST(InstanceNameTest, EveryBackslashBecomesAnUnderscoreAndNothingElseChanges) {
  EXPECT_EQ(instanceName("C:\\Apps\\Tool\\tool.exe"), "C:_Apps_Tool_tool.exe");
  EXPECT_EQ(instanceName("\\\\Server\\Share\\Mixed Case.EXE"), "__Server_Share_Mixed Case.EXE");
  EXPECT_EQ(instanceName("/opt/app/tool"), "/opt/app/tool");
}

// Paths that the backslash rule alone would give one name: each pair must
// stay apart, or the second program's starts reach the first one's.
TEST(InstanceNameTest, DistinctPathsGiveDistinctNames) {
  // Each pair mixes backslashes with underscores or vertical bars so that plain backslash
  // replacement would map both paths to one name.
  const char* const pairs[][2] = {
      {"C:\\a_b\\tool.exe", "C:\\a\\b\\tool.exe"},
      {"C:\\a__\\t.exe", "C:\\a\\_\\t.exe"},
      {"C:\\a\\|b\\t.exe", "C:\\a_b\\t.exe"},
      {"/x/a\\b/tool", "/x/a_b/tool"},
      {"/x/a_|b", "/x/a\\||b"},
  };
  for (const auto& pair : pairs) {
    EXPECT_NE(instanceName(pair[0]), instanceName(pair[1])) << pair[0] << " and " << pair[1];
  }
}

TEST(ArgumentAreaTest, ArgumentsComeBackAsTheyWereWritten) {
  struct Case {
    Arguments written;
    Arguments read;
  };
  const Case cases[] = {
      {{"a", "b c", "\xfcml\xe4ut"}, {"a", "b c", "\xfcml\xe4ut"}},
      // Nothing and one empty argument look alike: one empty string.
      {{}, {""}},
      {{""}, {""}},
      {{"", "x"}, {"", "x"}},
      // An empty argument between others is kept; at the very end it cannot
      // be told from the zeroes after the list.
      {{"a", "", "", "b"}, {"a", "", "", "b"}},
      {{"a", ""}, {"a"}},
      {{std::string(1038, 'x')}, {std::string(1038, 'x')}},
  };
  for (const Case& c : cases) {
    // The area is filled with 'z' first, so the check below proves the write zeroes everything
    // after the list rather than relying on the block's own initialisation.
    SingleInstanceBlock block{};
    std::memset(block.argumentArea, 'z', kArgumentAreaSize);
    ASSERT_TRUE(writeArgumentArea(c.written, block.argumentArea)) << c.written.size();
    EXPECT_EQ(readArgumentArea(block.argumentArea), c.read) << c.written.size();
    // Each argument takes its bytes plus one terminator, and the list takes one more zero byte:
    // {"a", "b c"} uses 1 + 2 + 4 = 7 bytes, and one 1038-byte argument uses 1 + 1039 = 1040.
    std::size_t used = 1;
    for (const std::string& argument : c.written) {
      used += argument.size() + 1;
    }
    EXPECT_EQ(std::string(block.argumentArea + used, kArgumentAreaSize - used),
              std::string(kArgumentAreaSize - used, '\0'))
        << "everything after the list is zero";
  }
}

TEST(ArgumentAreaTest, OneByteMoreThanTheAreaHoldsIsRefusedAndWritesNothing) {
  // The exact pair fills the area to its last byte; one more 'b' needs 1041 bytes and must be
  // refused.
  const Arguments exact = {std::string(500, 'a'), std::string(537, 'b')};  // 501 + 538 + 1
  const Arguments over = {std::string(500, 'a'), std::string(538, 'b')};
  EXPECT_TRUE(argumentsFit(exact));
  EXPECT_FALSE(argumentsFit(over));
  SingleInstanceBlock block{};
  std::memset(block.argumentArea, 'z', kArgumentAreaSize);
  EXPECT_FALSE(writeArgumentArea(over, block.argumentArea));
  // Every 'z' is still in place, so the size is checked before any byte is written.
  EXPECT_EQ(std::string(block.argumentArea, kArgumentAreaSize),
            std::string(kArgumentAreaSize, 'z'));
}

TEST(ArgumentAreaTest, AnAreaWithoutTerminatorsIsReadNoFurtherThanItsEnd) {
  SingleInstanceBlock block{};
  std::memset(block.argumentArea, 'x', kArgumentAreaSize);
  // With no zero byte anywhere the reader stops at the area's end and returns a single argument
  // one byte shorter than the area.
  EXPECT_EQ(readArgumentArea(block.argumentArea), Arguments{std::string(1039, 'x')});
}

class SingleInstanceSetUpTest : public testing::Test {
protected:
  // Every case starts from this baseline: the fake is reset, then given a module path and an ini
  // with a main class and Single Instance set to yes.
  void SetUp() override {
    fake::reset();
    fake::state().modulePath = "C:\\Apps\\Tool\\tool.exe";
    fake::setIni(kIni, kRuntimeSection, "Main Class", "app.Main");
    fake::setIni(kIni, kApplicationSection, "Single Instance", "yes");
  }

  // Names of the instance-link calls the fake recorded, in call order.
  static std::vector<std::string>& calls() { return fake::state().instanceLink.calls; }

  // A read of the Main Class key marks that the launcher went on to load its configuration; a
  // second start must hand over its arguments and return before that.
  static bool configurationWasRead() {
    for (const auto& read : fake::state().profileReads) {
      if (read.first == keys::kMainClass.name) {
        return true;
      }
    }
    return false;
  }
};

TEST_F(SingleInstanceSetUpTest, OnlyTheExactYesOutsideAServiceTurnsTheModeOn) {
  struct Case {
    const char* applicationType;
    const char* singleInstance;
    bool used;
  };
  // Only the exact lowercase "yes" turns the mode on, and only the exact lowercase "service" type
  // turns it off; "Service" and "console" leave it on.
  const Case cases[] = {
      {"", "yes", true},         {"", "Yes", false},       {"", "", false},
      {"service", "yes", false}, {"Service", "yes", true}, {"console", "yes", true},
  };
  for (const Case& c : cases) {
    SetUp();
    fake::setIni(kIni, kApplicationSection, "Application Type", c.applicationType);
    fake::setIni(kIni, kApplicationSection, "Single Instance", c.singleInstance);
    LauncherContext context;
    readStartSettings(context.settings);
    EXPECT_TRUE(setUpSingleInstance(context.instance, context.settings, context.program.arguments,
                                    context.vm.javaVmAccess, context.program.mainClass));
    // Whether the link recorded any call shows whether the mode was used at all.
    EXPECT_EQ(!calls().empty(), c.used) << c.applicationType << "/" << c.singleInstance;
    EXPECT_FALSE(context.instance.singleInstance);  // the link plays Off
  }
  // The last case used the link, which was opened under the name derived from the module path.
  EXPECT_EQ(fake::state().instanceLink.openedName, "C:_Apps_Tool_tool.exe");
}

TEST_F(SingleInstanceSetUpTest, ASecondStartHandsItsArgumentsOverAndReadsNoConfiguration) {
  fake::state().arguments = {"open", "", "file.txt"};
  fake::state().instanceLink.role = InstanceRole::Second;
  // The answer the fake first instance sends back becomes the exit value of run.
  fake::state().instanceLink.answer = -7;
  {
    // The context lives in its own scope, so its destruction, which records close, happens before
    // the call list is checked below.
    LauncherContext context;
    ASSERT_TRUE(context.initialize());
    EXPECT_TRUE(context.instance.singleInstance);
    EXPECT_FALSE(context.instance.isFirstInstance);
    EXPECT_FALSE(configurationWasRead());
    // The empty middle argument survives because another argument follows it.
    EXPECT_EQ(readArgumentArea(fake::state().instanceLink.block.argumentArea),
              (Arguments{"open", "", "file.txt"}));
    EXPECT_EQ(context.run(), -7);
  }
  EXPECT_EQ(calls(), (std::vector<std::string>{"open", "endSetUp", "waitForTurn", "sendRequest",
                                               "waitForAnswer", "close"}));
}

TEST_F(SingleInstanceSetUpTest, ASecondStartThatCannotHandItsArgumentsOverFails) {
  struct Case {
    const char* name;
    InstanceRole role;
    Arguments arguments;
    bool requestSent;
    std::vector<std::string> calls;
    const char* output;
  };
  // The recorded calls show where each failure stops. Too long a list and an unreachable first
  // instance both stop right after endSetUp. A failed send stops before waitForAnswer. In every
  // case the link is still closed. The first message counts 1039 + 1 + 1 = 1041 bytes.
  const Case cases[] = {
      {"arguments too long",
       InstanceRole::Second,
       {std::string(1039, 'x')},
       true,
       {"open", "endSetUp", "close"},
       "Error: The arguments take 1041 bytes with their separators, but only 1040 fit; the "
       "running instance of this program was not asked. \n"},
      {"request not sent",
       InstanceRole::Second,
       {"a"},
       false,
       {"open", "endSetUp", "waitForTurn", "sendRequest", "close"},
       "Error: The running instance of this program could not be asked to take the arguments; "
       "this start ends. \n"},
      {"first instance unreachable",
       InstanceRole::Unreachable,
       {"a"},
       true,
       {"open", "endSetUp", "close"},
       "Error: Another start of this program holds its single-instance name, but cannot be "
       "reached. \n"},
  };
  for (const Case& c : cases) {
    SetUp();
    fake::state().arguments = c.arguments;
    fake::state().instanceLink.role = c.role;
    fake::state().instanceLink.requestSent = c.requestSent;
    // Stdout is captured across the context's whole life, so the error text is read only after the
    // context is destroyed.
    testing::internal::CaptureStdout();
    {
      LauncherContext context;
      EXPECT_FALSE(context.initialize()) << c.name;
      EXPECT_FALSE(configurationWasRead()) << c.name;
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.output) << c.name;
    EXPECT_EQ(calls(), c.calls) << c.name;
  }
}

TEST_F(SingleInstanceSetUpTest, AFirstInstanceThatEndsBeforeTheTurnComesGetsNoRequest) {
  fake::state().arguments = {"a"};
  fake::state().instanceLink.role = InstanceRole::Second;
  // The first instance ends before granting the turn, so the arguments are neither written nor
  // sent, yet the answer is still waited for.
  fake::state().instanceLink.turn = false;
  fake::state().instanceLink.answer = 3;
  LauncherContext context;
  ASSERT_TRUE(context.initialize());
  EXPECT_EQ(context.run(), 3);
  // No close appears because the context is still alive when the calls are read.
  EXPECT_EQ(calls(),
            (std::vector<std::string>{"open", "endSetUp", "waitForTurn", "waitForAnswer"}));
  // Nothing was written to the area, and it reads back as one empty argument, as an all-zero area
  // does.
  EXPECT_EQ(readArgumentArea(fake::state().instanceLink.block.argumentArea), Arguments{""});
}

// Without a listener no second start could be served, so the first instance
// runs as an ordinary launcher.
TEST_F(SingleInstanceSetUpTest, AFirstInstanceWithoutAListenerRunsWithTheModeOff) {
  fake::state().instanceLink.role = InstanceRole::First;
  LauncherContext context;
  // Whatever the launcher prints here is captured and dropped; only the resulting state matters.
  testing::internal::CaptureStdout();
  context.initialize();
  testing::internal::GetCapturedStdout();
  EXPECT_TRUE(context.instance.isFirstInstance);
  EXPECT_FALSE(context.instance.singleInstance);
  EXPECT_TRUE(configurationWasRead());
}

}  // namespace
}  // namespace launcher

/*
 * Tests the splitting of configured VM parameters, the removal of quotes, memory sizes given as
 * percentages of the fake machine's memory, and how -Xss sets the program's thread stack size.
 * splitVmParameters resolves percentages and reads the stack size in the same pass as the split,
 * so most tests drive all three through the split helper.
 */
#include "options/vm_parameters.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fakes/fake_platform.h"
#include "options/program_start.h"

namespace launcher {
namespace {

// Returns only the split parameters. The stack size goes into program, which the caller checks.
std::vector<std::string> split(const std::string& text, ProgramStart& program) {
  std::vector<std::string> parameters;
  splitVmParameters(text, program.javaThreadStackSize, parameters);
  return parameters;
}

TEST(SplitVmParameters, CutsAtUnquotedBlanksAndRemovesQuotes) {
  fake::reset();
  struct Case {
    std::string text;
    std::vector<std::string> parameters;
  };
  // Only blanks separate; tabs do not. A doubled quote inside quotes stands for one quote. An
  // unmatched quote is kept and blanks split again after it, and %NAME% is not expanded here.
  const Case cases[] = {
      {"-Xmx512m -Dapp.title=\"My App\" -Dx=1", {"-Xmx512m", "-Dapp.title=My App", "-Dx=1"}},
      {"\"-Dname=two words\"   -verbose", {"-Dname=two words", "-verbose"}},
      {"-Dtext=\"say \"\"hi\"\"\"", {"-Dtext=say \"hi\""}},
      {"-Dq=\"a\"\"b c\"", {"-Dq=a\"b", "c\""}},
      {"-Dx=\"open value -Dy=2", {"-Dx=\"open", "value", "-Dy=2"}},
      {"", {}},
      {"   ", {}},
      {"  -a   -b  ", {"-a", "-b"}},
      {"-Da=1\t-Db=2", {"-Da=1\t-Db=2"}},
      {"-Dp=%APP_HOME%\\x", {"-Dp=%APP_HOME%\\x"}},
  };
  for (const Case& c : cases) {
    ProgramStart program;
    EXPECT_EQ(split(c.text, program), c.parameters) << c.text;
  }
}

TEST(RemoveQuotes, KeepsWhatStoodBetweenEachPair) {
  EXPECT_EQ(removeQuotes("\"say \"\"hi\"\"\""), "say \"hi\"");
  EXPECT_EQ(removeQuotes("\"a\"\"b\""), "a\"b\"") << "the pair ends at the doubled quote";
  EXPECT_EQ(removeQuotes("x\"y z\"w"), "xy zw");
  EXPECT_EQ(removeQuotes("\"unmatched"), "\"unmatched");
  EXPECT_EQ(removeQuotes("\"\""), "");
  EXPECT_EQ(removeQuotes("\"a\"\"\""), "a\"\"");
}

TEST(ParseNumberList, SplitsThePrefixAndTheNumbers) {
  struct Case {
    std::string text;
    std::string prefix;
    std::vector<std::uint32_t> numbers;
  };
  // Text before the first number is the prefix and numbers are separated by colons. An empty
  // number reads as 0 and a trailing letter is dropped. A value beyond 32 bits wraps, so
  // 4294967297, which is 2^32 + 1, reads as 1.
  const Case cases[] = {
      {"-Xmx50%P", "-Xmx", {50}},
      {"-Xmx90:64:256P", "-Xmx", {90, 64, 256}},
      {"-Xmx:5P", "-Xmx", {0, 5}},
      {"-Xmx", "-Xmx", {}},
      {"1m", "", {1}},
      {"12", "", {12}},
      {"4294967297", "", {1}},
  };
  for (const Case& c : cases) {
    const NumberList list = parseNumberList(c.text);
    EXPECT_EQ(list.prefix, c.prefix) << c.text;
    EXPECT_EQ(list.numbers, c.numbers) << c.text;
  }
}

TEST(ResolveMemoryPercentage, ResolvesAgainstTheMachinesMemory) {
  fake::reset();  // 1 GiB physical, 2 GiB less 128 KiB of address space
  struct Case {
    std::string parameter;
    std::string resolved;
  };
  // The form is percent[:minimum[:maximum]] with P for physical memory or T for address space, the
  // bounds in MiB and the result in KiB, rounded down. 50% of 1 GiB is 524288K, and 90% capped at
  // 256 MiB is 262144K. 25% of 2097024K is 524256K, and 2% of 1048576K is 20971.52, so 20971K. A
  // minimum above the maximum wins: 300 MiB is 307200K.
  const Case cases[] = {
      {"-Xmx50%P", "-Xmx524288K"},        {"-Xmx90:64:256P", "-Xmx262144K"},
      {"-Xmx50:1024P", "-Xmx1048576K"},   {"-Xss2%P", "-Xss20971K"},
      {"-Xmx25T", "-Xmx524256K"},         {"-Xms10p", "-Xms104857K"},
      {"-Xmx50:300:200P", "-Xmx307200K"}, {"-XMX50%P", "-XMX50%P"},
      {"-Xmx512m", "-Xmx512m"},           {"-Xmx-1%P", "-Xmx-1%P"},
      {"-Xmx=50%P", "-Xmx=50%P"},         {"-Xmx:5P", "-Xmx5120K"},
  };
  for (const Case& c : cases) {
    ProgramStart program;
    EXPECT_EQ(split(c.parameter, program), std::vector<std::string>{c.resolved}) << c.parameter;
  }
}

TEST(ResolveMemoryPercentage, KeepsByteCountsAbove4GiBWhole) {
  fake::reset();
  // 50% of 16 GiB is 8 GiB, or 8388608K, which would not fit 32 bits as a byte count.
  fake::state().totalPhysical = std::uint64_t{16} << 30;
  ProgramStart program;
  EXPECT_EQ(split("-Xmx50%P", program), std::vector<std::string>{"-Xmx8388608K"});
  fake::state().totalPhysical = std::uint64_t{64} << 40;
  EXPECT_EQ(split("-Xmx100P", program), std::vector<std::string>{"-Xmx68719476736K"});
}

// The share is computed in integers: a percentage far beyond 100 of a large
// figure neither wraps nor goes through an out-of-range floating-point
// conversion, and a share beyond 64 bits stays at the largest number.
TEST(ResolveMemoryPercentage, HugePercentagesNeitherWrapNorOverflow) {
  fake::reset();
  fake::state().availableVirtual = std::uint64_t{1} << 47;
  ProgramStart program;
  // 2^47 bytes times 4294967295 percent, divided by 100 and then by 1024, gives
  // 5902958102212666982K.
  EXPECT_EQ(split("-Xmx4294967295%T", program),
            std::vector<std::string>{"-Xmx5902958102212666982K"});
  fake::state().availableVirtual = UINT64_MAX;
  // With the full 64-bit address space the share would exceed 64 bits, so it stays at UINT64_MAX.
  EXPECT_EQ(split("-Xmx4294967295%T", program),
            std::vector<std::string>{"-Xmx18446744073709551615K"});
  fake::state().availableVirtual = 3 * 1024;  // 3 KiB: 99% is 2.97 KiB
  EXPECT_EQ(split("-Xmx99%T", program), std::vector<std::string>{"-Xmx2K"});
}

TEST(ApplyThreadStackSize, ReadsPlainSizesAndKeepsTheLastValidOne) {
  fake::reset();
  struct Case {
    std::string parameters;
    std::uint32_t stackSize;
  };
  // Sizes take suffixes as in 512k, 1m and 1G, and a percentage is resolved before it is read. The
  // size is kept in 32 bits, so 4194303k = 4294966272 bytes is taken. 4194304k (2^32 bytes), 4G
  // and a number too long to read are ignored and leave any earlier valid value.
  const Case cases[] = {
      {"-Xss1m", 1048576},
      {"-Xss512k", 524288},
      {"-Xss65536", 65536},
      {"-Xss1G", 1073741824},
      {"-Xss2%P", 20971u * 1024},
      {"-Xss=1m", 0},
      {"-Xss1:2m", 0},
      {"-Xss", 0},
      {"-Xss1m -Xss2m", 2097152},
      {"-Xss1m -Xss=3m", 1048576},
      {"-Xss4194320k", 0},
      {"-Xss1m -Xss4194303k", 4294966272u},
      {"-Xss1m -Xss4194304k", 1048576},
      {"-Xss4G", 0},
      {"-Xss99999999999999999999k", 0},
  };
  for (const Case& c : cases) {
    ProgramStart program;
    const std::vector<std::string> parameters = split(c.parameters, program);
    EXPECT_EQ(program.javaThreadStackSize, c.stackSize) << c.parameters;
    // front() needs an element, and every case here yields at least one parameter.
    EXPECT_EQ(parameters.front().compare(0, 4, "-Xss"), 0) << "the parameter still goes to the VM";
  }
}

}  // namespace
}  // namespace launcher

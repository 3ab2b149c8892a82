// The configured "Virtual Machine Parameters": cut at unquoted blanks,
// unquoted, heap and stack sizes given as a share of the machine's memory
// resolved, and -Xss read as the Java thread's stack size as well.
//
//   std::vector<std::string> options;
//   splitVmParameters("-Xmx50%P \"-Dtitle=My App\"", stackSize, options);
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace launcher {

// `javaThreadStackSize` takes the size of an -Xss among them.
void splitVmParameters(const std::string& text, std::uint32_t& javaThreadStackSize,
                       std::vector<std::string>& parameters);

// The text cut at unquoted blanks as splitVmParameters cuts it, each piece
// as written (quotes included).
std::vector<std::string> splitParameterText(const std::string& text);

// Where the parameter that starts at `start` ends: at the first blank
// outside a pair of quotes, or at the end of the text.
std::size_t findParameterEnd(const std::string& text, std::size_t start);

// Takes out each pair of quotes; a doubled quote inside a pair stands for
// one quote, and an unmatched quote stays.
std::string removeQuotes(std::string parameter);

void processVmParameter(std::string parameter, std::uint32_t& javaThreadStackSize,
                        std::vector<std::string>& parameters);

// The steps of processVmParameter after the quotes: a memory share resolved,
// and -Xss taken as the Java thread's stack size as well.
void resolveVmParameter(std::string& parameter, std::uint32_t& javaThreadStackSize);

// -Xmx50%P style parameters (percentage, optional :minimum and :maximum in
// MB, then P for physical memory or T for the address space) as a size in KB.
bool isMemoryPercentage(const std::string& parameter);
std::string resolveMemoryPercentage(const std::string& parameter);

// The text before the first digit or ':' and the ':'-separated numbers after
// it (unsigned 32-bit, wrapping); the last character counts only when it is
// a digit.
struct NumberList {
  std::string prefix;
  std::vector<std::uint32_t> numbers;
};
NumberList parseNumberList(const std::string& text);

// Sets the Java thread's stack size from the text after "-Xss" when it is
// a plain number with an optional unit letter.
void applyThreadStackSize(const std::string& text, std::uint32_t& javaThreadStackSize);

}  // namespace launcher

/*
 * Turns argv into strings without the program's name, and writes text unchanged to stdout or
 * stderr, flushing after each write so it appears at once.
 */
#include "console.h"

#include <cstdio>

namespace brand {

std::vector<std::string> commandArguments(int argc, char** argv) {
  std::vector<std::string> arguments;
  // Starting at 1 skips argv[0], the program's name.
  for (int i = 1; i < argc; ++i) {
    arguments.emplace_back(argv[i]);
  }
  return arguments;
}

void writeOutput(std::string_view text) {
  (void)std::fwrite(text.data(), 1, text.size(), stdout);
  (void)std::fflush(stdout);
}

void writeError(std::string_view text) {
  (void)std::fwrite(text.data(), 1, text.size(), stderr);
  (void)std::fflush(stderr);
}

}  // namespace brand

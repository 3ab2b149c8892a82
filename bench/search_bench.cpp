// Times what the launcher does before it loads a VM: reading its
// configuration and searching the runtime sources. It reads the INI beside
// itself like the launcher does; bench/runtime_search.sh prepares the
// registered runtimes and prints the figures.
//   search_bench [ROUNDS]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "config/configuration.h"
#include "runtime/runtime_sources.h"
#include "start/launcher_context.h"

namespace {

using Clock = std::chrono::steady_clock;

double millisecondsBetween(Clock::time_point start, Clock::time_point end) {
  return std::chrono::duration<double, std::milli>(end - start).count();
}

void report(const char* what, std::vector<double> times) {
  const double first = times.front();
  std::sort(times.begin(), times.end());
  std::printf("%-28s first %7.3f ms   min %7.3f ms   median %7.3f ms   max %7.3f ms\n", what, first,
              times.front(), times[times.size() / 2], times.back());
}

}  // namespace

int main(int argc, char** argv) {
  using namespace launcher;
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 50;
  std::vector<double> configuration;
  std::vector<double> search;
  std::vector<double> together;
  std::string chosen;
  for (int round = 0; round < rounds; ++round) {
    LauncherContext context;
    const Clock::time_point start = Clock::now();
    if (!readConfiguration(context)) {
      return 1;
    }
    const Clock::time_point read = Clock::now();
    searchRuntimeSources(context);
    const Clock::time_point searched = Clock::now();
    configuration.push_back(millisecondsBetween(start, read));
    search.push_back(millisecondsBetween(read, searched));
    together.push_back(millisecondsBetween(start, searched));
    chosen = context.runtime.jvmLibraryPath;
  }
  std::printf("rounds: %d\nchosen VM library: %s\n", rounds, chosen.c_str());
  report("configuration read", configuration);
  report("runtime search", search);
  report("both (goal: at most 20 ms)", together);
  return chosen.empty() ? 1 : 0;
}

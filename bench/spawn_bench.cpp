// Starts commands again and again and prints how long each run took and how
// much memory it used at most, measured from outside the command:
//
//   spawn_bench ROUNDS -- COMMAND_A ARGS... [-- COMMAND_B ARGS...]
//
// With two commands the runs alternate (A, B, A, B, ...), so that a slow
// phase of the machine hits both alike, and the ratio A/B of each pair is
// reported as well. Output, one line per figure, for scripts to read:
//
//   a: median_ms=42.1 p25_ms=41.7 p75_ms=43.0 median_rss_kb=35120
//   b: ...
//   ratio: median=0.998 p25=0.990 p75=1.006
//
// Every run's standard output and standard error go to /dev/null.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

extern char** environ;

namespace {

struct Run {
  double milliseconds;
  long maxRssKb;
};

bool runOnce(char* const* argv, Run& run) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  const auto start = std::chrono::steady_clock::now();
  pid_t child = 0;
  const int spawned = posix_spawnp(&child, argv[0], &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    std::fprintf(stderr, "spawn_bench: cannot start %s: %s\n", argv[0], std::strerror(spawned));
    return false;
  }
  int status = 0;
  rusage usage{};
  if (wait4(child, &status, 0, &usage) != child) {
    return false;
  }
  const auto end = std::chrono::steady_clock::now();
  run.milliseconds = std::chrono::duration<double, std::milli>(end - start).count();
  run.maxRssKb = usage.ru_maxrss;
  return true;
}

double quantile(std::vector<double> values, double q) {
  std::sort(values.begin(), values.end());
  const double position = q * static_cast<double>(values.size() - 1);
  const auto below = static_cast<std::size_t>(position);
  const std::size_t above = std::min(below + 1, values.size() - 1);
  const double fraction = position - static_cast<double>(below);
  return values[below] + (values[above] - values[below]) * fraction;
}

void report(const char* label, const std::vector<Run>& runs) {
  std::vector<double> times;
  std::vector<double> memory;
  for (const Run& run : runs) {
    times.push_back(run.milliseconds);
    memory.push_back(static_cast<double>(run.maxRssKb));
  }
  std::printf("%s: median_ms=%.2f p25_ms=%.2f p75_ms=%.2f median_rss_kb=%.0f\n", label,
              quantile(times, 0.5), quantile(times, 0.25), quantile(times, 0.75),
              quantile(memory, 0.5));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4 || std::strcmp(argv[2], "--") != 0) {
    std::fprintf(stderr, "usage: spawn_bench ROUNDS -- COMMAND ARGS... [-- COMMAND ARGS...]\n");
    return 2;
  }
  const int rounds = std::max(1, std::atoi(argv[1]));
  // The commands are the argument runs between the "--" markers.
  std::vector<std::vector<char*>> commands;
  for (int i = 2; i < argc; ++i) {
    if (std::strcmp(argv[i], "--") == 0) {
      commands.emplace_back();
    } else {
      commands.back().push_back(argv[i]);
    }
  }
  for (std::vector<char*>& command : commands) {
    if (command.empty()) {
      std::fprintf(stderr, "spawn_bench: an empty command\n");
      return 2;
    }
    command.push_back(nullptr);
  }
  std::vector<std::vector<Run>> runs(commands.size());
  std::vector<double> ratios;
  for (int round = 0; round < rounds; ++round) {
    for (std::size_t c = 0; c < commands.size(); ++c) {
      Run run{};
      if (!runOnce(commands[c].data(), run)) {
        return 1;
      }
      runs[c].push_back(run);
    }
    if (commands.size() == 2) {
      ratios.push_back(runs[0].back().milliseconds / runs[1].back().milliseconds);
    }
  }
  report("a", runs[0]);
  if (commands.size() == 2) {
    report("b", runs[1]);
    std::printf("ratio: median=%.3f p25=%.3f p75=%.3f\n", quantile(ratios, 0.5),
                quantile(ratios, 0.25), quantile(ratios, 0.75));
  }
  return 0;
}

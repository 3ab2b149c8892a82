// The decision trace: when QV_LAUNCHER_TRACE is set to a non-empty value,
// the launcher tells on standard error, one line per decision, which
// configuration it read and why it took or left each runtime. It answers the
// first question users ask: "why did it pick that Java?"
//
//   trace(settings.traceDecisions, [&] { return "configuration file: " + path; });
#pragma once

#include <string>

namespace launcher {

// True when the environment asks for the trace.
bool traceRequested();

// Writes one line to standard error.
void writeTraceLine(const std::string& line);

// Writes the line `makeLine` returns; without the trace it is not even built.
template <typename MakeLine>
void trace(bool enabled, MakeLine&& makeLine) {
  if (enabled) {
    writeTraceLine(makeLine());
  }
}

}  // namespace launcher

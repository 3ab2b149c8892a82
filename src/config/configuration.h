// The keys of the launcher configuration file and the context fields they
// set, read once at start-up.
#pragma once

#include <string>
#include <vector>

#include "config/keys.h"

namespace launcher {

struct LauncherContext;

// Reads every start-up key into `context`. False when the configuration file
// path cannot be formed or neither "Main Class" nor "Main Jar" is given
// (message 210 is printed).
bool readConfiguration(LauncherContext& context);

// Splits `text` at every `separator`; empty pieces stay, and a text without
// a separator is one entry (also when empty).
std::vector<std::string> splitList(const std::string& text, const std::string& separator);

}  // namespace launcher

// Which of the program's VM options the background process that dumps its
// class-data archive is given.
//
//   command.insert(command.end(), kept.begin(), kept.end());  // kept = dumpOptions(options)
#pragma once

#include <string>
#include <vector>

namespace launcher {

// The options of `options` that decide which classes the archive can hold
// and whether a later start's VM takes it: the modules and their rules,
// the boot class path's tail, preview features, the class loader, the
// object layout and the pointer sizes the heap's limit decides, the
// collector and verification. Everything else (the heap's start size,
// logging, agents, debugging, system properties) is left out: the dump runs
// on its own after the program, and must neither take the program's memory
// nor write into its logs nor start its agents. The class path is not among
// them; the dump is given it apart.
std::vector<std::string> dumpOptions(const std::vector<std::string>& options);

}  // namespace launcher

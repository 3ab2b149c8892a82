// The background process that dumps the class-data archive from the class
// list a start recorded, and what the next start does with its outcome.
//
//   plan.dumpCommand = dumpCommand(plan, options, feature, classPath, java);
//   concludeAtProcessExit(plan);    // before the VM is created
//   ... finishClassDataArchive(plan, vmRan) starts the dump ...
//   if (settleDump(plan)) { ... }   // a later start
#pragma once

#include <string>
#include <vector>

#include "archive/archive_plan.h"

namespace launcher::archive {

// Takes the archive that a background process dumped into its place, or
// notes that it dumped none. False while such a process is at work: the
// start goes without an archive then.
bool settleDump(const ClassDataArchivePlan& plan);

// A program that calls System.exit ends the process inside the VM, which
// runs the C runtime's exit handlers on the way; the launcher's teardown
// is never reached then. A start whose VM is to record or use the archive
// has the archive concluded there, too.
void concludeAtProcessExit(ClassDataArchivePlan& plan);

// The java command in the bin folder of the runtime at `home`; empty when
// it has none.
std::string javaCommand(const std::string& home);

// The runtime's java command dumps the archive with those parameters of
// the start that a later start's VM checks the archive against: the ones
// of `options`, the start's VM options, that matter to the archive, the
// runtime's `feature` release and the start's `classPath`.
std::vector<std::string> dumpCommand(const ClassDataArchivePlan& plan,
                                     const std::vector<std::string>& options, int feature,
                                     const std::string& classPath, const std::string& java);

}  // namespace launcher::archive

// The launcher's state for one run: owned by main, filled by the start-up
// sequence, used by the run step, and torn down by the owners at its end.
//
//   LauncherContext context;
//   int result = context.initialize() ? context.run() : -1;
#pragma once

#include "archive/archive_plan.h"
#include "core/settings.h"
#include "instance/service_state.h"
#include "instance/single_instance.h"
#include "jvm/running_vm.h"
#include "options/program_start.h"
#include "runtime/runtime_choice.h"

namespace launcher {

// The records follow the start: each step fills one and reads those before
// it, and each room is handed only the records it needs.
struct LauncherContext {
  // The start-up sequence. False means the start failed (its diagnostic is
  // printed); true means run() goes on, also for a second instance.
  bool initialize();

  // The run step: 0 when the Java program's main thread ended cleanly, -1 on
  // a failure, or a first instance's answer in a second instance.
  int run();

  // The configuration of this start, read once.
  Settings settings;
  // What the configuration asks of a runtime, and the runtime chosen.
  RuntimeWanted wanted;
  ChosenRuntime runtime;
  // What the Java program is started with.
  ProgramStart program;
  // What this start does with the class-data archive.
  ClassDataArchivePlan classDataArchive;
  // The VM library and the VM.
  RunningVm vm;
  // Single-instance mode: how this start reaches the others.
  SingleInstanceState instance;

  // One step of the teardown, taken when its owner goes. The owners below
  // are declared in the reverse of their teardown order, after everything
  // they let go of, so that every way out of a start, early or late, tears
  // down alike:
  //   1. the VM: destroying it waits for the Java program's threads, which
  //      may still be served by the single-instance listener;
  //   2. the class-data archive, which the VM writes while it is destroyed;
  //   3. the VM access: threads that waited for a VM that never came are
  //      let go here at the latest;
  //   4. single-instance mode: the listener and its request workers, the
  //      link and the shared block.
  class TeardownStep {
  public:
    using Step = void (*)(LauncherContext& context);
    TeardownStep(LauncherContext& context, Step step) : context_(context), step_(step) {}
    ~TeardownStep() { step_(context_); }
    TeardownStep(const TeardownStep&) = delete;
    TeardownStep& operator=(const TeardownStep&) = delete;
    TeardownStep(TeardownStep&&) = delete;
    TeardownStep& operator=(TeardownStep&&) = delete;

  private:
    LauncherContext& context_;
    Step step_;
  };

private:
  bool askForRuntime();
  void applyWorkingDirectoryOverride();

  static void endSingleInstance(LauncherContext& context);
  static void closeVmAccess(LauncherContext& context);
  static void concludeClassDataArchive(LauncherContext& context);
  static void destroyVm(LauncherContext& context);

  // Set when the VM is destroyed: whether one was created.
  bool vmRan_ = false;

  TeardownStep singleInstanceEnd_{*this, endSingleInstance};
  TeardownStep vmAccessEnd_{*this, closeVmAccess};
  TeardownStep classDataArchiveEnd_{*this, concludeClassDataArchive};
  TeardownStep vmEnd_{*this, destroyVm};
};

// What a service runs: the run step of this start, with the service's start
// arguments after the program's own.
ServiceProgram serviceProgramOf(LauncherContext& context);

}  // namespace launcher

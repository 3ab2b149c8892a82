// The order in which a start lets go of what it holds, recorded through the
// fakes: the VM, the class-data archive's completion, the gate through which
// the launcher's other threads reach the VM, and single-instance mode's
// listener, link and shared block. Every event says whether a thread that
// asked for the VM then would still reach it.
//
// Four ways a start ends: the VM ran; the VM was never created; a second
// instance handed its arguments over; a service found no runtime.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "core/keys.h"
#include "fakes/fake_platform.h"
#include "fakes/fake_service_control.h"
#include "fakes/fake_ui.h"
#include "instance/service.h"
#include "instance/service_state.h"
#include "start/launcher_context.h"

namespace launcher {
namespace {

const char* const kIni = "C:\\App\\tool.ini";

struct Setting {
  const char* section;
  const char* key;
  const char* value;
};

struct Case {
  const char* name;
  std::vector<Setting> settings;
  bool runtime;  // C:\App\jre of Java 17, with its java command, is there
  void (*more)();
  const char* events;
};

// A thread that asks for the VM now is answered at once, and gets none. One
// that would wait is let go by closing the access, so that the test ends;
// the ceiling is long enough that a busy machine never reaches it.
std::string askForTheVm(JavaVmAccess& access) {
  auto answer = std::async(std::launch::async, [&] { return access.attachCurrentThread(); });
  if (answer.wait_for(std::chrono::minutes(2)) != std::future_status::ready) {
    access.close();
    answer.get();
    return "a thread asking for the VM waits";
  }
  return answer.get() == nullptr ? "a thread asking for the VM is answered at once, without one"
                                 : "a thread asking for the VM reaches it";
}

std::string eventsOf(const Case& c) {
  fake::reset();
  fake::resetUi();
  fake::serviceManager() = {};
  fake::state().environment = {{"Path", "C:\\Windows"}};
  fake::state().threadsRun = true;
  for (const Setting& setting : c.settings) {
    fake::setIni(kIni, setting.section, setting.key, setting.value);
  }
  if (c.runtime) {
    fake::state().existingFiles = {"C:\\App\\jre\\bin\\java.dll",
                                   "C:\\App\\jre\\bin\\client\\jvm.dll"};
    fake::state().files["C:\\App\\jre\\release"].content = "JAVA_VERSION=\"17.0.2\"\n";
    fake::state().files["C:\\App\\jre\\bin\\java.exe"].content = "java";
    fake::state().files["C:\\App\\app.jar"].content = "jar";
  }
  if (c.more != nullptr) {
    c.more();
  }
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  {
    auto context = std::make_unique<LauncherContext>();
    fake::state().watchedAccess = &context->vm.javaVmAccess;
    const bool initialized = context->initialize();
    fake::state().events.clear();
    fake::record(std::string("initialize returned ") + (initialized ? "true" : "false"));
    if (initialized && context->settings.serviceMode) {
      ServiceState state;
      prepareService(state, serviceProgramOf(*context));
      runServiceMain(state, {"Tool"});
      fake::record("service main returned");
      fake::record("dispatcher returned " + std::to_string(runServiceDispatcher(state)));
    } else if (initialized) {
      const int result = context->run();
      fake::record("run returned " + std::to_string(result));
      if (result == -1) {
        fake::record(askForTheVm(context->vm.javaVmAccess));
      }
    }
    fake::record("teardown begins");
    context.reset();
    fake::state().watchedAccess = nullptr;
    fake::record("teardown ended");
  }
  testing::internal::GetCapturedStdout();
  testing::internal::GetCapturedStderr();
  std::string events;
  for (const std::string& event : fake::state().events) {
    events += event + "\n";
  }
  return events;
}

const Setting kMainClass{kRuntimeSection, "Main Class", "app.Main"};
const Setting kClassPath{kClassPathSection, "Class Path", "%QV_LAUNCHER_HOME%\\app.jar"};
const Setting kArchive{kRuntimeSection, "Class Data Archive", "auto"};
const Setting kSingleInstance{kApplicationSection, "Single Instance", "yes"};

void firstInstance() {
  fake::state().instanceLink.role = InstanceRole::First;
  fake::state().instanceLink.listens = true;
}

const Case kCases[] = {
    {"the VM ran",
     {kMainClass, kClassPath, kArchive, kSingleInstance},
     true,
     firstInstance,
     R"(initialize returned true [VM not reachable]
file created: C:\Users\u\AppData\Local\tool\tool-69dce5ea-17.0.2-c213ee932f121989.4242.classlist [VM not reachable]
VM created [VM not reachable]
app/Main.main ran [VM reachable]
thread detached [VM reachable]
thread joined [VM reachable]
run returned 0 [VM reachable]
teardown begins [VM reachable]
VM destroyed [VM reachable]
file removed: C:\Users\u\AppData\Local\tool\tool-69dce5ea-17.0.2-c213ee932f121989.4242.classlist [VM reachable]
instance link: stop listening [VM not reachable]
thread joined [VM not reachable]
instance link: close [VM not reachable]
shared block released [VM not reachable]
teardown ended
)"},
    {"the VM was never created",
     {kMainClass, kClassPath, kArchive, kSingleInstance},
     true,
     [] {
       firstInstance();
       fake::state().vm.createCode = -1;
     },
     R"(initialize returned true [VM not reachable]
file created: C:\Users\u\AppData\Local\tool\tool-69dce5ea-17.0.2-c213ee932f121989.4242.classlist [VM not reachable]
VM refused [VM not reachable]
thread joined [VM not reachable]
run returned -1 [VM not reachable]
a thread asking for the VM is answered at once, without one [VM not reachable]
teardown begins [VM not reachable]
file removed: C:\Users\u\AppData\Local\tool\tool-69dce5ea-17.0.2-c213ee932f121989.4242.classlist [VM not reachable]
instance link: stop listening [VM not reachable]
thread joined [VM not reachable]
instance link: close [VM not reachable]
shared block released [VM not reachable]
teardown ended
)"},
    {"a second instance",
     {kMainClass, kClassPath, kSingleInstance},
     true,
     [] {
       fake::state().instanceLink.role = InstanceRole::Second;
       fake::state().instanceLink.answer = 3;
     },
     R"(initialize returned true [VM not reachable]
run returned 3 [VM not reachable]
teardown begins [VM not reachable]
instance link: close [VM not reachable]
shared block released [VM not reachable]
teardown ended
)"},
    {"a service without a runtime",
     {kMainClass, kClassPath, {kApplicationSection, "Application Type", "service"}},
     false,
     nullptr,
     R"(initialize returned true [VM not reachable]
service main returned [VM not reachable]
dispatcher returned -1 [VM not reachable]
teardown begins [VM not reachable]
teardown ended
)"},
};

TEST(TeardownOrder, EachWayOfEndingLetsGoInTheSameOrder) {
  for (const Case& c : kCases) {
    const std::string events = eventsOf(c);
    EXPECT_EQ(events, c.events) << "--- actual ---\n" << events << "--- end ---";
  }
}

}  // namespace
}  // namespace launcher

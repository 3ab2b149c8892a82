#include "instance/service.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "core/keys.h"
#include "fakes/fake_platform.h"
#include "fakes/fake_service_control.h"
#include "instance/service_state.h"
#include "start/launcher_context.h"

namespace launcher {
namespace {

// A status as one line, so that a list of reports compares and prints whole.
std::string text(const ServiceStatus& s) {
  return "type " + std::to_string(s.serviceType) + ", state " + std::to_string(s.currentState) +
         ", controls " + std::to_string(s.controlsAccepted) + ", exit " +
         std::to_string(s.win32ExitCode) + "/" + std::to_string(s.serviceSpecificExitCode) +
         ", checkpoint " + std::to_string(s.checkPoint) + ", wait " + std::to_string(s.waitHint);
}

// The rows of the status table, as the service manager receives them.
std::string row(std::uint32_t state, std::uint32_t controls, std::uint32_t exitCode,
                std::uint32_t waitHint) {
  ServiceStatus status;
  status.serviceType = service::kWin32OwnProcess;
  status.currentState = state;
  status.controlsAccepted = controls;
  status.win32ExitCode = exitCode;
  status.waitHint = waitHint;
  return text(status);
}

const std::string kRunning = row(service::kRunning, 5, 0, 0);
const std::string kStopPending = row(service::kStopPending, 5, 0, 3000);

ServiceStatus runningStatus() {
  ServiceStatus status;
  status.serviceType = service::kWin32OwnProcess;
  status.currentState = service::kRunning;
  status.controlsAccepted = 5;
  return status;
}

using Reports = std::vector<std::string>;

class ServiceTest : public testing::Test {
protected:
  void SetUp() override {
    fake::reset();
    fake::serviceManager() = {};
    context.settings.serviceMode = true;
    context.program.arguments = {"own"};
    // Loading the runtime fails, so the run step ends at once.
    context.runtime.jvmLibraryPath = "C:\\jre\\bin\\client\\jvm.dll";
    fake::state().loadLibraryError = 126;
    state.program = serviceProgramOf(context);
  }

  void serviceMain(const std::vector<std::string>& startArguments) {
    testing::internal::CaptureStdout();
    runServiceMain(state, startArguments);
    output = testing::internal::GetCapturedStdout();
  }

  static Reports reports() {
    Reports lines;
    for (const ServiceStatus& status : fake::serviceManager().reports) {
      lines.push_back(text(status));
    }
    return lines;
  }

  LauncherContext context;
  ServiceState state;
  std::string output;
};

TEST_F(ServiceTest, TheServiceNameIsTheExecutablesFileName) {
  for (const char* path : {"C:\\Apps\\Tool\\tool.exe", "tool.exe"}) {
    context.settings.executablePath = path;
    ServiceState prepared;
    EXPECT_TRUE(prepareService(prepared, serviceProgramOf(context))) << path;
    EXPECT_EQ(prepared.serviceName, "tool.exe") << path;
    EXPECT_EQ(prepared.program.mainClass, &context.program.mainClass);
  }

  context.settings.executablePath.clear();
  ServiceState unnamed;
  EXPECT_FALSE(prepareService(unnamed, serviceProgramOf(context)));
}

TEST_F(ServiceTest, ReportsRunningBeforeTheRunAndStoppedAfterIt) {
  serviceMain({"Tool Service", "p1"});
  EXPECT_EQ(context.program.arguments, (std::vector<std::string>{"own", "Tool Service", "p1"}));
  // The run failed and printed why; the stopped service says so with a
  // service-specific error, every other field as the last report left it,
  // and the process ends with -1.
  EXPECT_NE(output.find("Failed to load Java VM library"), std::string::npos);
  ServiceStatus failed = runningStatus();
  failed.currentState = service::kStopped;
  failed.win32ExitCode = 1066;
  failed.serviceSpecificExitCode = 1;
  EXPECT_EQ(reports(), (Reports{kRunning, text(failed)}));
  EXPECT_EQ(runServiceDispatcher(state), -1);
}

TEST_F(ServiceTest, WithoutAHandlerOrARunningReportTheProgramNeverRuns) {
  fake::serviceManager().refuseHandler = true;
  serviceMain({"Tool Service"});
  EXPECT_TRUE(reports().empty());

  fake::serviceManager() = {};
  fake::serviceManager().failingReport = 1;
  serviceMain({"Tool Service"});
  EXPECT_EQ(reports(), Reports{kRunning});

  EXPECT_EQ(context.program.arguments, std::vector<std::string>{"own"});
  EXPECT_EQ(output, "");
}

TEST_F(ServiceTest, StopAndShutdownReportAPendingStopAndStartAStopThread) {
  for (const std::uint32_t control : {service::kControlStop, service::kControlShutdown}) {
    fake::serviceManager() = {};
    fake::state().threadStarts = 0;
    state.status = runningStatus();
    state.status.win32ExitCode = 7;
    state.status.checkPoint = 4;
    handleServiceControl(state, control);
    EXPECT_EQ(reports(), Reports{kStopPending}) << control;
    EXPECT_EQ(fake::state().threadStarts, 1) << control;
  }
}

// Each signal of a burst on Linux is a stop control; stop() is asked once.
TEST_F(ServiceTest, AStopWhileOneIsPendingStartsNoSecondStopThread) {
  state.status = runningStatus();
  handleServiceControl(state, service::kControlStop);
  handleServiceControl(state, service::kControlShutdown);
  handleServiceControl(state, service::kControlStop);
  EXPECT_EQ(reports(), (Reports{kStopPending, kStopPending, kStopPending}));
  EXPECT_EQ(fake::state().threadStarts, 1);
}

TEST_F(ServiceTest, OtherControlsReportTheStatusUnchanged) {
  for (const std::uint32_t control : {service::kControlInterrogate, std::uint32_t{0x10}}) {
    fake::serviceManager() = {};
    state.status = runningStatus();
    state.status.checkPoint = 4;
    handleServiceControl(state, control);
    EXPECT_EQ(reports(), Reports{text(state.status)}) << control;
    EXPECT_EQ(state.status.checkPoint, 4u);
    EXPECT_EQ(fake::state().threadStarts, 0) << control;
  }
}

// A manager that stopped listening after the running report still gets its
// stop: stop() is asked once, however many controls follow.
TEST_F(ServiceTest, AStopThatCannotBeReportedIsCarriedOutOnce) {
  state.status = runningStatus();
  fake::serviceManager().failingReport = 1;
  handleServiceControl(state, service::kControlStop);
  handleServiceControl(state, service::kControlStop);
  EXPECT_EQ(state.status.currentState, service::kStopPending);
  EXPECT_EQ(fake::state().threadStarts, 1);
}

// The service manager may still deliver a control while the service main
// procedure reports the end; the manager must not hear of a stop after it.
TEST_F(ServiceTest, AStoppedServiceStaysStopped) {
  serviceMain({"Tool Service"});
  handleServiceControl(state, service::kControlStop);
  EXPECT_EQ(reports().size(), 2u);
  EXPECT_EQ(state.status.currentState, service::kStopped);
  EXPECT_EQ(fake::state().threadStarts, 0);
}

// A signal on Linux can come before the service main procedure has reported
// the service running: the stop stays pending, and the program still runs so
// that its stop() can be called.
TEST_F(ServiceTest, AStopBeforeTheRunningReportStaysPending) {
  handleServiceControl(state, service::kControlStop);
  serviceMain({"tool"});
  ServiceStatus pending;
  pending.currentState = service::kStopPending;
  pending.waitHint = 3000;
  ServiceStatus stopped = pending;
  stopped.currentState = service::kStopped;
  stopped.win32ExitCode = 1066;
  stopped.serviceSpecificExitCode = 1;
  EXPECT_EQ(reports(), (Reports{text(pending), text(pending), text(stopped)}));
  EXPECT_EQ(context.program.arguments, (std::vector<std::string>{"own", "tool"}));
}

// The program never runs when the running report fails, so a stop that
// comes later has nothing to wait for.
TEST_F(ServiceTest, AStopAfterAFailedRunningReportEndsAtOnce) {
  fake::serviceManager().failingReport = 1;
  serviceMain({"Tool Service"});
  std::promise<int> ended;
  std::future<int> exitCode = ended.get_future();
  std::thread([&ended, this] { ended.set_value(stopThreadMain(&state)); }).detach();
  ASSERT_EQ(exitCode.wait_for(std::chrono::minutes(2)), std::future_status::ready)
      << "the stop thread waits for a program that never runs";
  EXPECT_EQ(exitCode.get(), 1);
}

TEST_F(ServiceTest, AStopThreadCallsNothingWhenTheRunEndedWithoutAVm) {
  context.vm.javaVmAccess.close();
  EXPECT_EQ(stopThreadMain(&state), 1);
}

// The service's error says why its configured folder did not serve, since
// nobody sees a dialog there.
TEST_F(ServiceTest, WithoutARuntimeTheServiceNamesTheUnusedFolder) {
  fake::setIni("C:\\App\\tool.ini", kRuntimeSection, "Main Class", "Main");
  fake::setIni("C:\\App\\tool.ini", kRuntimeSection, "JRE Path", "D:\\jre");
  fake::setIni("C:\\App\\tool.ini", kApplicationSection, "Application Type", "service");
  LauncherContext noRuntime;
  testing::internal::CaptureStdout();
  EXPECT_TRUE(noRuntime.initialize());
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Error: No fitting Java runtime was found, and a service cannot ask for one. Set "
            "\"JRE Path\" in C:\\App\\tool.ini and start the service again. \nError: \"JRE Path\" "
            "D:\\jre (read as D:\\jre\\) in C:\\App\\tool.ini was not used: there is no such "
            "folder. \n");
}

TEST_F(ServiceTest, WithoutARuntimeTheServiceStopsAtOnceWithFileNotFound) {
  fake::setIni("C:\\App\\tool.ini", kRuntimeSection, "Main Class", "Main");
  fake::setIni("C:\\App\\tool.ini", kApplicationSection, "Application Type", "service");
  LauncherContext noRuntime;
  testing::internal::CaptureStdout();
  // No dialog can be shown to a service's user: the start goes on to tell
  // the service manager instead.
  EXPECT_TRUE(noRuntime.initialize());
  const std::string text =
      "No fitting Java runtime was found, and a service cannot ask for one. Set \"JRE Path\" in "
      "C:\\App\\tool.ini and start the service again.";
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Error: " + text + " \n");
  EXPECT_TRUE(fake::state().writes.empty());

  // Started by hand, the service never runs; the start has failed all the same.
  ServiceState byHand;
  ASSERT_TRUE(prepareService(byHand, serviceProgramOf(noRuntime)));
  EXPECT_EQ(runServiceDispatcher(byHand), -1);
  EXPECT_TRUE(fake::serviceManager().reports.empty());

  state.program = serviceProgramOf(noRuntime);
  serviceMain({"Tool Service"});
  EXPECT_EQ(reports(), Reports{row(service::kStopped, 0, 2, 0)});
  EXPECT_EQ(fake::serviceManager().recordedFailures, std::vector<std::string>{text});
  EXPECT_EQ(runServiceDispatcher(state), -1);
}

}  // namespace
}  // namespace launcher

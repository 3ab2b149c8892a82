// Service mode under systemd. The launcher's main thread plays the Windows
// service control dispatcher: it runs the service main procedure on a
// thread of its own and takes SIGTERM and SIGINT as stop controls. States
// reach systemd as notifications on $NOTIFY_SOCKET: READY=1 where Windows
// hears SERVICE_RUNNING, STOPPING=1 where it hears SERVICE_STOP_PENDING,
// each with a STATUS= line for `systemctl status`.
#include "instance/service_control.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "core/messages.h"
#include "instance/service.h"
#include "instance/service_state.h"
#include "jvm/java_vm_access.h"
#include "platform/thread.h"

namespace launcher::service_control {

namespace {

bool isSet(const char* value) { return value != nullptr && *value != '\0'; }

// The status handle says where notifications go: the notify socket's
// descriptor plus one (0 stays "no handler registered"), or this value when
// systemd wants none (a unit of a type other than notify: INVOCATION_ID is
// set, NOTIFY_SOCKET is not), and every report counts as delivered.
constexpr std::uintptr_t kNobodyToTell = UINTPTR_MAX;

// How long one notification may wait for room in systemd's queue. A
// manager that takes none in that time is taken to have stopped listening:
// the socket is then made non-blocking, so that later notifications are
// sent only when there is room at once and a stop is never held up by it.
constexpr int kNotifyWaitSeconds = 2;

// A datagram socket connected to systemd's notification socket: a path, or
// a name in the abstract namespace when it starts with "@". When it cannot
// be connected, `problem` says why.
class NotifySocket {
public:
  explicit NotifySocket(const char* address) {
    sockaddr_un target{};
    const std::size_t length = std::strlen(address);
    if (address[0] != '/' && address[0] != '@') {
      problem_ = loadMessage(MessageId::NotifySocketNotAbsolute);
      return;
    }
    if (length >= sizeof target.sun_path) {
      problem_ = loadMessage(MessageId::NotifySocketTooLong);
      return;
    }
    target.sun_family = AF_UNIX;
    std::memcpy(target.sun_path, address, length);
    if (address[0] == '@') {
      target.sun_path[0] = '\0';
    }
    const auto targetLength = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + length);
    socket_ = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (socket_ < 0) {
      problem_ = std::strerror(errno);
      return;
    }
    if (connect(socket_, reinterpret_cast<const sockaddr*>(&target), targetLength) != 0) {
      int error = errno;
      // A regular file or a pipe is refused as a socket nobody listens on
      // is; the user is better served by hearing what the path names.
      struct stat status {};
      if (error == ECONNREFUSED && address[0] == '/' && stat(address, &status) == 0 &&
          !S_ISSOCK(status.st_mode)) {
        error = ENOTSOCK;
      }
      problem_ = std::strerror(error);
      close(socket_);
      socket_ = -1;
      return;
    }
    const timeval patience{kNotifyWaitSeconds, 0};
    setsockopt(socket_, SOL_SOCKET, SO_SNDTIMEO, &patience, sizeof patience);
  }
  ~NotifySocket() {
    if (socket_ >= 0) {
      close(socket_);
    }
  }
  NotifySocket(const NotifySocket&) = delete;
  NotifySocket& operator=(const NotifySocket&) = delete;
  NotifySocket(NotifySocket&&) = delete;
  NotifySocket& operator=(NotifySocket&&) = delete;

  std::uintptr_t statusHandle() const {
    return socket_ < 0 ? 0 : static_cast<std::uintptr_t>(socket_) + 1;
  }
  const std::string& problem() const { return problem_; }

private:
  int socket_ = -1;
  std::string problem_;
};

std::string notificationFor(const ServiceStatus& status) {
  switch (status.currentState) {
    case service::kRunning:
      return "READY=1\nSTATUS=" + loadMessage(MessageId::ServiceRunning);
    case service::kStopPending:
      return "STOPPING=1\nSTATUS=" + loadMessage(MessageId::ServiceStopping);
    case service::kStopped:
      // The reason of a failure is in the journal already, printed by the
      // step that failed; the process's exit code tells systemd.
      return "STATUS=" + loadMessage(status.win32ExitCode == 0 ? MessageId::ServiceStopped
                                                               : MessageId::ServiceFailed);
    default:
      return {};
  }
}

// What the service's thread shares with the dispatching main thread.
struct ServiceThread {
  ServiceState* state;
  pthread_t dispatcher;
  std::atomic<bool> ended{false};
};

// The thread that waits for the stop signals; written once, before the
// handler below is installed, and only read after that.
pthread_t dispatcherThread;

void forwardToDispatcher(int signal) {
  const int savedErrno = errno;
  pthread_kill(dispatcherThread, signal);  // NOLINT(bugprone-bad-signal-to-kill-thread)
  errno = savedErrno;
}

const sigset_t& stopSignalSet() {
  static const sigset_t signals = [] {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGINT);
    return set;
  }();
  return signals;
}

void setStopSignalAction(void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);
}

// Once the service has stopped, the launcher waits for the program's last
// threads while the VM is destroyed, and a stop signal then ends the
// program as it ends one the java command started: the shutdown hooks run
// and the exit code is 128 + the signal. The VM did not install its handler
// for the signals it found ignored, though its Java side registered the
// shutdown for them; the handler is installed now, and this thread
// unblocks them, as the program's threads have. A VM that keeps out of
// signals (-Xrs) refuses, and they end the process as they would end java
// -Xrs.
void handStopSignalsToVm(ServiceState& state) {
  // No VM to hand them to when main never ran: the process ends at once.
  if (state.program.javaVmAccess == nullptr || !state.program.javaVmAccess->isOpen()) {
    return;
  }
  using RegisterSignal = void* (*)(int, void*);
  // The VM library's export behind sun.misc.Signal, reached in the global
  // namespace it was loaded into; 2 asks for the VM's own handler.
  const auto registerSignal =
      reinterpret_cast<RegisterSignal>(dlsym(RTLD_DEFAULT, "JVM_RegisterSignal"));
  void* const vmHandler = reinterpret_cast<void*>(2);  // NOLINT(performance-no-int-to-ptr)
  void* const refused = reinterpret_cast<void*>(-1);   // NOLINT(performance-no-int-to-ptr)
  bool handled = false;
  {
    const AttachedThread attached(*state.program.javaVmAccess);
    if (attached.env() == nullptr) {
      return;
    }
    handled = registerSignal != nullptr && registerSignal(SIGTERM, vmHandler) != refused &&
              registerSignal(SIGINT, vmHandler) != refused;
  }
  if (!handled) {
    setStopSignalAction(SIG_DFL);
  }
  pthread_sigmask(SIG_UNBLOCK, &stopSignalSet(), nullptr);
}

int serviceThreadMain(void* argument) {
  auto* service = static_cast<ServiceThread*>(argument);
  // The service's name is its only start argument: systemd passes none.
  runServiceMain(*service->state, {service->state->serviceName});
  service->ended = true;
  // Wakes the dispatcher from sigwait. A signal sent to one thread goes to
  // no other, and the dispatcher, which blocks it, keeps it pending until it
  // waits again: it terminates nothing.
  pthread_kill(service->dispatcher, SIGTERM);  // NOLINT(bugprone-bad-signal-to-kill-thread)
  return 0;
}

}  // namespace

void runDispatcher(ServiceState& state) {
  const char* notifySocket = std::getenv("NOTIFY_SOCKET");
  // Started by hand, as a Windows service started from a console: nothing
  // runs.
  if (!isSet(notifySocket) && !isSet(std::getenv("INVOCATION_ID"))) {
    return;
  }
  std::optional<NotifySocket> notify;
  if (isSet(notifySocket)) {
    notify.emplace(notifySocket);
    // systemd waits for READY=1 that would never come, or counts a service
    // that ends at once as done; either way nobody would learn why the
    // program did not run. The start fails with the reason instead.
    if (!notify->problem().empty()) {
      printError(formatText(loadMessage(MessageId::NotifySocketUnusable), notifySocket,
                            notify->problem().c_str()));
      state.status.currentState = service::kStopped;
      state.status.win32ExitCode = service::kServiceSpecificError;
      state.status.serviceSpecificExitCode = service::kRunFailedExitCode;
      return;
    }
  }

  // The stop signals are the dispatcher's for as long as the service runs.
  // They are blocked before any thread of the service exists, so every
  // thread the launcher starts from here on, the Java thread among them,
  // starts with them blocked. The VM decides once, while it is created,
  // whether they are its own: one that is ignored then it neither handles
  // nor unblocks in any thread it ever starts, as under nohup. So they are
  // ignored until the VM exists (vmCreated). An ignored signal still
  // reaches sigwait here: a kill addresses the process's first thread, this
  // one, and Linux drops no signal as ignored that this thread blocks. Any
  // signal sent before this point was fatal, so ignoring it loses none.
  const sigset_t& stopSignals = stopSignalSet();
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  dispatcherThread = pthread_self();
  setStopSignalAction(SIG_IGN);

  ServiceThread service{&state, pthread_self()};
  state.statusHandle = notify ? notify->statusHandle() : kNobodyToTell;
  platform::Thread thread;
  if (thread.start(serviceThreadMain, &service, 0)) {
    for (;;) {
      int received = 0;
      if (sigwait(&stopSignals, &received) != 0) {
        continue;
      }
      if (service.ended) {
        break;
      }
      handleServiceControl(state, service::kControlStop);
    }
    thread.join();
  }
  state.statusHandle = 0;
  handStopSignalsToVm(state);
}

void vmCreated(ServiceState& /*state*/) {
  // Ignored signals stay ignored in the programs the Java program starts,
  // and a runtime before 25 hands the starting thread's blocked signals on
  // to them as well. So before main runs the signals get a handler that
  // passes them on to the dispatcher, and the Java thread, whose threads
  // inherit its mask, unblocks them; the VM's own threads keep them blocked.
  setStopSignalAction(forwardToDispatcher);
  pthread_sigmask(SIG_UNBLOCK, &stopSignalSet(), nullptr);
}

// The control handler is the signal loop of runDispatcher, in place before
// the service's thread starts. Without a usable notify socket there is no
// way to report, as when Windows refuses the handler.
bool registerControlHandler(ServiceState& state) { return state.statusHandle != 0; }

bool reportStatus(const ServiceState& state) {
  if (state.statusHandle == kNobodyToTell) {
    return true;
  }
  if (state.statusHandle == 0) {
    return false;
  }
  const std::string message = notificationFor(state.status);
  if (message.empty()) {
    return true;
  }
  const auto socket = static_cast<int>(state.statusHandle - 1);
  ssize_t sent = 0;
  do {
    sent = send(socket, message.data(), message.size(), MSG_NOSIGNAL);
  } while (sent < 0 && errno == EINTR);
  if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
    fcntl(socket, F_SETFL, fcntl(socket, F_GETFL) | O_NONBLOCK);
  }
  return sent == static_cast<ssize_t>(message.size());
}

// Under systemd standard output goes to the journal, where the launcher has
// printed the reason already.
void recordFailure(const ServiceState& /*state*/, const std::string& /*text*/) {}

}  // namespace launcher::service_control

// Service mode under systemd. The launcher's main thread plays the Windows
// service control dispatcher: it runs the service main procedure on a
// thread of its own and takes SIGTERM and SIGINT as stop controls. States
// reach systemd as notifications on $NOTIFY_SOCKET: READY=1 where Windows
// hears SERVICE_RUNNING, STOPPING=1 where it hears SERVICE_STOP_PENDING,
// each with a STATUS= line for `systemctl status`.
#include "instance/service_control.h"

#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/messages.h"
#include "core/service_state.h"
#include "instance/service.h"
#include "platform/thread.h"

namespace launcher::service_control {

namespace {

bool isSet(const char* value) { return value != nullptr && *value != '\0'; }

// A datagram socket aimed at systemd's notification socket: a path, or a
// name in the abstract namespace when it starts with "@". Without
// $NOTIFY_SOCKET (a unit of a type other than notify) there is nobody to
// tell, and every notification counts as delivered.
class NotifyChannel {
public:
  explicit NotifyChannel(const char* address) : wanted_(isSet(address)) {
    if (!wanted_) {
      return;
    }
    const std::size_t length = std::strlen(address);
    if ((address[0] != '/' && address[0] != '@') || length >= sizeof address_.sun_path) {
      return;
    }
    address_.sun_family = AF_UNIX;
    std::memcpy(address_.sun_path, address, length);
    if (address[0] == '@') {
      address_.sun_path[0] = '\0';
    }
    addressLength_ = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + length);
    socket_ = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  }
  ~NotifyChannel() {
    if (socket_ >= 0) {
      close(socket_);
    }
  }
  NotifyChannel(const NotifyChannel&) = delete;
  NotifyChannel& operator=(const NotifyChannel&) = delete;
  NotifyChannel(NotifyChannel&&) = delete;
  NotifyChannel& operator=(NotifyChannel&&) = delete;

  bool send(const std::string& message) const {
    if (!wanted_ || message.empty()) {
      return true;
    }
    if (socket_ < 0) {
      return false;
    }
    const ssize_t sent = sendto(socket_, message.data(), message.size(), MSG_NOSIGNAL,
                                reinterpret_cast<const sockaddr*>(&address_), addressLength_);
    return sent == static_cast<ssize_t>(message.size());
  }

private:
  bool wanted_;
  int socket_ = -1;
  sockaddr_un address_{};
  socklen_t addressLength_ = 0;
};

std::string notificationFor(const ServiceStatus& status) {
  switch (status.currentState) {
    case service::kRunning:
      return "READY=1\nSTATUS=" + loadMessage(MessageId::ServiceRunning);
    case service::kStopPending:
      return "STOPPING=1\nSTATUS=" + loadMessage(MessageId::ServiceStopping);
    case service::kStopped:
      if (status.win32ExitCode != 0) {
        const std::string code = std::to_string(status.win32ExitCode);
        return "ERRNO=" + code +
               "\nSTATUS=" + formatText(loadMessage(MessageId::ServiceFailed), code.c_str());
      }
      return "STATUS=" + loadMessage(MessageId::ServiceStopped);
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

int serviceThreadMain(void* argument) {
  auto* service = static_cast<ServiceThread*>(argument);
  // The service's name is its only start argument: systemd passes none.
  runServiceMain(*service->state, {service->state->serviceName});
  service->ended = true;
  // Wakes the dispatcher from sigwait. A signal sent to one thread goes to
  // no other, and the dispatcher keeps it pending until it waits again.
  pthread_kill(service->dispatcher, SIGTERM);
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
  const NotifyChannel channel(notifySocket);

  // The stop signals are blocked before any thread of the service exists,
  // so every thread the launcher starts from here on, the Java thread
  // among them, starts with them blocked. The VM unblocks them in its own
  // threads for its shutdown handler, but the kernel hands a signal sent to
  // the process to the main thread first whenever that thread is waiting
  // for it, and this thread spends its time in sigwait. A signal that
  // arrives before the VM exists stays pending until sigwait takes it.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGTERM);
  sigaddset(&stopSignals, SIGINT);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  ServiceThread service{&state, pthread_self()};
  state.statusHandle = reinterpret_cast<std::uintptr_t>(&channel);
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
}

// The control handler is the signal loop of runDispatcher, in place before
// the service's thread starts; the status handle is the notify channel.
bool registerControlHandler(ServiceState& state) { return state.statusHandle != 0; }

bool reportStatus(const ServiceState& state) {
  const auto* channel = reinterpret_cast<const NotifyChannel*>(state.statusHandle);
  return channel != nullptr && channel->send(notificationFor(state.status));
}

// Under systemd standard output goes to the journal, where the launcher has
// printed the reason already; the failed state carries ERRNO=.
void recordFailure(const ServiceState& /*state*/, const std::string& /*text*/) {}

}  // namespace launcher::service_control

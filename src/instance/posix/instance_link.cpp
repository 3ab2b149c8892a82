// The Linux link between the starts of one executable: a POSIX shared-memory
// object with the Windows block's layout, a stream socket in the abstract
// namespace for requests and answers, and open-file-description locks on
// the block.
//
// Unlike a Windows mapping, the object outlives a first instance that was
// killed, so the object's existence proves nothing. The first instance holds
// the owner lock on it for its whole life; the kernel drops the lock with
// the process, so the next start finds it free and becomes the first
// instance. A set-up lock makes each start's look at the block wait until
// the first instance has written its header and listens.
//
// A second start connects at set-up, so the connection tells it of the
// first instance's end in every state. It waits for its turn to write the
// argument area (instance_listener.cpp hands the turns out), sends its
// request and waits for the frame that ends it: the answer, the turn taken
// back, or the first instance's end with its exit code. A connection that
// ends without a frame means the first instance died: the outcome is
// unknown. This file sets the link up and plays the second start.
#include "instance/instance_link.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/random.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/messages.h"
#include "instance/posix/instance_link_state.h"
#include "instance/single_instance_block.h"
#include "platform/text.h"

namespace launcher {

namespace {

// Bytes of the block that the locks stand for (locks may lie past its end).
constexpr off_t kOwnerByte = 0;
constexpr off_t kSetUpByte = 1;

// How long this start waits for its turn. QV_LAUNCHER_TEST_TURN_WAIT
// (seconds) shortens it for the tests, which could not wait for it
// otherwise.
std::chrono::seconds turnWaitLimit() {
  const char* shortened = std::getenv("QV_LAUNCHER_TEST_TURN_WAIT");
  if (shortened != nullptr && *shortened != '\0') {
    return std::chrono::seconds(std::strtol(shortened, nullptr, 10));
  }
  return kTurnWaitLimit;
}

// Waits until the connection has something to read; false when `limit`
// passed first.
bool readableWithin(int connection, std::chrono::seconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    pollfd watched{connection, POLLIN, 0};
    const int ready = poll(
        &watched, 1, static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0)));
    if (ready >= 0 || errno != EINTR) {
      return ready > 0;
    }
  }
}

bool lockByte(int descriptor, off_t byte, bool wait) {
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  lock.l_start = byte;
  lock.l_len = 1;
  int result = 0;
  do {
    result = fcntl(descriptor, wait ? F_OFD_SETLKW : F_OFD_SETLK, &lock);
  } while (result != 0 && errno == EINTR);
  return result == 0;
}

void unlockByte(int descriptor, off_t byte) {
  struct flock lock {};
  lock.l_type = F_UNLCK;
  lock.l_whence = SEEK_SET;
  lock.l_start = byte;
  lock.l_len = 1;
  fcntl(descriptor, F_OFD_SETLK, &lock);
}

}  // namespace

bool sendFrame(int connection, std::uint32_t kind, std::int32_t value) {
  const Frame frame{kind, value};
  return send(connection, &frame, sizeof frame, MSG_NOSIGNAL) == sizeof frame;
}

bool receiveFrame(int connection, Frame& frame, bool wait) {
  ssize_t received = 0;
  do {
    received = recv(connection, &frame, sizeof frame, wait ? MSG_WAITALL : MSG_DONTWAIT);
  } while (received < 0 && errno == EINTR);
  return received == sizeof frame;
}

// A first instance that is ending removes the name before it lets go of the
// owner lock, and a start that took the lock of the removed object must not
// become a first instance nobody else can find.
bool stillNamed(const std::string& name, int descriptor) {
  const platform::FileDescriptor named(shm_open(name.c_str(), O_RDONLY | O_NOFOLLOW, 0));
  struct stat ours {};
  struct stat theirs {};
  return named.isOpen() && fstat(descriptor, &ours) == 0 && fstat(named.get(), &theirs) == 0 &&
         ours.st_dev == theirs.st_dev && ours.st_ino == theirs.st_ino;
}

bool peerIs(int connection, pid_t process) {
  ucred peer{};
  socklen_t length = sizeof peer;
  return getsockopt(connection, SOL_SOCKET, SO_PEERCRED, &peer, &length) == 0 &&
         peer.uid == geteuid() && (process == 0 || peer.pid == process);
}

namespace {

// Single-instance mode goes off for this start; the user learns why, since
// a block that someone else made may be there to catch the arguments.
void explainUnusableBlock(const std::string& blockName, int openError) {
  const std::string path = "/dev/shm" + blockName;
  struct stat status {};
  if (lstat(path.c_str(), &status) == 0 && status.st_uid != geteuid()) {
    printError(formatText(loadMessage(MessageId::InstanceNameForeign), path.c_str()));
    return;
  }
  // The object is this user's but not for the user alone (or not a file):
  // the launcher refuses it without an error of the system's.
  printError(formatText(loadMessage(MessageId::InstanceNameUnusable), path.c_str(),
                        std::strerror(openError != 0 ? openError : EACCES)));
}

// The objects' name: the user, a hash of the whole instance name and its
// end for people to read, short enough for both an object name and a
// socket address.
std::string objectName(const std::string& instanceName) {
  std::string tail =
      instanceName.size() > 64 ? instanceName.substr(instanceName.size() - 64) : instanceName;
  for (char& c : tail) {
    if (c == '/') {
      c = '_';
    }
  }
  char prefix[48];
  (void)std::snprintf(prefix, sizeof prefix, "%u.%016llx.", static_cast<unsigned>(geteuid()),
                      static_cast<unsigned long long>(platform::fnv1a64(instanceName)));
  return prefix + tail;
}

sockaddr_un socketAddress(const std::string& name, socklen_t& length) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // A leading NUL puts the name in the abstract namespace, which the kernel
  // clears with the socket: a killed first instance leaves no file behind.
  const std::string path = std::string(1, '\0') + "launcher." + name;
  std::memcpy(address.sun_path, path.data(), path.size());
  length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path.size());
  return address;
}

std::uint32_t threadId() { return static_cast<std::uint32_t>(syscall(SYS_gettid)); }

std::uint32_t newRequestMessage() {
  std::uint32_t value = 0;
  if (getrandom(&value, sizeof value, GRND_NONBLOCK) != sizeof value) {
    value = static_cast<std::uint32_t>(getpid()) * 2654435761U;
  }
  return value == 0 ? 1 : value;
}

}  // namespace

InstanceLink::InstanceLink() : state_(std::make_unique<State>()) {}

InstanceLink::~InstanceLink() = default;

bool InstanceLink::State::becomeFirst(SingleInstanceBlock& header) {
  std::memset(&header, 0, sizeof header);
  requestMessage = newRequestMessage();
  header.requestMessage = requestMessage;
  header.ownerProcessId = static_cast<std::uint32_t>(getpid());

  listening.reset(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
  socklen_t length = 0;
  const sockaddr_un address = socketAddress(socketName, length);
  // A first instance that has just ended may still be closing its socket
  // while its owner lock is already gone; give it a moment.
  bool bound = false;
  int error = listening.isOpen() ? 0 : errno;
  for (int attempt = 0; listening.isOpen() && !bound && attempt < 100; ++attempt) {
    bound = bind(listening.get(), reinterpret_cast<const sockaddr*>(&address), length) == 0;
    error = bound ? 0 : errno;
    if (!bound && errno != EADDRINUSE) {
      break;
    }
    if (!bound) {
      usleep(10000);
    }
  }
  int wake[2];
  if (bound && listen(listening.get(), SOMAXCONN) != 0) {
    error = errno;
  }
  if (error != 0) {
    // The name still in use after that is held by a process of another
    // user (no start of this user's can hold it while this one holds the
    // owner lock): it may not have the arguments.
    const std::string socket = "@launcher." + socketName;
    printError(formatText(loadMessage(MessageId::InstanceNameUnusable), socket.c_str(),
                          std::strerror(error)));
    return false;
  }
  if (pipe2(wake, O_CLOEXEC) != 0) {
    return false;
  }
  wakeRead.reset(wake[0]);
  wakeWrite.reset(wake[1]);
  waiting = new Waiting;
  waiting->blockName = blockName;
  waiting->block = block;
  on_exit(announceEnd, waiting);
  return true;
}

bool InstanceLink::State::becomeSecond(const SingleInstanceBlock& header) {
  requestMessage = header.requestMessage;
  connection.reset(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  socklen_t length = 0;
  const sockaddr_un address = socketAddress(socketName, length);
  // Only the process that the block names, run by this user, is trusted
  // with the arguments.
  return connection.isOpen() &&
         connect(connection.get(), reinterpret_cast<const sockaddr*>(&address), length) == 0 &&
         peerIs(connection.get(), static_cast<pid_t>(header.ownerProcessId));
}

InstanceRole InstanceLink::open(platform::SharedMemory& mapping, const std::string& instanceName) {
  State& state = *state_;
  const std::string name = objectName(instanceName);
  state.blockName = "/" + name;
  state.socketName = name;
  // A start that took the owner lock of an object whose name was removed
  // meanwhile tries again with the object that now bears the name.
  for (int attempt = 0; attempt < 10; ++attempt) {
    errno = 0;
    if (mapping.open(state.blockName, sizeof(SingleInstanceBlock)) ==
        platform::SharedMemory::Opened::Failed) {
      explainUnusableBlock(state.blockName, errno);
      return InstanceRole::Off;
    }
    state.block = static_cast<int>(mapping.handle());
    if (!lockByte(state.block, kSetUpByte, true)) {
      return InstanceRole::Off;
    }
    state.holdsSetUp = true;
    auto& header = *static_cast<SingleInstanceBlock*>(mapping.view());
    if (!lockByte(state.block, kOwnerByte, false)) {
      return state.becomeSecond(header) ? InstanceRole::Second : InstanceRole::Unreachable;
    }
    if (stillNamed(state.blockName, state.block)) {
      state.owner = true;
      if (state.becomeFirst(header)) {
        return InstanceRole::First;
      }
      // Letting go of the block drops the owner lock, so the next start
      // does not take this process for a first instance.
      state.listening.reset();
      state.owner = false;
      state.holdsSetUp = false;
      mapping.release();
      return InstanceRole::Off;
    }
    state.holdsSetUp = false;
    mapping.release();
  }
  return InstanceRole::Off;
}

void InstanceLink::endSetUp() {
  if (state_->holdsSetUp) {
    unlockByte(state_->block, kSetUpByte);
    state_->holdsSetUp = false;
  }
}

bool InstanceLink::beginListening(SingleInstanceBlock& block) {
  block.listenerThreadId = threadId();
  return true;
}

bool InstanceLink::waitForTurn() {
  State& state = *state_;
  Frame frame{};
  if (!readableWithin(state.connection.get(), turnWaitLimit())) {
    state.ended = true;
    state.noTurn = true;
    return false;
  }
  if (receiveFrame(state.connection.get(), frame) && frame.kind == kTurn) {
    return true;
  }
  state.ended = true;
  state.endCode = frame.kind == kEnded ? frame.value : -1;
  state.lost = frame.kind != kEnded;
  return false;
}

bool InstanceLink::sendRequest() {
  return sendFrame(state_->connection.get(), state_->requestMessage,
                   static_cast<std::int32_t>(threadId()));
}

int InstanceLink::waitForAnswer() {
  State& state = *state_;
  Frame frame{};
  if (state.noTurn) {
    printError(formatText(loadMessage(MessageId::NoTurnGiven),
                          std::to_string(turnWaitLimit().count()).c_str()));
    return -1;
  }
  if (!state.ended && receiveFrame(state.connection.get(), frame) &&
      (frame.kind == kAnswer || frame.kind == kEnded)) {
    return frame.value;
  }
  if (!state.ended && frame.kind == kTurnTakenBack) {
    printError(
        formatText(loadMessage(MessageId::TurnTakenBack), std::to_string(frame.value).c_str()));
    return -1;
  }
  // A connection that closes without a frame: the first instance was
  // killed, and nothing tells how its program ended.
  if (!state.ended || state.lost) {
    printError(loadMessage(MessageId::FirstInstanceLost));
    return -1;
  }
  return state.endCode;
}

// The name goes before the owner lock (which goes with the block's
// descriptor), and the listening socket before both, so that the next first
// instance finds neither in its way.
void InstanceLink::close() {
  State& state = *state_;
  endSetUp();
  state.listening.reset();
  state.connection.reset();
  if (state.owner && stillNamed(state.blockName, state.block)) {
    shm_unlink(state.blockName.c_str());
  }
  if (state.waiting != nullptr) {
    const platform::ScopedLock lock(state.waiting->mutex);
    state.waiting->block = -1;
  }
  state.owner = false;
}

}  // namespace launcher

// The Windows link between the starts of one executable: a mapping backed by
// the paging file, a registered window message posted between threads, and
// two named mutexes. The set-up mutex makes each start's look at the block
// wait until the first instance has written its whole header and its
// listener has a message queue. The request mutex gives the argument area to
// one second start at a time, from writing it until the first instance has
// read it, so close starts cannot overwrite each other's arguments.
//
// The first instance cannot take the mutex back from a start that holds it
// and never sends its request (only its owner can release a mutex, and it
// is freed for the next only when that process ends), so a later start
// waits for its turn only so long, then says so and ends with -1.
#include "instance/instance_link.h"

#include <windows.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "core/messages.h"
#include "instance/single_instance_block.h"
#include "platform/windows/described_error.h"
#include "platform/windows/owners.h"

namespace launcher {

struct InstanceLink::State {
  platform::KernelHandle setUpMutex;
  bool holdsSetUp = false;
  platform::KernelHandle requestMutex;
  bool holdsTurn = false;
  // This process's copies of the header: the block is shared with any
  // process that knows its name, so nothing read from it later is trusted.
  UINT requestMessage = 0;
  DWORD listenerThreadId = 0;
  platform::KernelHandle owner;
  bool ownerEnded = false;
  bool waitFailed = false;
  bool noTurn = false;
  // First instance: the requester whose argument area the listener handed
  // out last, told that it was read on the next wait for a request or
  // just before its answer, whichever comes first. Never after the answer:
  // the requester ends once it has its answer, and the id of its thread
  // may then name a thread of a later start, whose turn the news would end
  // before its arguments were read. The lock keeps the listener and a
  // worker that answers from telling it twice or out of order.
  SRWLOCK areaLock = SRWLOCK_INIT;
  DWORD areaReader = 0;
};

namespace {

// The lParam of a message that tells a second start that its argument area
// has been read and its turn may go to the next; a reply has 0.
constexpr LPARAM kAreaRead = 1;

// How long a second start waits for its turn. A queue of starts moves in
// moments; this is reached only behind a start that holds the turn and
// never sends its request. QV_LAUNCHER_TEST_TURN_WAIT (seconds) shortens it
// for the tests, which could not wait for it otherwise.
constexpr std::chrono::seconds kTurnWaitLimit{60};

std::chrono::seconds turnWaitLimit() {
  char shortened[16];
  const DWORD length =
      GetEnvironmentVariableA("QV_LAUNCHER_TEST_TURN_WAIT", shortened, sizeof shortened);
  if (length > 0 && length < sizeof shortened) {
    return std::chrono::seconds(std::strtol(shortened, nullptr, 10));
  }
  return kTurnWaitLimit;
}

// Tells the requester whose area was handed out last that it has been read.
// Called with the area lock held.
void tellAreaRead(InstanceLink::State& state) {
  if (state.areaReader != 0) {
    PostThreadMessageA(state.areaReader, state.requestMessage, 0, kAreaRead);
    state.areaReader = 0;
  }
}

// Takes a mutex also when its last holder ended without letting it go.
bool take(HANDLE mutex) {
  const DWORD result = WaitForSingleObject(mutex, INFINITE);
  return result == WAIT_OBJECT_0 || result == WAIT_ABANDONED;
}

// True when the thread `threadId` runs in process `processId`: a listener
// id left by an ended first instance may since name a thread of another.
bool threadBelongsTo(DWORD threadId, DWORD processId) {
  const platform::KernelHandle thread(OpenThread(THREAD_QUERY_INFORMATION, FALSE, threadId));
  return thread.isOpen() && GetProcessIdOfThread(thread.get()) == processId;
}

// Takes every message queued for this thread; true and the answer when one
// of them is the reply. The news that the area was read gives the turn
// back; other messages are dropped.
bool takeReply(InstanceLink::State& state, int& code) {
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message != state.requestMessage) {
      continue;
    }
    if (message.lParam != kAreaRead) {
      code = static_cast<std::int32_t>(message.wParam);
      return true;
    }
    if (state.holdsTurn) {
      ReleaseMutex(state.requestMutex.get());
      state.holdsTurn = false;
    }
  }
  return false;
}

// Single-instance mode is off for this start: the user, who asked for it,
// learns which name could not be used and the system's reason (another
// program may hold the name as an object of another kind). Called right
// after the failing call, whose error code it reads.
InstanceRole turnedOff(const std::string& objectName) {
  const platform::SystemError error = platform::describedError(GetLastError());
  printError(formatText(loadMessage(MessageId::InstanceNameUnusable), objectName.c_str(),
                        error.detail.c_str()));
  return InstanceRole::Off;
}

}  // namespace

InstanceLink::InstanceLink() : state_(std::make_unique<State>()) {}

InstanceLink::~InstanceLink() = default;

InstanceRole InstanceLink::open(platform::SharedMemory& mapping, const std::string& instanceName) {
  State& state = *state_;
  const std::string setUpName = instanceName + ":set-up";
  state.setUpMutex.reset(CreateMutexA(nullptr, FALSE, setUpName.c_str()));
  if (!state.setUpMutex.isOpen() || !take(state.setUpMutex.get())) {
    return turnedOff(setUpName);
  }
  state.holdsSetUp = true;
  const auto opened = mapping.open(instanceName, sizeof(SingleInstanceBlock));
  if (opened == platform::SharedMemory::Opened::Failed) {
    return turnedOff(instanceName);
  }
  auto* block = static_cast<SingleInstanceBlock*>(mapping.view());
  if (opened == platform::SharedMemory::Opened::Created) {
    state.requestMessage = RegisterWindowMessageA(instanceName.c_str());
    if (state.requestMessage == 0) {
      return turnedOff(instanceName);
    }
    block->requestMessage = state.requestMessage;
    block->ownerProcessId = GetCurrentProcessId();
    return InstanceRole::First;
  }
  state.requestMessage = block->requestMessage;
  state.listenerThreadId = block->listenerThreadId;
  const DWORD ownerId = block->ownerProcessId;
  state.owner.reset(OpenProcess(PROCESS_QUERY_INFORMATION | SYNCHRONIZE, FALSE, ownerId));
  state.requestMutex.reset(CreateMutexA(nullptr, FALSE, (instanceName + ":request").c_str()));
  if (!state.owner.isOpen() || !state.requestMutex.isOpen() ||
      !threadBelongsTo(state.listenerThreadId, ownerId)) {
    return InstanceRole::Unreachable;
  }
  // The answer is posted to this thread, which must have a queue for it
  // before anyone can answer.
  MSG message;
  PeekMessageA(&message, nullptr, WM_USER, WM_USER, PM_NOREMOVE);
  return InstanceRole::Second;
}

void InstanceLink::endSetUp() {
  if (state_->holdsSetUp) {
    ReleaseMutex(state_->setUpMutex.get());
    state_->holdsSetUp = false;
  }
}

bool InstanceLink::beginListening(SingleInstanceBlock& block) {
  // PeekMessageA gives the thread its message queue; only then may a
  // second start post to it.
  MSG message;
  PeekMessageA(&message, nullptr, WM_USER, WM_USER, PM_NOREMOVE);
  state_->listenerThreadId = GetCurrentThreadId();
  block.listenerThreadId = state_->listenerThreadId;
  return true;
}

bool InstanceLink::nextRequest(InstanceRequest& request) {
  State& state = *state_;
  // The area of the request handed out last has been read by now.
  AcquireSRWLockExclusive(&state.areaLock);
  tellAreaRead(state);
  ReleaseSRWLockExclusive(&state.areaLock);
  MSG message;
  // GetMessageA gives 0 for WM_QUIT and -1 on an error; both end the wait.
  while (GetMessageA(&message, nullptr, 0, 0) > 0) {
    if (message.message == state.requestMessage) {
      request.requester = static_cast<DWORD>(message.wParam);
      AcquireSRWLockExclusive(&state.areaLock);
      state.areaReader = static_cast<DWORD>(message.wParam);
      ReleaseSRWLockExclusive(&state.areaLock);
      return true;
    }
  }
  return false;
}

void InstanceLink::answer(const InstanceRequest& request, std::int32_t code) {
  State& state = *state_;
  const auto requester = static_cast<DWORD>(request.requester);
  AcquireSRWLockExclusive(&state.areaLock);
  if (state.areaReader == requester) {
    tellAreaRead(state);
  }
  PostThreadMessageA(requester, state.requestMessage,
                     static_cast<WPARAM>(static_cast<INT_PTR>(code)), 0);
  ReleaseSRWLockExclusive(&state.areaLock);
}

// The queue may be full for a moment when many messages came in at once;
// the listener drains it, so the quit message gets in soon.
void InstanceLink::stopListening() {
  for (int attempt = 0; attempt < 1000; ++attempt) {
    if (PostThreadMessageA(state_->listenerThreadId, WM_QUIT, 0, 0) ||
        GetLastError() == ERROR_INVALID_THREAD_ID) {
      return;
    }
    Sleep(1);
  }
}

bool InstanceLink::waitForTurn() {
  State& state = *state_;
  // The owner comes first: when it has ended, its exit code is the answer
  // even if the turn is free as well.
  const HANDLE handles[] = {state.owner.get(), state.requestMutex.get()};
  const auto limit = std::chrono::duration_cast<std::chrono::milliseconds>(turnWaitLimit());
  const DWORD result = WaitForMultipleObjects(2, handles, FALSE, static_cast<DWORD>(limit.count()));
  if (result == WAIT_OBJECT_0 + 1 || result == WAIT_ABANDONED_0 + 1) {
    state.holdsTurn = true;
    return true;
  }
  if (result == WAIT_TIMEOUT) {
    state.noTurn = true;
  } else {
    (result == WAIT_OBJECT_0 ? state.ownerEnded : state.waitFailed) = true;
  }
  return false;
}

bool InstanceLink::sendRequest() {
  return PostThreadMessageA(state_->listenerThreadId, state_->requestMessage, GetCurrentThreadId(),
                            0) != FALSE;
}

// The reply and the first instance's end are waited for at once, so the
// reply is taken as soon as it is posted.
int InstanceLink::waitForAnswer() {
  State& state = *state_;
  int code = 0;
  if (state.noTurn) {
    printError(formatText(loadMessage(MessageId::NoTurnGiven),
                          std::to_string(turnWaitLimit().count()).c_str()));
    return -1;
  }
  while (!state.ownerEnded) {
    if (state.waitFailed) {
      printError(loadMessage(MessageId::FirstInstanceLost));
      return -1;
    }
    if (takeReply(state, code)) {
      return code;
    }
    const HANDLE owner = state.owner.get();
    const DWORD result = MsgWaitForMultipleObjects(1, &owner, FALSE, INFINITE, QS_ALLPOSTMESSAGE);
    if (result == WAIT_OBJECT_0) {
      state.ownerEnded = true;
    } else if (result != WAIT_OBJECT_0 + 1) {
      state.waitFailed = true;
    }
  }
  // An answer posted just before the first instance ended is still its
  // answer.
  if (takeReply(state, code)) {
    return code;
  }
  // A status that cannot be read says nothing of how the first instance
  // ended, so the second start does not claim success.
  DWORD exitCode = 0;
  if (!GetExitCodeProcess(state.owner.get(), &exitCode)) {
    printError(loadMessage(MessageId::FirstInstanceLost));
    return -1;
  }
  return static_cast<int>(exitCode);
}

void InstanceLink::close() {
  endSetUp();
  if (state_->holdsTurn) {
    ReleaseMutex(state_->requestMutex.get());
    state_->holdsTurn = false;
  }
}

}  // namespace launcher

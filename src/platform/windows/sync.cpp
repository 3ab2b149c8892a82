/*
 * Implements the platform mutex and event on Windows. Mutex wraps a critical section kept in a
 * heap-allocated State. Event wraps a manual-reset event that starts unsignaled.
 */
#include "platform/sync.h"

#include <windows.h>

namespace launcher::platform {

struct Mutex::State {
  CRITICAL_SECTION section;
};

Mutex::Mutex() : state_(std::make_unique<State>()) { InitializeCriticalSection(&state_->section); }
Mutex::~Mutex() { DeleteCriticalSection(&state_->section); }
void Mutex::lock() { EnterCriticalSection(&state_->section); }
void Mutex::unlock() { LeaveCriticalSection(&state_->section); }

struct Event::State {
  HANDLE event;
};

Event::Event() : state_(std::make_unique<State>()) {
  // Manual reset keeps the event signaled after a wait returns, so once set() has run every
  // waiter, earlier or later, gets through; nothing here resets it.
  state_->event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
}
Event::~Event() {
  if (state_->event != nullptr) {
    CloseHandle(state_->event);
  }
}
void Event::set() { SetEvent(state_->event); }
void Event::wait() { WaitForSingleObject(state_->event, INFINITE); }
// False on a timeout and on a failed wait alike.
bool Event::waitFor(unsigned milliseconds) {
  return WaitForSingleObject(state_->event, milliseconds) == WAIT_OBJECT_0;
}

}  // namespace launcher::platform

/*
 * Mutex and Event keep their pthread objects in a heap State. Event is a flag guarded by its own
 * mutex: set() raises it and wakes every waiter, while wait() and waitFor() sleep on the condition
 * until the flag is up, waitFor() also stopping at a deadline.
 */
#include "platform/sync.h"

#include <pthread.h>
#include <time.h>

#include <cerrno>

namespace launcher::platform {

struct Mutex::State {
  pthread_mutex_t mutex = PTHREAD_MUTEX_INITIALIZER;
};

Mutex::Mutex() : state_(std::make_unique<State>()) {}
Mutex::~Mutex() { pthread_mutex_destroy(&state_->mutex); }
void Mutex::lock() { pthread_mutex_lock(&state_->mutex); }
void Mutex::unlock() { pthread_mutex_unlock(&state_->mutex); }

struct Event::State {
  pthread_mutex_t mutex = PTHREAD_MUTEX_INITIALIZER;
  pthread_cond_t condition = PTHREAD_COND_INITIALIZER;
  bool set = false;
};

Event::Event() : state_(std::make_unique<State>()) {}

Event::~Event() {
  pthread_cond_destroy(&state_->condition);
  pthread_mutex_destroy(&state_->mutex);
}

void Event::set() {
  pthread_mutex_lock(&state_->mutex);
  state_->set = true;
  pthread_cond_broadcast(&state_->condition);
  pthread_mutex_unlock(&state_->mutex);
}

void Event::wait() {
  pthread_mutex_lock(&state_->mutex);
  // pthread_cond_wait may return without a broadcast, so the flag is checked again after each
  // wakeup.
  while (!state_->set) {
    pthread_cond_wait(&state_->condition, &state_->mutex);
  }
  pthread_mutex_unlock(&state_->mutex);
}

bool Event::waitFor(unsigned milliseconds) {
  timespec deadline{};
  // pthread_cond_timedwait takes an absolute time on CLOCK_REALTIME, the condition's default
  // clock. For example, 1500 ms adds 1 s and 500000000 ns, and a tv_nsec that reaches a full
  // second carries into tv_sec.
  clock_gettime(CLOCK_REALTIME, &deadline);
  deadline.tv_sec += static_cast<time_t>(milliseconds / 1000);
  deadline.tv_nsec += static_cast<long>(milliseconds % 1000) * 1000000L;
  if (deadline.tv_nsec >= 1000000000L) {
    deadline.tv_sec += 1;
    deadline.tv_nsec -= 1000000000L;
  }
  pthread_mutex_lock(&state_->mutex);
  int result = 0;
  while (!state_->set && result != ETIMEDOUT) {
    result = pthread_cond_timedwait(&state_->condition, &state_->mutex, &deadline);
  }
  const bool set = state_->set;
  pthread_mutex_unlock(&state_->mutex);
  return set;
}

}  // namespace launcher::platform

// Synchronisation between the launcher's own threads: a lock and a
// manual-reset event. The C++ library's std::mutex is not available in
// every build the launcher ships (the win32 thread model has none).
//
//   platform::Event ready;
//   ... on one thread:   ready.set();
//   ... on another:      ready.wait();
#pragma once

#include <memory>

namespace launcher::platform {

class Mutex {
public:
  Mutex();
  ~Mutex();
  Mutex(const Mutex&) = delete;
  Mutex& operator=(const Mutex&) = delete;
  Mutex(Mutex&&) = delete;
  Mutex& operator=(Mutex&&) = delete;

  void lock();
  void unlock();

  struct State;

private:
  std::unique_ptr<State> state_;
};

// Holds a mutex for one scope.
class ScopedLock {
public:
  explicit ScopedLock(Mutex& mutex) : mutex_(mutex) { mutex_.lock(); }
  ~ScopedLock() { mutex_.unlock(); }
  ScopedLock(const ScopedLock&) = delete;
  ScopedLock& operator=(const ScopedLock&) = delete;
  ScopedLock(ScopedLock&&) = delete;
  ScopedLock& operator=(ScopedLock&&) = delete;

private:
  Mutex& mutex_;
};

// Starts unset; once set it stays set, and every wait returns at once.
class Event {
public:
  Event();
  ~Event();
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;
  Event(Event&&) = delete;
  Event& operator=(Event&&) = delete;

  void set();
  void wait();
  // Waits at most `milliseconds`; true when the event is set.
  bool waitFor(unsigned milliseconds);

  struct State;

private:
  std::unique_ptr<State> state_;
};

}  // namespace launcher::platform

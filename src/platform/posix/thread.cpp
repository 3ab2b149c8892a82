/*
 * Runs an entry function on a pthread and hands its int result back through join(). start() puts
 * the entry, argument and exit code in a heap Start, which the new thread returns as its result;
 * join() takes it back, frees it and reads the code. The destructor joins, so a started thread is
 * waited for.
 */
#include "platform/thread.h"

#include <pthread.h>

#include <memory>

namespace launcher::platform {

struct Thread::Start {
  Entry entry;
  void* argument;
  int exitCode;
};

namespace {

void* threadMain(void* raw) {
  auto* start = static_cast<Thread::Start*>(raw);
  start->exitCode = start->entry(start->argument);
  return start;
}

}  // namespace

Thread::~Thread() { join(); }

bool Thread::start(Entry entry, void* argument, std::size_t stackSize) {
  if (handle_ != 0) {
    return false;
  }
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  if (stackSize > 0) {
    pthread_attr_setstacksize(&attributes, stackSize);
  }
  auto start = std::make_unique<Start>(Start{entry, argument, -1});
  pthread_t thread;
  const bool started = pthread_create(&thread, &attributes, threadMain, start.get()) == 0;
  pthread_attr_destroy(&attributes);
  if (!started) {
    return false;
  }
  (void)start.release();  // the new thread owns it now
  handle_ = static_cast<std::uintptr_t>(thread);
  return true;
}

int Thread::join() {
  if (handle_ == 0) {
    return -1;
  }
  void* result = nullptr;
  pthread_join(static_cast<pthread_t>(handle_), &result);
  handle_ = 0;
  // The Start the thread returned is freed here, once its exit code is read.
  const std::unique_ptr<Start> start(static_cast<Start*>(result));
  return start->exitCode;
}

}  // namespace launcher::platform

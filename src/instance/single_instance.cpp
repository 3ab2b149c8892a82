#include "instance/single_instance.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstring>
#include <memory>
#include <utility>

#include "core/messages.h"
#include "core/trace.h"
#include "instance/instance_link.h"
#include "instance/single_instance_block.h"
#include "jvm/secondary_main.h"
#include "platform/sync.h"
#include "platform/thread.h"

namespace launcher {

namespace {

std::size_t encodedSize(const std::vector<std::string>& arguments) {
  std::size_t total = 1;
  for (const std::string& argument : arguments) {
    total += argument.size() + 1;
  }
  return total;
}

// One request worker: the thread, the request it serves, and whether it has
// finished, so the listener can let go of its handle.
struct RequestWorker {
  InstanceRequest request;
  platform::Thread thread;
  std::atomic<bool> done{false};
};

int requestWorkerMain(void* argument) {
  auto* worker = static_cast<RequestWorker*>(argument);
  SingleInstanceState& instance = *worker->request.instance;
  const InstanceRequest& request = worker->request;
  callSecondaryMain(*instance.javaVmAccess, *instance.mainClass, request.arguments,
                    [&](std::int32_t code) { instance.instanceLink.answer(request, code); });
  worker->done = true;
  return 0;
}

// Takes requests until teardown, each on a worker of its own so that several
// are served at once; joins the workers that are still running at the end,
// so that none outlives the program it serves.
void serveRequests(SingleInstanceState& instance) {
  std::vector<std::unique_ptr<RequestWorker>> workers;
  InstanceRequest request;
  while (instance.instanceLink.nextRequest(request)) {
    request.instance = &instance;
    request.arguments = readArgumentArea(instance.sharedBlock->argumentArea);
    for (auto it = workers.begin(); it != workers.end();) {
      it = (*it)->done ? workers.erase(it) : it + 1;
    }
    auto worker = std::make_unique<RequestWorker>();
    worker->request = std::move(request);
    request = InstanceRequest{};
    // A request without a worker gets no answer: its second start waits for
    // this instance's end, as it does when the Java program cannot answer.
    if (worker->thread.start(requestWorkerMain, worker.get(), 0)) {
      workers.push_back(std::move(worker));
    }
  }
}

// What the set-up step hands the listener thread. It lives on the set-up
// step's stack, which the listener no longer touches once `ready` is set.
struct ListenerStart {
  SingleInstanceState* instance;
  platform::Event ready;
  bool listening = false;
};

int listenerMain(void* argument) {
  auto* start = static_cast<ListenerStart*>(argument);
  SingleInstanceState& instance = *start->instance;
  const bool listening = instance.instanceLink.beginListening(*instance.sharedBlock);
  start->listening = listening;
  start->ready.set();
  if (listening) {
    serveRequests(instance);
  }
  return 0;
}

// The listener takes requests before this returns, so that a second start
// that finds the block never meets a listener that cannot take its request.
bool startListener(SingleInstanceState& instance) {
  ListenerStart start{&instance, {}, false};
  if (!instance.listenerThread.start(listenerMain, &start, 0)) {
    return false;
  }
  start.ready.wait();
  if (!start.listening) {
    instance.listenerThread.join();
  }
  return start.listening;
}

}  // namespace

// Windows object names cannot hold a backslash, so each one becomes an
// underscore. Alone that would give C:\a_b\tool.exe and C:\a\b\tool.exe
// one name, and the second program would hand its arguments to the first:
// an underscore of the path itself is written "_|" and a "|" "||", which no
// backslash can produce. Paths with neither keep their plain name.
std::string instanceName(const std::string& modulePath) {
  std::string name;
  name.reserve(modulePath.size());
  for (const char c : modulePath) {
    if (c == '\\') {
      name += '_';
    } else if (c == '_') {
      name += "_|";
    } else if (c == '|') {
      name += "||";
    } else {
      name += c;
    }
  }
  return name;
}

bool argumentsFit(const std::vector<std::string>& arguments) {
  return encodedSize(arguments) <= kArgumentAreaSize;
}

bool writeArgumentArea(const std::vector<std::string>& arguments, char (&area)[kArgumentAreaSize]) {
  if (!argumentsFit(arguments)) {
    return false;
  }
  std::memset(area, 0, kArgumentAreaSize);
  std::size_t at = 0;
  for (const std::string& argument : arguments) {
    std::memcpy(area + at, argument.data(), argument.size());
    at += argument.size() + 1;
  }
  return true;
}

// The list ends at the last byte that is not NUL: the writer zeroes every
// byte after the list, so an empty argument between others arrives as one
// instead of ending the list early. Empty arguments at the very end cannot
// be told from the zeroes after the list and are not seen.
std::vector<std::string> readArgumentArea(const char (&area)[kArgumentAreaSize]) {
  constexpr std::size_t kReadable = kArgumentAreaSize - 1;
  std::size_t end = kReadable;
  while (end > 0 && area[end - 1] == '\0') {
    --end;
  }
  std::vector<std::string> arguments(1);
  for (std::size_t at = 0; at < end; ++at) {
    if (area[at] == '\0') {
      arguments.emplace_back();
    } else {
      arguments.back() += area[at];
    }
  }
  return arguments;
}

bool setUpSingleInstance(SingleInstanceState& instance, const Settings& settings,
                         const std::vector<std::string>& arguments, JavaVmAccess& javaVmAccess,
                         const std::string& mainClass) {
  instance.singleInstance = false;
  instance.isFirstInstance = false;
  instance.javaVmAccess = &javaVmAccess;
  instance.mainClass = &mainClass;
  // A service never takes part, whatever "Single Instance" says.
  if (settings.serviceMode || !settings.singleInstance) {
    return true;
  }
  InstanceLink& link = instance.instanceLink;
  const InstanceRole role =
      link.open(instance.mappingHandle, instanceName(settings.executablePath));
  instance.sharedBlock = static_cast<SingleInstanceBlock*>(instance.mappingHandle.view());
  switch (role) {
    case InstanceRole::Off:
      link.endSetUp();
      return true;
    case InstanceRole::First:
      instance.isFirstInstance = true;
      instance.singleInstance = startListener(instance);
      link.endSetUp();
      trace(settings.traceDecisions,
            [] { return std::string("single instance: this start is the first instance"); });
      return true;
    case InstanceRole::Unreachable:
      link.endSetUp();
      instance.singleInstance = true;
      printError(loadMessage(MessageId::FirstInstanceUnreachable));
      return false;
    case InstanceRole::Second:
      break;
  }
  link.endSetUp();
  instance.singleInstance = true;
  // Arguments that do not fit end the start before the first instance is
  // bothered at all.
  if (!argumentsFit(arguments)) {
    printError(formatText(loadMessage(MessageId::ArgumentsTooLong),
                          static_cast<int>(std::min<std::size_t>(encodedSize(arguments), INT_MAX)),
                          static_cast<int>(kArgumentAreaSize)));
    return false;
  }
  if (!link.waitForTurn()) {
    return true;  // the first instance has ended; the wait step says how
  }
  writeArgumentArea(arguments, instance.sharedBlock->argumentArea);
  if (!link.sendRequest()) {
    printError(loadMessage(MessageId::RequestNotSent));
    return false;
  }
  // A user who wonders why no window opened learns where the arguments went.
  trace(settings.traceDecisions, [] {
    return std::string(
        "single instance: the arguments went to the running instance; this start waits for its "
        "answer");
  });
  return true;
}

int waitForFirstInstance(SingleInstanceState& instance) {
  return instance.instanceLink.waitForAnswer();
}

void tearDownSingleInstance(SingleInstanceState& instance) {
  if (instance.isFirstInstance && instance.listenerThread.started()) {
    instance.instanceLink.stopListening();
    instance.listenerThread.join();
  }
  instance.instanceLink.close();
  instance.sharedBlock = nullptr;
  instance.mappingHandle.release();
}

}  // namespace launcher

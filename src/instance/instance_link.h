// How the starts of one executable reach each other in single-instance
// mode. One implementation per OS lives in windows/ and posix/; unit tests
// link a scripted fake.
//
// Every start opens the named block under a lock that the starts of the
// executable share, so that the block's header is complete whenever another
// start reads it. The first instance listens for requests; a second start
// waits for its turn, writes its arguments into the block, sends a request
// and waits for the answer or for the first instance's end. Turns keep close
// second starts from overwriting each other's arguments.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/shared_memory.h"

namespace launcher {

struct SingleInstanceBlock;
struct SingleInstanceState;

enum class InstanceRole {
  // Single-instance mode cannot be used here: run as an ordinary launcher.
  Off,
  First,
  Second,
  // A first instance holds the block but cannot be reached or watched.
  Unreachable,
};

// One forwarded start, as the listener hands it to a request worker.
struct InstanceRequest {
  SingleInstanceState* instance = nullptr;
  // Who asked: the second start's main thread on Windows, its connection on
  // Linux.
  std::uint64_t requester = 0;
  std::vector<std::string> arguments;
};

class InstanceLink {
public:
  InstanceLink();
  ~InstanceLink();
  InstanceLink(const InstanceLink&) = delete;
  InstanceLink& operator=(const InstanceLink&) = delete;
  InstanceLink(InstanceLink&&) = delete;
  InstanceLink& operator=(InstanceLink&&) = delete;

  // Takes the set-up lock and opens the block named after `instanceName`
  // into `mapping`. First: the header holds this process's
  // request message and process id. Second: the header is complete and the
  // first instance is being watched. The lock is held until endSetUp.
  InstanceRole open(platform::SharedMemory& mapping, const std::string& instanceName);

  // Lets the next start's set-up go on.
  void endSetUp();

  // First instance, on the listener thread: makes the thread ready to take
  // requests, then publishes it in `block`.
  bool beginListening(SingleInstanceBlock& block);

  // First instance, on the listener thread: waits for the next request;
  // false once stopListening was called. The argument area of a request
  // stays as its sender wrote it until this is called again.
  bool nextRequest(InstanceRequest& request);

  // Sends `code` to the second start behind `request`, which ends with it.
  // Called at most once per request, from any thread.
  void answer(const InstanceRequest& request, std::int32_t code);

  // Makes nextRequest return false.
  void stopListening();

  // Second instance: waits until this start may write the argument area.
  // False when the first instance ended first; waitForAnswer then gives
  // what became of it.
  bool waitForTurn();

  // Second instance: asks the first instance to read the argument area.
  bool sendRequest();

  // Second instance: the answer, or the first instance's exit code when it
  // ended without one, or -1 when neither can be had.
  int waitForAnswer();

  // Gives up this process's part in the link (the turn, the listening end);
  // the block itself is released by its owner, the mapping it was opened
  // into.
  void close();

  struct State;

private:
  std::unique_ptr<State> state_;
};

}  // namespace launcher

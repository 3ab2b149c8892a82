// What the two halves of the Linux link share: the frames that pass on a
// connection, the record of the connections still owed a last frame, and
// the link's state. instance_link.cpp sets the link up and plays the
// second start; instance_listener.cpp serves second starts in the first
// instance.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <deque>
#include <set>
#include <string>

#include "instance/instance_link.h"
#include "platform/posix/owners.h"
#include "platform/sync.h"

namespace launcher {

struct SingleInstanceBlock;

enum FrameKind : std::uint32_t { kTurn = 1, kAnswer = 2, kEnded = 3, kTurnTakenBack = 4 };

// Everything sent on a connection. A request carries the block's request
// message and the sender's thread id.
struct Frame {
  std::uint32_t kind;
  std::int32_t value;
};

// How long a second start may hold its turn before it has sent its
// request. Writing a thousand bytes takes a moment, so only a start that
// has stopped, or a connection that is no start at all, reaches it; the
// first instance then takes the turn back and gives it to the next.
inline constexpr std::chrono::seconds kTurnLimit{10};

// How long a second start waits for its turn before it gives up. A queue
// of starts moves in moments; this is reached only behind several turns
// that each run into kTurnLimit.
inline constexpr std::chrono::seconds kTurnWaitLimit{60};

bool sendFrame(int connection, std::uint32_t kind, std::int32_t value);

// Waits for a whole frame; `wait` false takes only one that is already
// there, so a peer that sends half a frame cannot hold the listener.
bool receiveFrame(int connection, Frame& frame, bool wait = true);

// True when the connection's peer runs as this user and, unless `process`
// is 0, is that process.
bool peerIs(int connection, pid_t process);

// True while `name` still names the object open on `descriptor`.
bool stillNamed(const std::string& name, int descriptor);

// The connections of second starts that have not had their answer. They
// live until the process ends, when an exit handler (announceEnd) sends
// each the exit code, so this record is never freed. The handler also
// removes the block's name when the process ends without the teardown
// (System.exit), so that no stale object is left behind; the owner lock is
// still held then.
struct Waiting {
  platform::Mutex mutex;
  std::set<int> connections;
  std::string blockName;
  int block = -1;  // the block's descriptor until the teardown has removed it

  void add(int connection);
  // Sends a last frame (when `kind` is not 0) and closes the connection.
  void finish(int connection, std::uint32_t kind, std::int32_t value);
};

// The exit handler of a first instance; `argument` is its Waiting record.
void announceEnd(int status, void* argument);

struct InstanceLink::State {
  std::string blockName;
  std::string socketName;
  int block = -1;  // the descriptor of the mapping the block was opened into
  bool holdsSetUp = false;
  bool owner = false;
  std::uint32_t requestMessage = 0;

  // First instance.
  platform::FileDescriptor listening;
  platform::FileDescriptor wakeRead;
  platform::FileDescriptor wakeWrite;
  Waiting* waiting = nullptr;
  std::deque<int> queue;  // connections waiting for their turn, in order
  int turn = -1;          // the connection that may write the area
  std::chrono::steady_clock::time_point turnEnds;
  bool areaHandedOut = false;

  // Second instance.
  platform::FileDescriptor connection;
  bool ended = false;
  bool lost = false;    // ended without saying how
  bool noTurn = false;  // gave up waiting for the turn
  int endCode = -1;

  void acceptAll();
  void grantTurn();
  void takeTurnBack();
  bool becomeFirst(SingleInstanceBlock& header);
  bool becomeSecond(const SingleInstanceBlock& header);
};

}  // namespace launcher

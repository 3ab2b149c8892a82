// The first instance's half of the Linux link: it takes the connections of
// second starts, gives one at a time the turn to write the argument area,
// and takes the next one's request only once it has read the area. A turn
// that is not used within kTurnLimit is taken back, so that a start that
// stopped, or a connection that only holds on, cannot keep every later
// start waiting. Everything it sends is one frame: the turn, the answer,
// the turn taken back, or its end with its exit code, which an exit handler
// sends to every connection still waiting.
#include <poll.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "instance/posix/instance_link_state.h"

namespace launcher {

namespace {

// Milliseconds until `deadline` for poll, at least 0; -1 (no limit) when
// there is no turn to watch.
int millisecondsUntil(bool watched, std::chrono::steady_clock::time_point deadline) {
  if (!watched) {
    return -1;
  }
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
      deadline - std::chrono::steady_clock::now());
  // Rounded up a little, so that poll does not wake just before the end.
  return static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count() + 1, 0));
}

}  // namespace

void Waiting::add(int connection) {
  const platform::ScopedLock lock(mutex);
  connections.insert(connection);
}

void Waiting::finish(int connection, std::uint32_t kind, std::int32_t value) {
  const platform::ScopedLock lock(mutex);
  if (kind != 0) {
    sendFrame(connection, kind, value);
  }
  connections.erase(connection);
  ::close(connection);
}

void announceEnd(int status, void* argument) {
  auto* waiting = static_cast<Waiting*>(argument);
  const platform::ScopedLock lock(waiting->mutex);
  if (waiting->block >= 0 && stillNamed(waiting->blockName, waiting->block)) {
    shm_unlink(waiting->blockName.c_str());
  }
  for (const int connection : waiting->connections) {
    sendFrame(connection, kEnded, status);
  }
}

void InstanceLink::State::acceptAll() {
  for (;;) {
    const int accepted = accept4(listening.get(), nullptr, nullptr, SOCK_CLOEXEC);
    if (accepted < 0) {
      if (errno == EINTR) {
        continue;
      }
      return;
    }
    // Another user's process gets nothing, not even a turn.
    if (!peerIs(accepted, 0)) {
      ::close(accepted);
      continue;
    }
    waiting->add(accepted);
    queue.push_back(accepted);
  }
}

void InstanceLink::State::grantTurn() {
  while (turn < 0 && !queue.empty()) {
    const int next = queue.front();
    queue.pop_front();
    if (sendFrame(next, kTurn, 0)) {
      turn = next;
      turnEnds = std::chrono::steady_clock::now() + kTurnLimit;
    } else {
      waiting->finish(next, 0, 0);
    }
  }
}

// The start learns why it gets no answer; whatever it writes into the area
// from now on is not read for it.
void InstanceLink::State::takeTurnBack() {
  waiting->finish(turn, kTurnTakenBack, static_cast<std::int32_t>(kTurnLimit.count()));
  turn = -1;
}

bool InstanceLink::nextRequest(InstanceRequest& request) {
  State& state = *state_;
  // The area of the request handed out last has been read by now.
  if (state.areaHandedOut) {
    state.areaHandedOut = false;
    state.turn = -1;
  }
  for (;;) {
    state.grantTurn();
    std::vector<pollfd> watched = {{state.wakeRead.get(), POLLIN, 0},
                                   {state.listening.get(), POLLIN, 0}};
    if (state.turn >= 0) {
      watched.push_back({state.turn, POLLIN, 0});
    }
    for (const int queued : state.queue) {
      watched.push_back({queued, POLLIN, 0});
    }
    if (poll(watched.data(), watched.size(), millisecondsUntil(state.turn >= 0, state.turnEnds)) <
        0) {
      if (errno == EINTR) {
        continue;
      }
      return false;
    }
    if (watched[0].revents != 0) {
      return false;
    }
    for (std::size_t i = 2; i < watched.size(); ++i) {
      if (watched[i].revents == 0) {
        continue;
      }
      const int connection = watched[i].fd;
      Frame frame{};
      if (connection == state.turn && receiveFrame(connection, frame, false) &&
          frame.kind == state.requestMessage) {
        request.requester = static_cast<std::uint64_t>(connection);
        state.areaHandedOut = true;
        return true;
      }
      // A connection that ended, or that spoke out of turn or out of the
      // protocol, is dropped; its start has nothing to wait for here.
      if (connection == state.turn) {
        state.turn = -1;
      } else {
        const auto queued = std::find(state.queue.begin(), state.queue.end(), connection);
        if (queued != state.queue.end()) {
          state.queue.erase(queued);
        }
      }
      state.waiting->finish(connection, 0, 0);
    }
    if (watched[1].revents != 0) {
      state.acceptAll();
    }
    // A request that came in time has been taken above; the time is
    // checked on every round, so that a stream of new connections cannot
    // keep a turn from running out.
    if (state.turn >= 0 && std::chrono::steady_clock::now() >= state.turnEnds) {
      state.takeTurnBack();
    }
  }
}

void InstanceLink::answer(const InstanceRequest& request, std::int32_t code) {
  state_->waiting->finish(static_cast<int>(request.requester), kAnswer, code);
}

void InstanceLink::stopListening() {
  const char wake = 1;
  (void)!write(state_->wakeWrite.get(), &wake, 1);
}

}  // namespace launcher

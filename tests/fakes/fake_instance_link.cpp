// The single-instance link of the fake machine: it plays the role the test
// script chose and records what the core asked of it.
#include "fakes/fake_platform.h"
#include "instance/instance_link.h"

namespace launcher {

// The link keeps nothing of its own: what it answers and what it was asked both live in
// fake::state().instanceLink, so a test can set them first and read them afterwards.
struct InstanceLink::State {};

namespace {

fake::InstanceLinkScript& script() { return fake::state().instanceLink; }

}  // namespace

InstanceLink::InstanceLink() : state_(std::make_unique<State>()) {}
InstanceLink::~InstanceLink() = default;

// The name and the call are recorded even when the role is Off, but only a non-Off role maps the
// shared block, whose view is then the script's own block.
InstanceRole InstanceLink::open(platform::SharedMemory& mapping, const std::string& instanceName) {
  script().openedName = instanceName;
  script().calls.push_back("open");
  if (script().role != InstanceRole::Off) {
    mapping.open(instanceName, sizeof(SingleInstanceBlock));
  }
  return script().role;
}

void InstanceLink::endSetUp() { script().calls.push_back("endSetUp"); }

// Listening can be scripted to succeed, but nextRequest always answers false, so a listening loop
// receives no request and answer is never reached with one.
bool InstanceLink::beginListening(SingleInstanceBlock& /*block*/) { return script().listens; }

bool InstanceLink::nextRequest(InstanceRequest& /*request*/) { return false; }

void InstanceLink::answer(const InstanceRequest& /*request*/, std::int32_t /*code*/) {}

// Also written to the event list, so a test can see it in order with the fake VM's and the shared
// block's events.
void InstanceLink::stopListening() {
  script().calls.push_back("stopListening");
  fake::record("instance link: stop listening");
}

bool InstanceLink::waitForTurn() {
  script().calls.push_back("waitForTurn");
  return script().turn;
}

bool InstanceLink::sendRequest() {
  script().calls.push_back("sendRequest");
  return script().requestSent;
}

int InstanceLink::waitForAnswer() {
  script().calls.push_back("waitForAnswer");
  return script().answer;
}

void InstanceLink::close() {
  script().calls.push_back("close");
  fake::record("instance link: close");
}

}  // namespace launcher

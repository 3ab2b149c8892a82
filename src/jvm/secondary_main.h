// The Java side of a forwarded start: the main class's static secondaryMain
// called on a launcher thread with the second start's arguments.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace launcher {

class JavaVmAccess;

// Attaches the calling thread through `access` (waiting for the VM if it is
// not there yet), calls secondaryMain of `mainClass` (slashes between the
// package names) with `arguments` and detaches again. The void form is taken
// when the class has one: `answer(0)` is then called before the method
// runs. Otherwise the int form is called and its result answered. Without
// a VM, a class or a method, or when the arguments cannot be made into Java
// strings, nothing is answered; a pending Java exception is described by
// the VM.
void callSecondaryMain(JavaVmAccess& access, const std::string& mainClass,
                       const std::vector<std::string>& arguments,
                       const std::function<void(std::int32_t)>& answer);

}  // namespace launcher

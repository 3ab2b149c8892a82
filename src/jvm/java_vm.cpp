#include "jvm/java_vm.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/messages.h"
#include "core/trace.h"
#include "jvm/jdk11_init_args.h"
#include "jvm/redirection.h"
#include "jvm/running_vm.h"
#include "platform/environment.h"
#include "platform/image.h"
#include "platform/library.h"

namespace launcher {

namespace {

using CreateJavaVmFunction = jint(JNICALL*)(JavaVM**, void**, void*);
using GetDefaultInitArgsFunction = jint(JNICALL*)(void*);

// MessageId::NoCreateJavaVm as a system error, with the failed lookup's code.
void reportMissingEntryPoint(const platform::SystemError& error) {
  printSystemError(MessageId::NoCreateJavaVm, error);
}

// The words for a JNI error code; empty for a code JNI does not name.
std::string reasonText(jint code) {
  struct Reason {
    jint code;
    MessageId message;
  };
  static const Reason reasons[] = {
      {JNI_ERR, MessageId::ReasonUnknown},      {JNI_EDETACHED, MessageId::ReasonDetached},
      {JNI_EVERSION, MessageId::ReasonVersion}, {JNI_ENOMEM, MessageId::ReasonMemory},
      {JNI_EEXIST, MessageId::ReasonExists},    {JNI_EINVAL, MessageId::ReasonArguments},
  };
  for (const Reason& reason : reasons) {
    if (reason.code == code) {
      return loadMessage(reason.message);
    }
  }
  return {};
}

// Gives a variable a value for the owner's lifetime, then the process its
// own value back (or no variable, when it had none).
class TemporaryVariable {
public:
  TemporaryVariable(std::string name, const std::string& value)
      : name_(std::move(name)), hadValue_(platform::environmentVariable(name_, oldValue_)) {
    platform::setEnvironmentVariable(name_, value);
  }
  ~TemporaryVariable() {
    if (hadValue_) {
      platform::setEnvironmentVariable(name_, oldValue_);
    } else {
      platform::removeEnvironmentVariable(name_);
    }
  }
  TemporaryVariable(const TemporaryVariable&) = delete;
  TemporaryVariable& operator=(const TemporaryVariable&) = delete;
  TemporaryVariable(TemporaryVariable&&) = delete;
  TemporaryVariable& operator=(TemporaryVariable&&) = delete;

private:
  std::string name_;
  std::string oldValue_;
  bool hadValue_;
};

}  // namespace

bool loadJvmLibrary(const std::string& jvmLibraryPath, RunningVm& vm) {
  void* library = nullptr;
  platform::SystemError error;
  if (!platform::loadLibrary(jvmLibraryPath, library, error)) {
    const std::string text =
        formatText(loadMessage(MessageId::LoadLibraryFailed), jvmLibraryPath.c_str(), error.code);
    // The loader's words for a library of another processor are often
    // beside the point (glibc says "No such file or directory").
    if (platform::builtForAnotherProcessor(jvmLibraryPath)) {
      printErrorWithReason(
          text, formatText(loadMessage(MessageId::ForeignVmLibrary), jvmLibraryPath.c_str()));
    } else if (!error.detail.empty()) {
      printErrorWithReason(text, error.detail);
    } else {
      printError(text);
    }
    return false;
  }
  vm.createJavaVmEntry = platform::findSymbol(library, "JNI_CreateJavaVM", error);
  if (vm.createJavaVmEntry == nullptr) {
    reportMissingEntryPoint(error);
    return false;
  }
  vm.getDefaultInitArgsEntry = platform::findSymbol(library, "JNI_GetDefaultJavaVMInitArgs", error);
  if (vm.getDefaultInitArgsEntry == nullptr) {
    reportMissingEntryPoint(error);
    return false;
  }
  return true;
}

std::uint32_t queryDefaultStackSize(const RunningVm& vm) {
  JDK1_1InitArgs arguments{};
  arguments.version = JNI_VERSION_1_1;
  // The result code is of no use: current VMs fill the size and still
  // answer with an error for a version-1.1 request.
  reinterpret_cast<GetDefaultInitArgsFunction>(vm.getDefaultInitArgsEntry)(&arguments);
  return arguments.javaStackSize > 0 ? static_cast<std::uint32_t>(arguments.javaStackSize) : 0;
}

// The runtime answers a query for default arguments of a JNI version it
// supports with JNI_OK; it reads nothing of the record but the version.
bool runtimeIsJava9OrLater(const RunningVm& vm) {
  JavaVMInitArgs arguments{};
  arguments.version = JNI_VERSION_9;
  return reinterpret_cast<GetDefaultInitArgsFunction>(vm.getDefaultInitArgsEntry)(&arguments) ==
         JNI_OK;
}

bool createJavaVm(const Settings& settings, ProgramStart& program, RunningVm& vm) {
  std::vector<JavaVMOption> options;
  options.reserve(program.vmOptions.size());
  for (std::string& option : program.vmOptions) {
    options.push_back(JavaVMOption{option.data(), nullptr});
  }
  // The list exactly as the VM gets it, after every step that adds to it:
  // what a user compares with the options the java command would be given.
  trace(settings.traceDecisions,
        [&] { return "options handed to the VM: " + std::to_string(options.size()); });
  for (std::size_t i = 0; i < options.size(); ++i) {
    trace(settings.traceDecisions,
          [&] { return "VM option " + std::to_string(i + 1) + ": " + options[i].optionString; });
  }
  JavaVMInitArgs arguments{};
  arguments.version = JNI_VERSION_1_2;
  arguments.nOptions = static_cast<jint>(options.size());
  arguments.options = options.empty() ? nullptr : options.data();
  arguments.ignoreUnrecognized = JNI_FALSE;

  // Where the VM reads its library folders from the environment, it reads
  // them while it is created; the Java program and what it starts see the
  // variable the launcher inherited.
  std::unique_ptr<TemporaryVariable> libraryFolders;
  if (platform::vmReadsLibrarySearchVariable() && !program.libraryPath.empty()) {
    libraryFolders =
        std::make_unique<TemporaryVariable>(platform::kLibrarySearchVariable, program.libraryPath);
  }
  const jint code = reinterpret_cast<CreateJavaVmFunction>(vm.createJavaVmEntry)(
      &vm.javaVm, reinterpret_cast<void**>(&vm.jniEnv), &arguments);
  libraryFolders.reset();
  if (code != JNI_OK) {
    vm.javaVm = nullptr;
    vm.jniEnv = nullptr;
    const std::string format = loadMessage(MessageId::JniException);
    const std::string failure = loadMessage(MessageId::CreateVmFailed);
    printError(formatText(format, failure.c_str(), reasonText(code).c_str()));
    return false;
  }
  redirectOutputStreams(vm.jniEnv, program);
  return true;
}

void destroyJavaVm(RunningVm& vm) {
  if (vm.javaVm != nullptr) {
    vm.javaVm->DestroyJavaVM();
    vm.javaVm = nullptr;
    vm.jniEnv = nullptr;
  }
}

}  // namespace launcher

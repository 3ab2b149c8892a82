#include "jvm/java_vm.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/messages.h"
#include "core/trace.h"
#include "jvm/jdk11_init_args.h"
#include "jvm/redirection.h"
#include "platform/environment.h"
#include "platform/image.h"
#include "platform/library.h"
#include "start/launcher_context.h"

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

bool loadJvmLibrary(LauncherContext& context) {
  void* library = nullptr;
  platform::SystemError error;
  if (!platform::loadLibrary(context.jvmLibraryPath, library, error)) {
    const std::string text = formatText(loadMessage(MessageId::LoadLibraryFailed),
                                        context.jvmLibraryPath.c_str(), error.code);
    // The loader's words for a library of another processor are often
    // beside the point (glibc says "No such file or directory").
    if (platform::builtForAnotherProcessor(context.jvmLibraryPath)) {
      printErrorWithReason(text, formatText(loadMessage(MessageId::ForeignVmLibrary),
                                            context.jvmLibraryPath.c_str()));
    } else if (!error.detail.empty()) {
      printErrorWithReason(text, error.detail);
    } else {
      printError(text);
    }
    return false;
  }
  context.createJavaVmEntry = platform::findSymbol(library, "JNI_CreateJavaVM", error);
  if (context.createJavaVmEntry == nullptr) {
    reportMissingEntryPoint(error);
    return false;
  }
  context.getDefaultInitArgsEntry =
      platform::findSymbol(library, "JNI_GetDefaultJavaVMInitArgs", error);
  if (context.getDefaultInitArgsEntry == nullptr) {
    reportMissingEntryPoint(error);
    return false;
  }
  return true;
}

std::uint32_t queryDefaultStackSize(const LauncherContext& context) {
  JDK1_1InitArgs arguments{};
  arguments.version = JNI_VERSION_1_1;
  // The result code is of no use: current VMs fill the size and still
  // answer with an error for a version-1.1 request.
  reinterpret_cast<GetDefaultInitArgsFunction>(context.getDefaultInitArgsEntry)(&arguments);
  return arguments.javaStackSize > 0 ? static_cast<std::uint32_t>(arguments.javaStackSize) : 0;
}

// The runtime answers a query for default arguments of a JNI version it
// supports with JNI_OK; it reads nothing of the record but the version.
bool runtimeIsJava9OrLater(const LauncherContext& context) {
  JavaVMInitArgs arguments{};
  arguments.version = JNI_VERSION_9;
  return reinterpret_cast<GetDefaultInitArgsFunction>(context.getDefaultInitArgsEntry)(
             &arguments) == JNI_OK;
}

bool createJavaVm(LauncherContext& context) {
  std::vector<JavaVMOption> options;
  options.reserve(context.vmOptions.size());
  for (std::string& option : context.vmOptions) {
    options.push_back(JavaVMOption{option.data(), nullptr});
  }
  // The list exactly as the VM gets it, after every step that adds to it:
  // what a user compares with the options the java command would be given.
  trace(context.traceDecisions,
        [&] { return "options handed to the VM: " + std::to_string(options.size()); });
  for (std::size_t i = 0; i < options.size(); ++i) {
    trace(context.traceDecisions,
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
  if (platform::vmReadsLibrarySearchVariable() && !context.libraryPath.empty()) {
    libraryFolders =
        std::make_unique<TemporaryVariable>(platform::kLibrarySearchVariable, context.libraryPath);
  }
  const jint code = reinterpret_cast<CreateJavaVmFunction>(context.createJavaVmEntry)(
      &context.javaVm, reinterpret_cast<void**>(&context.jniEnv), &arguments);
  libraryFolders.reset();
  if (code != JNI_OK) {
    context.javaVm = nullptr;
    context.jniEnv = nullptr;
    const std::string format = loadMessage(MessageId::JniException);
    const std::string failure = loadMessage(MessageId::CreateVmFailed);
    printError(formatText(format, failure.c_str(), reasonText(code).c_str()));
    return false;
  }
  redirectOutputStreams(context);
  return true;
}

void destroyJavaVm(LauncherContext& context) {
  if (context.javaVm != nullptr) {
    context.javaVm->DestroyJavaVM();
    context.javaVm = nullptr;
    context.jniEnv = nullptr;
  }
}

}  // namespace launcher

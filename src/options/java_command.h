// The java command's own options, which are no options of the VM: given in
// "Virtual Machine Parameters", an @file or JDK_JAVA_OPTIONS, they are taken
// out of the VM's option list and done by the launcher as the java command
// does them.
//
//   JavaCommandOptions asked;
//   takeJavaCommandOptions(options, 1, "app.jar", true, asked);
//   // "-cp" "lib/*" became "-Djava.class.path=app.jar:lib/a.jar"
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace launcher {

// What the java command's options asked for, beyond the options they left.
struct JavaCommandOptions {
  // The last -XshowSettings option as written; empty when none was given.
  std::string showSettings;
  // The image of the last -splash: option, which the splash screen shows.
  std::string splashImage;
  // -showversion or -version (standard error), --show-version or --version
  // (standard output, whichever came first): the runtime's version is
  // printed once the VM runs.
  bool printsVersion = false;
  bool versionOnOutput = false;
  // -version or --version: the start ends after the version, with 0.
  bool endsAfterVersion = false;
  // Whether a class path option (-cp, -classpath, --class-path) was given.
  bool givesClassPath = false;
  // A class path option that came last, without its value: the start ends
  // with the java command's complaint, before any VM is created.
  std::string classPathWithoutValue;
};

// Takes the java command's options out of `options` from position `from`
// on. A class path option becomes -Djava.class.path with `baseClassPath`
// (the configured class path, may be empty) in front of its value, whose
// folder wildcards are expanded as the java command expands them; of
// several, the last one counts, as with java. Options after -version or
// --version go, as java reads none of them. -server, -client and -Xdiag
// choose nothing here and go. The forms with two dashes came with Java 9:
// `java9` is asked (once, and only when such a form is there) whether the
// runtime is that new; for older runtimes they stay, and the VM refuses
// them as their java command does.
void takeJavaCommandOptions(std::vector<std::string>& options, std::size_t from,
                            const std::string& baseClassPath, const std::function<bool()>& java9,
                            JavaCommandOptions& asked);

// A size option's value (-Xmx512m, -Xss1m) in bytes, as the VM reads it; 0
// when it is no size.
long long optionSize(const std::string& value);

}  // namespace launcher

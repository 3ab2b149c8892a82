// The places besides the configured parameters that VM options come from,
// read as the java command reads them: @argument files and, for runtimes of
// Java 9 and later, the JDK_JAVA_OPTIONS environment variable.
//
//   OptionGatherer gatherer(program.javaThreadStackSize, java9, options);
//   if (!gatherer.addEnvironmentOptions() || !gatherer.add("@app.args")) { /* reported */ }
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace launcher {

class OptionGatherer {
public:
  // `javaThreadStackSize` takes the size of an -Xss among the options;
  // `java9` says whether the runtime is of Java 9 or later.
  OptionGatherer(std::uint32_t& javaThreadStackSize, std::function<bool()> java9,
                 std::vector<std::string>& options)
      : javaThreadStackSize_(javaThreadStackSize), java9_(std::move(java9)), options_(options) {}

  // Appends one option. "@file" stands for the options in that file (which
  // may not name further files), "@@text" for the option "@text", and
  // "--disable-@files", which the VM would not know, stops the reading of
  // files from here on. False after MessageId::ArgumentFileUnreadable when
  // a file cannot be read.
  bool add(const std::string& option);

  // Appends the options of JDK_JAVA_OPTIONS, with the note the java command
  // prints about them, when the variable is set and the runtime is of Java
  // 9 or later. False after MessageId::UnmatchedQuote when a quote in it is
  // not closed, after MessageId::OptionNotAllowed when it holds -version or
  // --version, or when one of its files cannot be read.
  bool addEnvironmentOptions();

  // Whether addEnvironmentOptions picked up the variable's options (and
  // said so).
  bool tookEnvironmentOptions() const { return tookEnvironmentOptions_; }

private:
  bool addFileOptions(const std::string& path);

  std::uint32_t& javaThreadStackSize_;
  std::function<bool()> java9_;
  std::vector<std::string>& options_;
  bool readsFiles_ = true;
  bool tookEnvironmentOptions_ = false;
};

}  // namespace launcher

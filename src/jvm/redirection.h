// Sending the Java program's System.out and System.err to the configured
// files, and what happens when main ends by throwing.
#pragma once

#include <jni.h>

#include <string>

#include "options/program_start.h"

namespace launcher {

enum class JavaStream { Output, Error };

// Replaces System.out or System.err by a print stream on `fileName` (created
// or emptied). False when that did not happen; a Java exception may then be
// pending.
bool redirectStandardStream(JNIEnv* env, const std::string& fileName, JavaStream stream);

// Redirects both configured streams right after the VM was created. When
// both name one file, System.err writes through System.out's stream, so
// that the two never overwrite each other's bytes through separate handles.
// A failed redirection is described by the VM and the launch goes on.
void redirectOutputStreams(JNIEnv* env, const ProgramStart& program);

// The throwable's stack trace as printStackTrace writes it; empty when any
// step fails.
std::string captureStackTrace(JNIEnv* env, jthrowable throwable);

// The failure check for an exception that escaped main: decides between
// going on and ending the application with exit code -1.
void runFailureCheck(JNIEnv* env, const ProgramStart& program, bool serviceMode,
                     jthrowable throwable);

// Ends the application through System.exit(-1).
void requestJavaExit(JNIEnv* env);

}  // namespace launcher

// Launcher texts as Java strings. The Java side decodes the bytes with the
// VM's default character set (the String(byte[]) constructor), never as the
// modified UTF-8 of the JNI string functions, so 8-bit text arrives as the
// platform's own programs would hand it over.
#pragma once

#include <jni.h>

#include <string>
#include <vector>

namespace launcher {

// A new local string reference, or null with the VM's exception pending.
jstring toJavaString(JNIEnv* env, const std::string& text);

// A new local String[] reference (empty for an empty list), or null.
jobjectArray toJavaStringArray(JNIEnv* env, const std::vector<std::string>& texts);

// The text of a Java string as the launcher's 8-bit text: its bytes in the
// character set toJavaString decodes with (String.getBytes), so that the
// two are each other's reverse. False with the VM's exception pending when
// it gave none.
bool fromJavaString(JNIEnv* env, jstring string, std::string& text);

// The modified UTF-8 characters of a Java string, lent by the VM and given
// back when the owner goes; null when the VM could not lend them (an
// exception is then pending).
class StringUtfChars {
public:
  StringUtfChars(JNIEnv* env, jstring string)
      : env_(env), string_(string), characters_(env->GetStringUTFChars(string, nullptr)) {}
  ~StringUtfChars() {
    if (characters_ != nullptr) {
      env_->ReleaseStringUTFChars(string_, characters_);
    }
  }
  StringUtfChars(const StringUtfChars&) = delete;
  StringUtfChars& operator=(const StringUtfChars&) = delete;
  StringUtfChars(StringUtfChars&&) = delete;
  StringUtfChars& operator=(StringUtfChars&&) = delete;

  const char* get() const { return characters_; }

private:
  JNIEnv* env_;
  jstring string_;
  const char* characters_;
};

}  // namespace launcher

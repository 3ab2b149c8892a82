/*
 * The machine-dependent part of the JNI header for Windows, used with the
 * jni.h of an installed JDK (whose own jni_md.h describes its build OS).
 *
 * JNI fixes jint at 32 bits and jlong at 64 bits. On Windows "long" is 32
 * bits on both i686 and x86_64, and the runtime's exports and function
 * tables use the stdcall convention, which x86_64 ignores.
 */
#ifndef LAUNCHER_JNI_MD_H
#define LAUNCHER_JNI_MD_H

#define JNIEXPORT __declspec(dllexport)
#define JNIIMPORT __declspec(dllimport)
#define JNICALL __stdcall

typedef long jint;
typedef long long jlong;
typedef signed char jbyte;

#endif

# The JNI headers come from an installed JDK. Only jni.h is taken from it: the
# machine-dependent part (jni_md.h) of a Linux JDK does not fit Windows, so the
# Windows builds use the project's own copy written from the Windows ABI.
set(_jni_hints "")
if(DEFINED ENV{JAVA_HOME})
  list(APPEND _jni_hints "$ENV{JAVA_HOME}/include")
endif()
file(GLOB _jdk_includes LIST_DIRECTORIES true /usr/lib/jvm/*/include)
list(APPEND _jni_hints ${_jdk_includes})
find_path(JNI_HEADER_DIR jni.h PATHS ${_jni_hints} NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(NOT JNI_HEADER_DIR)
  message(FATAL_ERROR "jni.h not found: install a JDK (openjdk-17-jdk-headless) or set JAVA_HOME")
endif()

add_library(jni_headers INTERFACE)
if(WIN32)
  target_include_directories(jni_headers SYSTEM INTERFACE
    ${CMAKE_SOURCE_DIR}/src/platform/windows/include ${JNI_HEADER_DIR})
else()
  target_include_directories(jni_headers SYSTEM INTERFACE ${JNI_HEADER_DIR} ${JNI_HEADER_DIR}/linux)
endif()

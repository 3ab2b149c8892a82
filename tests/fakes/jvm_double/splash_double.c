/* The runtime's splash-screen library (splashscreen.dll) as the launcher
   calls it, for the Windows tests: each call adds a line to the VM double's
   log (JVM_DOUBLE_LOG), so a test sees which image was shown, by which
   names, and that it came before the VM was created. An image "loads" when
   its file opens. With SPLASH_DOUBLE_SCALE=2 the screen doubles its
   pixels, and the image for it is the one named with "@2x". */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <windows.h>

static void record(const char* format, const char* first, const char* second) {
  char line[2048];
  const char* path = getenv("JVM_DOUBLE_LOG");
  HANDLE log;
  DWORD written = 0;
  int length;
  if (path == NULL || *path == '\0') {
    return;
  }
  length = snprintf(line, sizeof line, format, first, second);
  if (length < 0 || (size_t)length >= sizeof line) {
    return;
  }
  log = CreateFileA(path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL, OPEN_ALWAYS,
                    FILE_ATTRIBUTE_NORMAL, NULL);
  if (log != INVALID_HANDLE_VALUE) {
    WriteFile(log, line, (DWORD)length, &written, NULL);
    CloseHandle(log);
  }
}

static int scale(void) {
  const char* value = getenv("SPLASH_DOUBLE_SCALE");
  return value != NULL && strcmp(value, "2") == 0 ? 2 : 1;
}

__declspec(dllexport) void SplashInit(void) { record("splash init%s%s\n", "", ""); }

__declspec(dllexport) int SplashLoadFile(const char* name) {
  FILE* file = fopen(name, "rb");
  record("splash load file %s: %s\n", name, file != NULL ? "shown" : "unreadable");
  if (file == NULL) {
    return 0;
  }
  fclose(file);
  return 1;
}

__declspec(dllexport) int SplashLoadMemory(void* data, int size) {
  char count[32];
  snprintf(count, sizeof count, "%d", size);
  record("splash load memory %s bytes%s\n", count, "");
  return data != NULL && size > 0;
}

__declspec(dllexport) void SplashSetFileJarName(const char* file, const char* jar) {
  record("splash names %s in %s\n", file != NULL ? file : "(none)", jar != NULL ? jar : "(none)");
}

__declspec(dllexport) void SplashSetScaleFactor(float factor) {
  record("splash scale %s%s\n", factor > 1.5f ? "2" : "1", "");
}

__declspec(dllexport) int SplashGetScaledImgNameMaxPstfixLen(const char* name) {
  (void)name;
  return 8;
}

__declspec(dllexport) unsigned char SplashGetScaledImageName(const char* jar, const char* name,
                                                             float* factor, char* scaled,
                                                             size_t length) {
  const char* dot = strrchr(name, '.');
  size_t stem = dot != NULL ? (size_t)(dot - name) : strlen(name);
  (void)jar;
  *factor = 1;
  if (scale() == 1 || stem + strlen("@2x") + strlen(name + stem) + 1 > length) {
    return 0;
  }
  *factor = 2;
  snprintf(scaled, length, "%.*s@2x%s", (int)stem, name, name + stem);
  return 1;
}

__declspec(dllexport) void SplashClose(void) { record("splash close%s%s\n", "", ""); }

/* The java command of the VM double's runtime, for the class-data archive
 * under wine: the launcher starts it in the background to dump the archive.
 * It prints its arguments one per line (the launcher reads them into its
 * trace) and writes what JAVA_DOUBLE_DUMP says to the file named by
 * -XX:SharedArchiveFile=: "whole" (the default) 4096 bytes that begin with
 * the archive's magic number, "headless" 4096 bytes without it, "none"
 * nothing, "refused" nothing with the words a runtime says when it refuses
 * to dump. */
#include <windows.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

int main(int argc, char** argv) {
  static const char kOutput[] = "-XX:SharedArchiveFile=";
  const char* output = NULL;
  const char* mode = getenv("JAVA_DOUBLE_DUMP");
  if (mode == NULL || mode[0] == '\0') {
    mode = "whole";
  }
  for (int i = 1; i < argc; ++i) {
    printf("argument %s\n", argv[i]);
    if (strncmp(argv[i], kOutput, sizeof kOutput - 1) == 0) {
      output = argv[i] + sizeof kOutput - 1;
    }
  }
  if (strcmp(mode, "refused") == 0) {
    printf(
        "Error occurred during CDS dumping\nCDS dumping does not support native JVMTI agent, "
        "name: jdwp\n");
    return 1;
  }
  if (output == NULL || strcmp(mode, "none") == 0) {
    return 1;
  }
  static char bytes[4096];
  if (strcmp(mode, "whole") == 0) {
    bytes[0] = (char)0xa2;
    bytes[1] = (char)0xab;
    bytes[2] = (char)0x0b;
    bytes[3] = (char)0xf0;
  }
  FILE* file = fopen(output, "wb");
  if (file == NULL || fwrite(bytes, 1, sizeof bytes, file) != sizeof bytes) {
    return 2;
  }
  return fclose(file) == 0 ? 0 : 2;
}

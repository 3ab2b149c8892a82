package single;

import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.nio.file.StandardOpenOption;

/**
 * What the single-instance probes share. The folder named by the system
 * property single.dir holds their files: "log" gets one line per event,
 * "ready" appears when main runs, and main returns (or calls System.exit
 * with single.exit) once "stop" appears.
 */
final class Common {
  private Common() {}

  static Path file(String name) {
    return Paths.get(System.getProperty("single.dir"), name);
  }

  static synchronized void log(String line) {
    try {
      Files.write(file("log"), (line + "\n").getBytes(StandardCharsets.UTF_8),
          StandardOpenOption.CREATE, StandardOpenOption.APPEND);
    } catch (IOException e) {
      throw new IllegalStateException(e);
    }
  }

  static void logArguments(String what, String[] args) {
    StringBuilder line = new StringBuilder(what + " argc=" + args.length);
    for (String arg : args) {
      line.append(" [").append(arg).append(']');
    }
    log(line.toString());
  }

  static void waitFor(String name) {
    while (!Files.exists(file(name))) {
      try {
        Thread.sleep(10);
      } catch (InterruptedException e) {
        Thread.currentThread().interrupt();
        return;
      }
    }
  }

  /**
   * With single.slowInit, the class waits for the file "init-go" before main
   * can run; with single.failInit it then fails, so main never runs.
   */
  static void initialize() {
    boolean fail = Boolean.getBoolean("single.failInit");
    if (Boolean.getBoolean("single.slowInit") || fail) {
      log("initializing");
      try {
        Files.write(file("initializing"), new byte[0]);
      } catch (IOException e) {
        throw new IllegalStateException(e);
      }
      waitFor("init-go");
    }
    if (fail) {
      throw new IllegalStateException("the class cannot be initialized");
    }
  }

  static void main(String[] args) throws IOException {
    logArguments("main", args);
    Files.write(file("ready"), new byte[0]);
    waitFor("stop");
    log("main ends");
    String exit = System.getProperty("single.exit");
    if (exit != null) {
      System.exit(Integer.parseInt(exit));
    }
  }
}

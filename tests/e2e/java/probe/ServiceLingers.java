package probe;

import java.io.IOException;

/**
 * A service body whose main starts a child process, then returns while a
 * non-daemon thread of its own goes on: the service counts as stopped, and the
 * process lives on until something ends it. Notes the child's exit code (a
 * child that dies of the SIGTERM it sends itself ends with 143), "lingering"
 * once main has returned, and the shutdown hook, in the probe.marker file.
 */
public final class ServiceLingers {
  private ServiceLingers() {}

  public static void main(String[] args) throws IOException, InterruptedException {
    Process child = new ProcessBuilder("sh", "-c", "kill -s TERM $$; echo alive").start();
    Service.note("child exit " + child.waitFor());
    Runtime.getRuntime().addShutdownHook(new Thread(() -> Service.note("hook ran")));
    Thread worker = new Thread(() -> {
      try {
        Thread.sleep(300);
        Service.note("lingering");
        Thread.sleep(60_000);
      } catch (InterruptedException e) {
        Thread.currentThread().interrupt();
      }
    });
    worker.start();
    Service.note("main returns");
  }
}

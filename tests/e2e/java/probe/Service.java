package probe;

import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Paths;
import java.nio.file.StandardOpenOption;
import java.util.concurrent.CountDownLatch;

/**
 * A service body: main runs until stop() is called. Both note what they do in
 * the file named by the system property probe.marker. stop() may come while
 * main is still starting, so it uses nothing that main sets up.
 */
public final class Service {
  private static final CountDownLatch STOP = new CountDownLatch(1);

  private Service() {}

  public static void main(String[] args) throws InterruptedException {
    note("main [" + String.join("] [", args) + "]");
    STOP.await();
    note("main returns");
  }

  public static void stop() {
    note("stop");
    if (Thread.currentThread().getContextClassLoader() != ClassLoader.getSystemClassLoader()) {
      note("stop runs without main's context class loader");
    }
    STOP.countDown();
  }

  static synchronized void note(String line) {
    try {
      Files.write(Paths.get(System.getProperty("probe.marker")),
          (line + "\n").getBytes(StandardCharsets.UTF_8),
          StandardOpenOption.CREATE, StandardOpenOption.APPEND);
    } catch (IOException e) {
      throw new IllegalStateException(e);
    }
  }
}

package probe;

import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.NoSuchFileException;
import java.nio.file.Paths;
import java.util.concurrent.TimeUnit;

/**
 * A service body without stop(): main ends by itself, once the stop has been
 * asked for. It learns that from the launcher's standard error, the file named
 * by the system property probe.errors, where the VM describes the stop() it
 * could not find; a fixed time would be too short on a busy machine.
 */
public final class ServiceWithoutStop {
  private ServiceWithoutStop() {}

  public static void main(String[] args) throws IOException, InterruptedException {
    Service.note("main");
    long deadline = System.nanoTime() + TimeUnit.MINUTES.toNanos(5);
    while (!stopAskedFor() && System.nanoTime() < deadline) {
      Thread.sleep(10);
    }
    Service.note("main returns");
  }

  private static boolean stopAskedFor() throws IOException {
    try {
      byte[] errors = Files.readAllBytes(Paths.get(System.getProperty("probe.errors")));
      return new String(errors, StandardCharsets.ISO_8859_1).contains("stop()V");
    } catch (NoSuchFileException e) {
      return false;
    }
  }
}

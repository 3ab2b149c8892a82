package probe;

import java.nio.file.Files;
import java.nio.file.Paths;

/** Says it runs, then waits until the file its first argument names exists. */
public final class Waits {
  private Waits() {}

  public static void main(String[] args) throws InterruptedException {
    System.out.println("waiting");
    for (int i = 0; i < 600 && !Files.exists(Paths.get(args[0])); i++) {
      Thread.sleep(50);
    }
  }
}

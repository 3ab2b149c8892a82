package hello;

import java.lang.management.ManagementFactory;
import java.nio.file.Files;
import java.nio.file.Path;

/** Prints where it runs and what names it; "wait FILE" waits for FILE first. */
public final class Main {
  private Main() {}

  public static void main(String[] args) throws InterruptedException {
    System.out.println("module=" + Main.class.getModule().getName());
    for (String name : new String[] {"jdk.module.main", "jdk.module.main.class", "sun.java.command", "java.class.path"}) {
      System.out.println(name + "=" + System.getProperty(name));
    }
    for (String option : ManagementFactory.getRuntimeMXBean().getInputArguments()) {
      System.out.println("option=[" + option + "]");
    }
    if (args.length == 2 && args[0].equals("wait")) {
      System.out.println("waiting");
      while (!Files.exists(Path.of(args[1]))) {
        Thread.sleep(50);
      }
    }
  }

  /** The answer to a later start in single-instance mode: 40 and its argument count. */
  public static int secondaryMain(String[] args) {
    return 40 + args.length;
  }
}

package probe;

import java.lang.management.ManagementFactory;

/** Prints what the launcher handed over, one fact per line. */
public final class Echo {
  private Echo() {}

  private static int depth;

  private static void recurse() {
    depth++;
    recurse();
  }

  public static void main(String[] args) {
    System.out.println("argc=" + args.length);
    for (String arg : args) {
      System.out.println("arg=[" + arg + "]");
    }
    System.out.println("java.home=" + System.getProperty("java.home"));
    System.out.println("java.class.path=" + System.getProperty("java.class.path"));
    System.out.println("java.library.path=" + System.getProperty("java.library.path"));
    System.out.println("sun.java.command=" + System.getProperty("sun.java.command"));
    System.out.println("sun.java.launcher=" + System.getProperty("sun.java.launcher"));
    for (String option : ManagementFactory.getRuntimeMXBean().getInputArguments()) {
      System.out.println("option=[" + option + "]");
    }
    for (String name : new String[] {"QV_JVM_PATH", "QV_JVM_HOME", "QV_LAUNCHER_HOME", "PATH", "LD_LIBRARY_PATH"}) {
      System.out.println(name + "=" + System.getenv(name));
    }
    if (Boolean.getBoolean("probe.depth")) {
      try {
        recurse();
      } catch (StackOverflowError expected) {
        System.out.println("depth=" + depth);
      }
    }
    System.err.println("to System.err");
  }
}

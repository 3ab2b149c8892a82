package single;

import java.io.IOException;

/** Answers a second start with its first argument as a number (else the argument count). */
public final class IntForm {
  private IntForm() {}

  static {
    Common.initialize();
  }

  public static void main(String[] args) throws IOException {
    Common.main(args);
  }

  public static int secondaryMain(String[] args) {
    Common.logArguments("secondary", args);
    if (args[0].equals("throw")) {
      throw new IllegalStateException("thrown by secondaryMain");
    }
    if (args[0].equals("loader")) {
      // The thread that calls in runs with main's context class loader.
      return Thread.currentThread().getContextClassLoader() == ClassLoader.getSystemClassLoader()
          ? 100
          : 101;
    }
    try {
      return Integer.parseInt(args[0]);
    } catch (NumberFormatException e) {
      return args.length;
    }
  }
}

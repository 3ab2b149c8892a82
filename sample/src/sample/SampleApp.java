package sample;

/** The sample application: shows what the launcher handed over. */
public final class SampleApp {
  private SampleApp() {}

  public static void main(String[] args) {
    System.out.println("Sample application started by the launcher.");
    System.out.println("java.home = " + System.getProperty("java.home"));
    System.out.println("java.version = " + System.getProperty("java.version"));
    System.out.println("greeting = " + System.getProperty("sample.greeting"));
    System.out.println("arguments (" + args.length + "):");
    for (int i = 0; i < args.length; i++) {
      System.out.println("  [" + i + "] " + args[i]);
    }
    System.out.println("This line went to System.out.");
    System.err.println("This line went to System.err.");
  }
}

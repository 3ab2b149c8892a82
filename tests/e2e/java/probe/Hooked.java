package probe;

/**
 * An ordinary program with a shutdown hook: it says "ready", then waits to be
 * ended by a signal; the hook notes that it ran in the probe.marker file.
 */
public final class Hooked {
  private Hooked() {}

  public static void main(String[] args) throws InterruptedException {
    Runtime.getRuntime().addShutdownHook(new Thread(() -> Service.note("hook ran")));
    System.out.println("ready");
    System.out.flush();
    Thread.sleep(60_000);
  }
}

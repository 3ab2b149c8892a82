package probe;

/**
 * An ordinary program with a shutdown hook: it notes "ready" in the
 * probe.marker file, then waits to be ended by a signal; the hook notes that
 * it ran.
 */
public final class Hooked {
  private Hooked() {}

  public static void main(String[] args) throws InterruptedException {
    Runtime.getRuntime().addShutdownHook(new Thread(() -> Service.note("hook ran")));
    Service.note("ready");
    Thread.sleep(60_000);
  }
}

package probe;

/** A service body without stop(): main ends by itself after a while. */
public final class ServiceWithoutStop {
  private ServiceWithoutStop() {}

  public static void main(String[] args) throws InterruptedException {
    Service.note("main");
    Thread.sleep(Long.getLong("probe.millis", 1500));
    Service.note("main returns");
  }
}

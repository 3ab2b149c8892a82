package probe;

/** A main that returns while a non-daemon thread of its own goes on. */
public final class Lingers {
  private Lingers() {}

  public static void main(String[] args) {
    Thread worker = new Thread(() -> {
      try {
        Thread.sleep(1500);
      } catch (InterruptedException e) {
        Thread.currentThread().interrupt();
      }
      System.out.println("worker done");
    });
    worker.start();
    System.out.println("main returns");
  }
}

package probe;

import java.awt.SplashScreen;

/**
 * Shows no window and throws from main while the splash is up, then says from a second thread
 * whether the splash went away while main's exception was being dealt with.
 */
public final class SplashThrows {
  private SplashThrows() {}

  public static void main(String[] args) throws InterruptedException {
    SplashScreen splash = SplashScreen.getSplashScreen();
    if (splash == null) {
      System.out.println("no splash");
      return;
    }
    Thread watcher =
        new Thread(
            () -> {
              // The launcher's question waits for an answer, so a splash it
              // left up stays; five seconds tell the two apart on a busy machine.
              boolean closed = false;
              for (int tries = 0; tries < 50 && !closed; ++tries) {
                closed = !splash.isVisible();
                if (!closed) {
                  try {
                    Thread.sleep(100);
                  } catch (InterruptedException e) {
                    return;
                  }
                }
              }
              System.out.println("splash after main threw: " + (closed ? "closed" : "open"));
            });
    watcher.start();
    throw new IllegalStateException("thrown before the first window");
  }
}

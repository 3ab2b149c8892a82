package probe;

import java.awt.Color;
import java.awt.Frame;
import java.awt.GraphicsEnvironment;
import java.awt.Rectangle;
import java.awt.Robot;
import java.awt.SplashScreen;

/**
 * Prints the splash screen the program finds, the colour the screen shows in its middle, and
 * whether the program's first window closed it.
 */
public final class Splash {
  private Splash() {}

  public static void main(String[] args) throws Exception {
    if (GraphicsEnvironment.isHeadless()) {
      System.out.println("headless");
      return;
    }
    SplashScreen splash = SplashScreen.getSplashScreen();
    if (splash == null) {
      System.out.println("no splash");
      return;
    }
    Rectangle bounds = splash.getBounds();
    Robot robot = new Robot();
    // The splash's own thread paints it; give it time on a busy machine.
    Color colour = Color.BLACK;
    for (int tries = 0; tries < 50 && colour.equals(Color.BLACK); ++tries) {
      colour = robot.getPixelColor(bounds.x + bounds.width / 2, bounds.y + bounds.height / 2);
      if (colour.equals(Color.BLACK)) {
        Thread.sleep(100);
      }
    }
    System.out.println("splash " + splash.getImageURL() + " " + bounds.width + "x" + bounds.height);
    System.out.println("colour " + colour.getRed() + "," + colour.getGreen() + "," + colour.getBlue());
    Frame window = new Frame("program");
    window.setSize(300, 200);
    window.setVisible(true);
    System.out.println("after the first window: " + (SplashScreen.getSplashScreen() == null ? "closed" : "open"));
    window.dispose();
  }
}

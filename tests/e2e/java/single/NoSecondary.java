package single;

import java.io.IOException;

/** A main class without secondaryMain. */
public final class NoSecondary {
  private NoSecondary() {}

  public static void main(String[] args) throws IOException {
    Common.main(args);
  }
}

package probe;

/** A class whose static initializer throws. */
public final class BadInit {
  private BadInit() {}

  static {
    if (Boolean.parseBoolean("true")) {
      throw new IllegalStateException("static initializer failed");
    }
  }

  public static void main(String[] args) {
    System.out.println("never called");
  }
}

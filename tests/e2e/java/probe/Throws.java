package probe;

/** A main that ends by throwing. */
public final class Throws {
  private Throws() {}

  public static void main(String[] args) {
    System.out.println("main runs");
    throw new IllegalStateException("thrown by main");
  }
}

package probe;

/** A main that ends the process with a code of its own. */
public final class Exits {
  private Exits() {}

  public static void main(String[] args) {
    System.exit(Integer.parseInt(args.length > 0 ? args[0] : "7"));
  }
}

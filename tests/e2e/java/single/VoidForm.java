package single;

import java.io.IOException;

/** A void secondaryMain that does not return before the file "release" appears. */
public final class VoidForm {
  private VoidForm() {}

  public static void main(String[] args) throws IOException {
    Common.main(args);
  }

  public static void secondaryMain(String[] args) {
    Common.logArguments("secondary", args);
    Common.waitFor("release");
    Common.log("secondary ends");
  }
}

package probe;

import java.lang.management.ManagementFactory;
import java.util.Map;
import java.util.TreeMap;

/** Prints what a program can see of how it was started: its environment, properties and VM options. */
public final class Sees {
  private Sees() {}

  public static void main(String[] args) {
    for (Map.Entry<String, String> variable : new TreeMap<>(System.getenv()).entrySet()) {
      System.out.println("env " + variable.getKey() + "=" + variable.getValue());
    }
    for (Map.Entry<Object, Object> property : new TreeMap<>(System.getProperties()).entrySet()) {
      System.out.println("property " + property.getKey() + "=" + property.getValue());
    }
    for (String option : ManagementFactory.getRuntimeMXBean().getInputArguments()) {
      System.out.println("option " + option);
    }
    System.err.println("to System.err");
  }
}

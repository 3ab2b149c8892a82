/** A modular program, started as java -p mods -m hello/hello.Main starts it. */
module hello {
  requires java.management;
}

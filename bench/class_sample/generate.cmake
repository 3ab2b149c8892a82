# Writes the Java sources of a program of many small classes, the sample on
# which the class-data archive is measured: COUNT classes in groups of 100,
# each group called from Main, so that a start loads, links and initializes
# every class once, as a program of that size does at start-up. The list of
# the files written goes to <folder>/sources.txt, for javac @sources.txt run
# in <folder>: the names are relative to it, so that a build tree under a
# folder with blanks in its name needs no quoting in the list.
#   cmake -DOUT_DIR=<folder> -DCOUNT=2000 -P generate.cmake
if(NOT OUT_DIR OR NOT COUNT)
  message(FATAL_ERROR "usage: cmake -DOUT_DIR=<folder> -DCOUNT=<n> -P generate.cmake")
endif()
set(package classsample)
set(folder ${OUT_DIR}/${package})
file(REMOVE_RECURSE ${folder})
file(MAKE_DIRECTORY ${folder})

math(EXPR last "${COUNT} - 1")
math(EXPR groups "(${COUNT} + 99) / 100")
math(EXPR last_group "${groups} - 1")

file(WRITE ${folder}/Step.java "package ${package};
public interface Step {
  int apply(int value);
  default int twice(int value) { return apply(apply(value)); }
}
")

foreach(i RANGE ${last})
  string(LENGTH "${i}" digits)
  math(EXPR padding "4 - ${digits}")
  string(REPEAT "0" ${padding} zeros)
  set(name "C${zeros}${i}")
  # Every tenth class holds a lambda, whose hidden class the archive keeps
  # as well; every class has its own constants, fields and initializer.
  math(EXPR remainder "${i} % 10")
  if(remainder EQUAL 0)
    set(body "  private static final Step LAMBDA = value -> value * ${i} + SEED;
  public int apply(int value) { return LAMBDA.apply(value) ^ seed; }")
  else()
    set(body "  public int apply(int value) { return (value * 31 + ${i}) ^ seed; }")
  endif()
  file(WRITE ${folder}/${name}.java "package ${package};
public final class ${name} implements Step {
  static final String NAME = \"${name}\";
  static final int SEED;
  static { SEED = NAME.hashCode() % 977; }
  private final int seed;
  private final long[] history = new long[4];
  ${name}(int seed) { this.seed = seed + SEED; }
${body}
  static int run(int value) {
    ${name} step = new ${name}(value);
    step.history[value & 3] = value;
    return step.twice(value) + NAME.length();
  }
}
")
endforeach()

foreach(g RANGE ${last_group})
  set(calls "")
  math(EXPR first "${g} * 100")
  math(EXPR stop "${first} + 99")
  if(stop GREATER last)
    set(stop ${last})
  endif()
  foreach(i RANGE ${first} ${stop})
    string(LENGTH "${i}" digits)
    math(EXPR padding "4 - ${digits}")
    string(REPEAT "0" ${padding} zeros)
    string(APPEND calls "    value += C${zeros}${i}.run(value);\n")
  endforeach()
  file(WRITE ${folder}/Group${g}.java "package ${package};
final class Group${g} {
  static int run(int value) {
${calls}    return value;
  }
}
")
endforeach()

set(calls "")
foreach(g RANGE ${last_group})
  string(APPEND calls "    value = Group${g}.run(value);\n")
endforeach()
file(WRITE ${folder}/Main.java "package ${package};
/** Loads every class of the sample once and prints what they computed. */
public final class Main {
  public static void main(String[] args) {
    int value = args.length;
${calls}    System.out.println(\"${COUNT} classes: \" + value);
  }
}
")

file(GLOB sources RELATIVE ${OUT_DIR} ${folder}/*.java)
list(JOIN sources "\n" source_list)
file(WRITE ${OUT_DIR}/sources.txt "${source_list}\n")

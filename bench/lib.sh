# Helpers the benchmark scripts share (sourced).

# jdk_home FEATURE: the home of an installed JDK of that feature release
# under /usr/lib/jvm (the first real folder, not a link), or nothing.
jdk_home() {
  local release home
  for release in /usr/lib/jvm/*/release; do
    home="$(dirname "$release")"
    [ -L "$home" ] && continue
    if grep -qE "^JAVA_VERSION=\"$1([.\"])" "$release" && [ -x "$home/bin/java" ]; then
      echo "$home"
      return
    fi
  done
}

# field LINE KEY: the value of KEY=VALUE in a spawn_bench line.
field() { sed -n "s/.*$2=\\([^ ]*\\).*/\\1/p" <<<"$1"; }

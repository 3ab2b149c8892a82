#!/usr/bin/env bash
# The Linux launcher's runtime search through the runtime index, started the
# way users start it, with the decision trace on.
#   linux_runtimes_test.sh LAUNCHER generated   a generated tree of runtime folders
#   linux_runtimes_test.sh LAUNCHER installed   the JDK 17 and JDK 25 of this machine
# Exits 77 (skipped) when the machine lacks one of those JDKs. Only what the
# search decided is checked: what happens after it belongs to VM hosting.
set -u
launcher="$1"
mode="$2"
. "$(dirname "$0")/lib.sh"
cp "$launcher" "$work/tool"

# expect DESCRIPTION EXPECTED-LIBRARY INI-LINE... [-- TRACE-PATTERN...]
# Checks the chosen library, that standard error holds trace lines only up to
# the choice (what the started VM prints after it is its own), and that each
# extended regular expression after "--" matches a trace line.
expect() {
  local description="$1" expected="$2"
  shift 2
  local lines=() patterns=()
  while [ $# -gt 0 ] && [ "$1" != "--" ]; do lines+=("$1"); shift; done
  [ $# -gt 0 ] && shift
  patterns=("$@")
  { printf '[Java Runtime Environment]\nMain Class=com.example.Main\n'
    printf '%s\n' "${lines[@]}"
  } >"$work/tool.ini"
  (cd "$work" && QV_LAUNCHER_TRACE=1 ./tool </dev/null >"$work/out" 2>"$work/trace")
  local problems=()
  trace_problems "$work/trace" "$expected" "${patterns[@]}"
  if [ ${#problems[@]} -eq 0 ]; then
    echo "ok: $description"
  else
    fail "$description" "${problems[@]}"
    sed 's/^/  | /' "$work/trace"
  fi
}

# Escapes a path for use inside an extended regular expression.
re() { printf '%s' "$1" | sed 's/[][\.*^$+?(){}|/]/\\&/g'; }

case "$mode" in
  generated)
    tree="$work/jvm"
    kit() {  # kit FOLDER VERSION LIBRARY-FOLDER [ELF-MACHINE-BYTE]
      mkdir -p "$tree/$1/bin" "$tree/$1/$3"
      : >"$tree/$1/bin/javac"
      printf 'JAVA_VERSION="%s"\n' "$2" >"$tree/$1/release"
      printf '\x7fELF\x02\x01' >"$tree/$1/$3/libjvm.so"
      head -c 12 /dev/zero >>"$tree/$1/$3/libjvm.so"
      printf "${4:-\\x3e}\\x00" >>"$tree/$1/$3/libjvm.so"
    }
    kit jdk-21 21.0.2 lib/server
    kit jdk8 1.8.0_392 jre/lib/server
    kit jdk-22-arm 22.0.1 lib/server '\xb7'
    mkdir -p "$tree/jre-11/lib/server"
    : >"$tree/jre-11/lib/server/libjvm.so"
    ln -s jdk-21 "$tree/default-java"
    export QV_LAUNCHER_TEST_RUNTIME_FOLDERS="$tree"
    expect "a newer kit is its own home; an ARM library is skipped" \
      "$tree/jdk-21/lib/server/libjvm.so" 'Maximum Version=any' \
      -- "^runtime home 22\\.0\\.1 of Development Kits: .*: rejected, VM library built for another processor$" \
      "^sorted candidates: 21\\.0\\.2\\.0 $(re "$tree/jdk-21/"), 11\\.0\\.0\\.0 [^,]*, 1\\.8\\.0\\.392 [^,]*$" \
      "^runtime homes of Development Kits: 2 found$" "^runtime homes of Runtime Environments of the classic kind: not present$"
    # Linux has no registry: its trace speaks of the homes it found.
    registry_words="$(grep -iE 'subkey|software\\' "$work/trace")"
    [ -z "$registry_words" ] || fail "the Linux trace speaks of registry keys" "$registry_words"
    expect "a kit with an embedded runtime is listed as a classic kit" \
      "$tree/jdk8/jre/lib/server/libjvm.so" 'Maximum Version=1.8'
    expect "only_JRE takes the runtime environment" \
      "$tree/jre-11/lib/server/libjvm.so" 'Maximum Version=any' 'JVM Source=only_JRE'
    # A configuration without a maximum (or with one that holds no digit)
    # leaves the runtime to "JRE Path", the private runtime or the user: an
    # application that ships its runtime never starts on an installed one.
    for maximum in '' 'Maximum Version=ANY'; do
      expect "no maximum (${maximum:-absent}): no registered runtime is taken" "" 'Minimum Version=1.1' \
        ${maximum:+"$maximum"} -- '^no Maximum Version: registered runtimes are not considered$' \
        '^source registered runtimes: none usable$'
      # The user learns which installed runtimes were passed over, and why.
      passed_over="Installed but not considered: 1.8.0_392 ($tree/jdk8), 21.0.2 ($tree/jdk-21), 22.0.1 ($tree/jdk-22-arm), ... (+1): no \"Maximum Version\" is configured, so only \"JRE Path\" and a runtime beside the executable count."
      grep -qxF -- "$passed_over" "$work/trace" ||
        fail "no maximum (${maximum:-absent}): the runtimes passed over are not named" "$(tail -2 "$work/trace")"
    done
    expect "a window that leaves every runtime out names them" "" 'Minimum Version=9' \
      'Maximum Version=10'
    passed_over="Installed but not considered: 1.8.0_392 ($tree/jdk8), 21.0.2 ($tree/jdk-21), 22.0.1 ($tree/jdk-22-arm), ... (+1): outside the version window 9 to 10."
    grep -qxF -- "$passed_over" "$work/trace" ||
      fail "the runtimes outside the window are not named" "$(tail -2 "$work/trace")"
    ;;
  installed)
    jdk_home() {  # the canonical home of the installed JDK of one feature version
      for release in /usr/lib/jvm/*/release; do
        local home
        home="$(realpath "$(dirname "$release")")"
        if grep -qE "^JAVA_VERSION=\"$1([.\"])" "$release" && [ -e "$home/bin/javac" ] &&
           [ -e "$home/lib/server/libjvm.so" ]; then
          printf '%s' "$home"
          return
        fi
      done
    }
    jdk17="$(jdk_home 17)"
    jdk25="$(jdk_home 25)"
    if [ -z "$jdk17" ] || [ -z "$jdk25" ]; then
      echo "skipped: this machine lacks JDK 17 or JDK 25 in /usr/lib/jvm"
      exit 77
    fi
    unset QV_LAUNCHER_TEST_RUNTIME_FOLDERS
    expect "Minimum 17 and Maximum 17 pick JDK 17" \
      "$jdk17/lib/server/libjvm.so" 'Minimum Version=17' 'Maximum Version=17' \
      -- "^runtime home 17[^:]* of Development Kits: version 17\\..*, home $(re "$jdk17/"), .*: candidate, " \
      "^runtime home 25[^:]* of Development Kits: version 25\\..*, home $(re "$jdk25") \\(not tested\\), .*: rejected, outside the window 17\\.0\\.0\\.0 to 17\\.65535\\.65535\\.65535$"
    # The JDK 17 home is reached under two names; it must be one entry.
    count="$(grep -c "^runtime home .*$(re "$jdk17")" "$work/trace")"
    [ "$count" = 1 ] || fail "JDK 17 listed $count times"
    expect "Minimum 21 and Maximum any pick JDK 25" \
      "$jdk25/lib/server/libjvm.so" 'Minimum Version=21' 'Maximum Version=any' \
      -- "^runtime home 17[^:]* of Development Kits: .*: rejected, outside the window 21\\.0\\.0\\.0 to " \
      "^runtime home 25[^:]* of Development Kits: .*, home $(re "$jdk25/"), .*: candidate, "

    # Homes people keep themselves: an IDE download in ~/.jdks, and SDKMAN's
    # candidates, whose "current" link names one of them a second time. The
    # home is a folder of its own that borrows JDK 25's files, with a
    # release file that names a version no installed JDK has.
    user_home="$work/home"
    mirror="$user_home/.jdks/mirror-26"
    mkdir -p "$mirror" "$user_home/.sdkman/candidates/java"
    for part in bin lib conf; do ln -s "$jdk25/$part" "$mirror/$part"; done
    printf 'JAVA_VERSION="26.0.1"\n' >"$mirror/release"
    ln -s "$mirror" "$user_home/.sdkman/candidates/java/26.0.1-mirror"
    ln -s 26.0.1-mirror "$user_home/.sdkman/candidates/java/current"
    HOME="$user_home" expect "a home in ~/.jdks, also reached through SDKMAN's links, is one entry" \
      "$mirror/lib/server/libjvm.so" 'Minimum Version=26' 'Maximum Version=any' \
      -- "^runtime home 26\\.0\\.1 of Development Kits: .*, home $(re "$mirror/"), .*: candidate, "
    count="$(grep -c "^runtime home .*$(re "$mirror")" "$work/trace")"
    [ "$count" = 1 ] || fail "the home in ~/.jdks listed $count times"
    mv "$mirror" "$user_home/.sdkman/candidates/java/26.0.1-real"
    ln -sfn 26.0.1-real "$user_home/.sdkman/candidates/java/current"
    rm "$user_home/.sdkman/candidates/java/26.0.1-mirror"
    HOME="$user_home" expect "a home among SDKMAN's candidates" \
      "$user_home/.sdkman/candidates/java/26.0.1-real/lib/server/libjvm.so" 'Minimum Version=26' \
      'Maximum Version=any'
    ;;
  *)
    echo "usage: $0 LAUNCHER generated|installed" >&2
    exit 2
    ;;
esac

finish

#!/usr/bin/env bash
# The splash screen through the built Linux launcher on one installed JDK,
# on an X server of the test's own, compared with that JDK's own java
# command: the program finds the splash the launcher showed, the screen
# shows the image, and the program's first window closes it.
#   linux_splash_test.sh LAUNCHER PROBE_JAR JDK_HOME
# Exits with 77 (skipped) when the JDK is not installed.
set -u
launcher="$1" probe_jar="$2" jdk="$3"
[ -x "$jdk/bin/java" ] && [ -f "$jdk/lib/libsplashscreen.so" ] || { echo "no JDK at $jdk"; exit 77; }
[ -n "${DISPLAY:-}" ] || { echo "FAIL: no X server"; exit 1; }

. "$(dirname "$0")/lib.sh"
export LC_ALL=C.UTF-8
unset JDK_JAVA_OPTIONS GDK_SCALE

app="$work/app"
mkdir -p "$app"
cp "$launcher" "$app/tool"
cp "$probe_jar" "$app/probe.jar"
# Single-colour pictures, and a main jar whose manifest names one of them
# and whose program is the probe.
python3 - "$app" <<'PYTHON'
import struct, sys, zipfile, zlib

def png(width, height, rgba):
    rows = b"".join(b"\0" + bytes(rgba) * width for _ in range(height))
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))

folder = sys.argv[1]
open(folder + "/red.png", "wb").write(png(200, 100, (255, 0, 0, 255)))
open(folder + "/red@2x.png", "wb").write(png(400, 200, (0, 255, 0, 255)))
with zipfile.ZipFile(folder + "/splash.jar", "w", zipfile.ZIP_DEFLATED) as jar:
    jar.writestr("META-INF/MANIFEST.MF", "Manifest-Version: 1.0\r\nMain-Class: probe.Splash\r\n"
                 "Class-Path: probe.jar\r\nSplashScreen-Image: images/bl\r\n ue.png\r\n\r\n")
    jar.writestr("images/blue.png", png(120, 80, (0, 0, 255, 255)))
with zipfile.ZipFile(folder + "/unshown.jar", "w", zipfile.ZIP_DEFLATED) as jar:
    jar.writestr("META-INF/MANIFEST.MF", "Manifest-Version: 1.0\r\nMain-Class: probe.Splash\r\n"
                 "Class-Path: probe.jar\r\nSplashScreen-Image: images/none.png\r\n\r\n")
PYTHON

# configure INI_LINES...: the launcher's INI names the JDK and holds these.
configure() {
  { printf '[Java Runtime Environment]\nJRE Path=%s\n' "$jdk"; printf '%s\n' "$@"; } >"$app/tool.ini"
}

# compare JAVA_ARGS -- VAR=VALUE...: the launcher (as configured) and the
# JDK's java (with JAVA_ARGS), both in $app with the variables set. Sets
# $out, $err, $status and $java_out, $java_status.
compare() {
  local java_args=()
  while [ $# -gt 0 ] && [ "$1" != "--" ]; do java_args+=("$1"); shift; done
  shift
  out="$(cd "$app" && env "$@" QV_LAUNCHER_TRACE=1 timeout 300 ./tool 2>"$work/err" </dev/null)"
  status=$?
  err="$(cat "$work/err")"
  java_out="$(cd "$app" && env "$@" timeout 300 "$jdk/bin/java" "${java_args[@]}" 2>/dev/null </dev/null)"
  java_status=$?
}

show_details() {
  echo "  launcher: exit=$status"
  echo "  stdout: ${out:0:2000}"
  echo "  trace: $(grep -i splash <<<"$err")"
  echo "  java: exit=$java_status"
  echo "  stdout: ${java_out:0:2000}"
}

# same_as_java FIRST_LINE: both started cleanly and printed the same, which
# begins with FIRST_LINE.
same_as_java() {
  [ $status -eq 0 ] && [ $java_status -eq 0 ] && [ "$out" = "$java_out" ] &&
    [ "$(head -1 <<<"$out")" = "$1" ]
}

shown_red=$'splash file:'"$app"$'/red.png 200x100\ncolour 255,0,0\nafter the first window: closed'

configure 'Main Class=probe.Splash' 'Virtual Machine Parameters=-splash:red.png' \
  '[Class Path]' 'Class Path=probe.jar'
compare -splash:red.png -cp probe.jar probe.Splash --
same_as_java "splash file:$app/red.png 200x100" && [ "$out" = "$shown_red" ] &&
  has "$err" "splash screen: red.png shown"
verdict "-splash: shows the image, which the program finds and its first window closes"

configure 'Main Class=probe.Splash' '[Class Path]' 'Class Path=probe.jar'
compare -cp probe.jar probe.Splash -- JDK_JAVA_OPTIONS=-splash:red.png
same_as_java "splash file:$app/red.png 200x100" && [ "$out" = "$shown_red" ]
verdict "-splash: in JDK_JAVA_OPTIONS"

compare -cp probe.jar probe.Splash -- JDK_JAVA_OPTIONS=-splash:red.png GDK_SCALE=2
same_as_java "splash file:$app/red.png 200x100" && has "$out" "colour 0,255,0"
verdict "a desktop that doubles its pixels gets the @2x image"

for row in "-splash:missing.png|no splash|missing.png cannot be shown, skipped" \
  "-splash:probe.jar|no splash|probe.jar cannot be shown, skipped" \
  "-splash:red.png -Djava.awt.headless=true|headless|red.png not shown, the program is headless"; do
  IFS='|' read -r options expected trace_line <<<"$row"
  configure 'Main Class=probe.Splash' "Virtual Machine Parameters=$options" \
    '[Class Path]' 'Class Path=probe.jar'
  read -ra java_options <<<"$options"
  compare "${java_options[@]}" -cp probe.jar probe.Splash --
  same_as_java "$expected" && has "$err" "splash screen: $trace_line"
  verdict "no splash, and the start goes on: $options"
done

# The main jar's manifest names the image, read from the jar before the VM
# exists; a -splash: option wins over it.
configure 'Main Jar=splash.jar'
compare -jar splash.jar --
same_as_java "splash jar:file:$app/splash.jar!/images/blue.png 120x80" &&
  has "$out" "colour 0,0,255" && has "$out" "after the first window: closed"
verdict "the main jar's SplashScreen-Image"

configure 'Main Jar=unshown.jar'
compare -jar unshown.jar --
same_as_java "no splash" && has "$err" "splash screen: images/none.png in unshown.jar cannot be shown, skipped"
verdict "an image the main jar lacks: no splash, and the start goes on"

configure 'Main Jar=splash.jar' 'Virtual Machine Parameters=-splash:red.png'
compare -splash:red.png -jar splash.jar --
same_as_java "splash file:$app/red.png 200x100" && [ "$out" = "$shown_red" ]
verdict "-splash: wins over the manifest"

# The failure check's question on the terminal, when main throws before
# any window closed the splash: the splash, which stays above every window,
# is closed while the question waits for its answer. The answer is typed
# once the program has looked, and waits on the terminal for the question.
configure 'Main Class=probe.SplashThrows' 'Virtual Machine Parameters=-splash:red.png' \
  '[Application]' 'Failure Check=Yes' '[Class Path]' 'Class Path=probe.jar'
(cd "$app" && timeout 300 python3 "$(dirname "$0")/pty_session.py" "$work/transcript" \
  "splash after main threw: " "\\n" -- ./tool >/dev/null)
status=$?
out="$(tr -d '\r' <"$work/transcript")"
err="$out"
# The watcher's line may follow the question on its line.
[ $status -eq 0 ] && grep -qF "splash after main threw: closed" <<<"$out" &&
  grep -qF "or just press Enter to ignore the exception and continue: " <<<"$out"
verdict "main throws with the splash up: the splash closes before the failure check asks"

finish

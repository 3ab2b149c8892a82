#!/usr/bin/env bash
# The catalogue of hostile inputs on Linux, with the real VM: broken, huge,
# odd and dangerous configuration files, arguments, runtime folders and
# environments. For each case: what the launcher prints, its exit code, and
# that nothing was written or emptied that should not be. Every start runs
# under a time limit, so a hang fails its case instead of the whole run.
#   hostile_inputs_test.sh LAUNCHER PROBE_JAR JDK_HOME
# Exits with 77 (skipped) when the JDK is not installed.
set -u
launcher="$1" probe_jar="$2" jdk="$3"
[ -f "$jdk/lib/server/libjvm.so" ] || { echo "no JDK at $jdk"; exit 77; }
. "$(dirname "$0")/lib.sh"
export LC_ALL=C.UTF-8
unset QV_LAUNCHER_TRACE

# app NAME [INI_LINES...]: a fresh application folder $app with the
# launcher, the probe jar and a configuration that runs probe.Echo on the
# JDK, with the extra lines under [Java Runtime Environment].
app() {
  app="$work/$1"
  shift
  mkdir -p "$app"
  cp "$launcher" "$app/tool"
  cp "$probe_jar" "$app/probe.jar"
  {
    printf '[Java Runtime Environment]\nJRE Path=%s\nMain Class=probe.Echo\n' "$jdk"
    printf '%s\n' "$@"
    printf '[Class Path]\nClass Path=probe.jar\n'
  } >"$app/tool.ini"
}

# launch [ARGS...]: one start from the application folder, in an
# environment changed by the `env` arguments in $environment (if any); a
# start that takes a minute has hung (exit 124).
environment=()
launch() {
  (cd "$app" && /usr/bin/env "${environment[@]}" /usr/bin/timeout -k 5 300 ./tool "$@" \
    >"$app/.out" 2>"$app/.err" </dev/null)
  status=$?
  out="$(cat "$app/.out")"
  err="$(cat "$app/.err")"
}

show_details() {
  echo "  exit=$status"
  echo "  stdout: ${out:0:1500}"
  echo "  stderr: ${err:0:1500}"
}

missing_main=$'Error: Main class was not specified in INI file. '

# --- Configuration files

app empty
: >"$app/tool.ini"
launch
check "an empty configuration file: message 210 and the keys it lacks" '[ $status -eq 255 ] &&
  lines_are "$out" "$missing_main" "Error: The configuration file $app/tool.ini gives none of \"Main Class\", \"Main Jar\" and \"Main Module\" in section [Java Runtime Environment]. "'

app junk
head -c 1000000 /dev/urandom >"$app/tool.ini"
launch
check "a configuration file of binary junk: message 210 and the keys it lacks" '[ $status -eq 255 ] &&
  lines_are "$out" "$missing_main" "Error: The configuration file $app/tool.ini gives none of \"Main Class\", \"Main Jar\" and \"Main Module\" in section [Java Runtime Environment]. "'

app big
{ head -c 10000000 /dev/zero | tr '\0' 'x' | fold -w 100 | sed 's/^/; /'; echo; cat "$app/tool.ini"; } >"$app/big.ini"
mv "$app/big.ini" "$app/tool.ini"
launch
check "a configuration file of 10 MB with the keys at its end runs" '[ $status -eq 0 ] && has "$out" "argc=0"'

# 50 MB of blank lines were read once per key and took minutes.
app blank
{ head -c 50000000 /dev/zero | tr '\0' '\n'; cat "$app/tool.ini"; } >"$app/blank.ini"
mv "$app/blank.ini" "$app/tool.ini"
launch
check "50 MB of blank lines before the keys: read once, the program runs" '[ $status -eq 0 ] && has "$out" "argc=0"'

app nul_section
{ printf '[Java\0Runtime]\nMain Class=probe.Nothing\n'; cat "$app/tool.ini"; } >"$app/nul.ini"
mv "$app/nul.ini" "$app/tool.ini"
launch
check "a section name with a NUL is a section of its own" '[ $status -eq 0 ] && has "$out" "argc=0"'

app utf16
iconv -f UTF-8 -t UTF-16 "$app/tool.ini" >"$app/utf16.ini"
mv "$app/utf16.ini" "$app/tool.ini"
launch
check "a UTF-16 configuration file with its byte order mark runs" '[ $status -eq 0 ] && has "$out" "argc=0"'

for kind in fifo folder zero; do
  app "config_$kind"
  rm "$app/tool.ini"
  case "$kind" in
    fifo) mkfifo "$app/tool.ini" ;;
    folder) mkdir "$app/tool.ini" ;;
    zero) ln -s /dev/zero "$app/tool.ini" ;;
  esac
  launch
  check "a configuration file that is a $kind: message 210, then the file named, no hang" '
    [ $status -eq 255 ] && lines_are "$out" "$missing_main" \
      "Error: The configuration file $app/tool.ini is not a regular file. "'
done

app config_dangling
ln -sf "$app/nowhere.ini" "$app/tool.ini"
launch
check "a configuration file that links to nothing: message 210, then the file and the reason" '
  [ $status -eq 255 ] && lines_are "$out" "$missing_main" \
    "Error: The configuration file $app/tool.ini cannot be read: No such file or directory. "'

# Files that give no values: message 210 alone would send the user looking
# for a mistake in a file that is not there, or not read.
app config_missing
rm "$app/tool.ini"
launch
check "no configuration file: message 210, then the file it looked for" '[ $status -eq 255 ] &&
  lines_are "$out" "$missing_main" "Error: The configuration file $app/tool.ini does not exist. "'
app config_huge
truncate -s 65M "$app/tool.ini"
launch
check "a configuration file of 65 MB: message 210, then the file and the limit" '[ $status -eq 255 ] &&
  lines_are "$out" "$missing_main" \
    "Error: The configuration file $app/tool.ini is larger than 64 MB and is not read. "'

# --- Values

long_value="$(head -c 100000 /dev/zero | tr '\0' 'v')"
app long_value "Virtual Machine Parameters=-Dprobe.long=$long_value"
launch
check "a VM parameter of 100 000 characters reaches the VM whole" '[ $status -eq 0 ] &&
  has "$out" "option=[-Dprobe.long=$long_value]"'

long_path="probe.jar$(for i in $(seq 1 2000); do printf ':/nonexistent/folder-%05d' "$i"; done)"
app long_class_path
sed -i "s|^Class Path=.*|Class Path=$long_path|" "$app/tool.ini"
launch
check "a class path of ${#long_path} characters reaches the VM whole" '[ $status -eq 0 ] &&
  has "$out" "java.class.path=$long_path"'

dots="probe$(head -c 10000 /dev/zero | tr '\0' '.')Echo"
app dots
sed -i "s|^Main Class=.*|Main Class=$dots|" "$app/tool.ini"
launch
check "a main class of 10 000 dots: message 215, no crash" '[ $status -eq 255 ] &&
  grep -q "^Error: Could not find the main class probe/" <<<"$out"'

# --- Arguments

app many_args
mapfile -t many < <(seq 1 20000)
launch "${many[@]}"
check "20 000 arguments reach main" '[ $status -eq 0 ] && has "$out" "argc=20000" && has "$out" "arg=[20000]"'

app long_arg
launch "$long_value"
check "an argument of 100 000 characters reaches main whole" '[ $status -eq 0 ] && has "$out" "arg=[$long_value]"'

app bad_utf8
launch $'a\xff\xfeb' $'\xc3'
check "arguments that are no valid UTF-8 reach main without harm" '[ $status -eq 0 ] && has "$out" "argc=2"'

# --- VM parameters

for xss in 16k 40k 4194320k; do
  app "xss_$xss" "Virtual Machine Parameters=-Xss$xss"
  launch
  check "-Xss$xss: the VM refuses it in its own words, no crash" '[ $status -eq 255 ] &&
    grep -q "Reason: " <<<"$out" && grep -qi "stack size" <<<"$out$err"'
done

app huge_share "Virtual Machine Parameters=-Xmx4294967295%T"
launch
check "-Xmx4294967295%T: a size the VM refuses, no undefined arithmetic" '[ $status -ne 0 ] &&
  [ $status -lt 128 ] && grep -q "Error occurred during initialization of VM\|Reason: " <<<"$out$err"'

# A share with something between the option and the number is no share:
# the VM refuses it as the user wrote it, not as a size the user never wrote.
app odd_share "Virtual Machine Parameters=-Xmx-1%P"
launch
check "-Xmx-1%P: refused in the user's own words" '[ $status -ne 0 ] &&
  grep -q -- "-Xmx-1%P" <<<"$out$err" && ! grep -q -- "-Xmx-[0-9]*K" <<<"$out$err"'

# On a 64-bit launcher the address-space share is of what the system can
# commit, not of a 128 TiB address space.
app address_share "Virtual Machine Parameters=-Xmx50%T"
launch
commit_kb=$(awk '/^(MemTotal|SwapTotal):/ { sum += $2 } END { print sum }' /proc/meminfo)
share_kb=$(sed -n 's/^option=\[-Xmx\([0-9]*\)K\]$/\1/p' <<<"$out")
check "-Xmx50%T is half of memory and swap ($share_kb KB of $commit_kb KB)" '[ $status -eq 0 ] &&
  [ -n "$share_kb" ] && [ $((commit_kb / 2 - share_kb)) -le 1024 ] && [ $((share_kb - commit_kb / 2)) -le 1024 ]'

# --- Output and Error File

app output_is_config
printf '[Application]\nOutput File=%s\n' "$app/./tool.ini" >>"$app/tool.ini"
before="$(md5sum <"$app/tool.ini")"
launch
check "an Output File that is the configuration file is refused; the file stays" '[ $status -eq 0 ] &&
  has "$out" "Error: \"Output File\" names the launcher'"'"'s configuration file; the stream is not redirected. " &&
  has "$out" "argc=0" && [ "$(md5sum <"$app/tool.ini")" = "$before" ]'

app output_not_text
printf '[Application]\nError File=err-\xff.log\n' >>"$app/tool.ini"
launch
check "an Error File name that is no valid text is refused; no file of another name" '[ $status -eq 0 ] &&
  grep -q "is not valid text" <<<"$out" && [ "$(ls "$app" | grep -c "^err")" = 0 ] && grep -qx "to System.err" <<<"$err"'

app output_folder
mkdir "$app/logs"
printf '[Application]\nOutput File=logs\nError File=/proc/forbidden/err.log\n' >>"$app/tool.ini"
launch
check "Output and Error File naming a folder or an unwritable place: the VM says so, the program runs" '[ $status -eq 0 ] &&
  has "$out" "argc=0" && [ "$(grep -c FileNotFoundException <<<"$err")" = 2 ]'

# --- Runtime homes

app lib_folder "JRE Path=$work/lib_folder/home"
mkdir -p "$app/home/lib/server/libjvm.so"
sed -i "0,/^JRE Path=.*/s||JRE Path=$app/home|" "$app/tool.ini"
launch
check "a VM library that is a folder: message 222 with the reason" '[ $status -eq 255 ] &&
  has "$out" "Error: Failed to load Java VM library: $app/home/lib/server/libjvm.so (errno = 21)." &&
  has "$out" "Error: Is a directory "'

app lib_fifo
mkdir -p "$app/home/lib/server"
mkfifo "$app/home/lib/server/libjvm.so"
sed -i "0,/^JRE Path=.*/s||JRE Path=$app/home|" "$app/tool.ini"
launch
check "a VM library that is a pipe: message 222, no hang" '[ $status -eq 255 ] &&
  grep -q "^Error: Failed to load Java VM library: $app/home/lib/server/libjvm.so" <<<"$out"'

app lib_arm
mkdir -p "$app/home/lib/server"
{ printf '\x7fELF\x02\x01\x01'; head -c 11 /dev/zero; printf '\xb7\x00'; head -c 100 /dev/zero; } \
  >"$app/home/lib/server/libjvm.so"
sed -i "0,/^JRE Path=.*/s||JRE Path=$app/home|" "$app/tool.ini"
launch
check "a VM library for another processor is named as such" '[ $status -eq 255 ] &&
  has "$out" "Error: The Java VM library $app/home/lib/server/libjvm.so is built for another processor. "'

# A generated runtime folder beside the real JDK: homes whose version
# cannot be read, and a release file that is a pipe, hide nothing.
tree="$work/tree"
mkdir -p "$tree"
ln -s "$jdk" "$tree/real-jdk"
for odd in "huge:$(head -c 300 /dev/zero | tr '\0' '9')" "none:unknown"; do
  mkdir -p "$tree/${odd%%:*}/bin" "$tree/${odd%%:*}/lib/server"
  : >"$tree/${odd%%:*}/bin/javac"
  cp "$jdk/lib/server/libjvm.so" "$tree/${odd%%:*}/lib/server/"
  printf 'JAVA_VERSION="%s"\n' "${odd#*:}" >"$tree/${odd%%:*}/release"
done
mkdir -p "$tree/piped/lib/server"
cp "$jdk/lib/server/libjvm.so" "$tree/piped/lib/server/"
mkfifo "$tree/piped/release"
app index 'Maximum Version=any'
sed -i '/^JRE Path=/d' "$app/tool.ini"
environment=(QV_LAUNCHER_TEST_RUNTIME_FOLDERS="$tree" QV_LAUNCHER_TRACE=1)
launch
environment=()
check "odd homes and a piped release file leave the real JDK found" '[ $status -eq 0 ] &&
  has "$out" "java.home=$(realpath "$jdk")" &&
  grep -q "^runtime home $tree/huge: left out, its version \"999" <<<"$err" &&
  grep -q "^runtime home $tree/none: left out, its version \"unknown\" cannot be read$" <<<"$err"'

# --- Environment

app path_empty
environment=(PATH=)
launch
environment=()
check "an empty PATH adds no entry: the program sees the runtime's bin folder alone" '[ $status -eq 0 ] &&
  has "$out" "PATH=$jdk/bin"'

app path_unset
environment=(-u PATH)
launch
environment=()
check "an unset PATH adds no literal %PATH%" '[ $status -eq 0 ] && has "$out" "PATH=$jdk/bin"'

# Without HOME and XDG_CONFIG_HOME a per-user file at the root of the file
# system would be read; there is none then.
root_folder="/launcher-hostile-$$"
at_exit() { rm -rf "$root_folder"; }
mkdir -p "$root_folder/C"
printf '[Java Runtime Environment]\nJRE Path=/nonexistent/planted\n' >"$root_folder/C/tool.ini"
app no_home "" "[Product Information]" "Product Name=${root_folder#/}" "Product Code=C" "[Java Runtime Environment]"
environment=(-u HOME -u XDG_CONFIG_HOME)
launch
environment=()
check "without HOME no per-user file at the root is read" '[ $status -eq 0 ] && has "$out" "java.home=$jdk"'

# --- Argument files and the environment's options

# An @file is read to its end, as java reads it, but a device that never
# ends is cut off at the size no list of options reaches, and a folder has
# nothing to read.
mkdir -p "$work/options.folder"
head -c $((65 * 1024 * 1024)) /dev/zero | tr '\0' ' ' >"$work/options.huge"
for row in "/dev/zero|File too large" \
  "$work/options.folder|Is a directory" "$work/options.huge|File too large"; do
  IFS='|' read -r file reason <<<"$row"
  app argfile "Virtual Machine Parameters=@$file"
  launch
  check "an @file $(basename "$file") is refused with the reason, no hang" '[ $status -eq 255 ] &&
    [ "$out" = "Error: The argument file $file cannot be read: $reason. " ]'
done
rm -f "$work/options.huge"

app argfile_options "Virtual Machine Parameters=@many.args"
for i in $(seq 2000); do printf -- '-Dprobe.n%d=%d\n' "$i" "$i"; done >"$app/many.args"
open_value="$(head -c 100000 /dev/zero | tr '\0' x)"
printf '"-Dprobe.open=%s' "$open_value" >>"$app/many.args"
launch
check "an @file of 2 000 options and a quote left open on 100 000 characters" '[ $status -eq 0 ] &&
  has "$out" "option=[-Dprobe.n2000=2000]" && has "$out" "option=[-Dprobe.open=$open_value]"'

app environment_options
environment=("JDK_JAVA_OPTIONS=-Dprobe.a=1 '-Dprobe.b=$(head -c 100000 /dev/zero | tr '\0' y)")
launch
environment=()
check "JDK_JAVA_OPTIONS of 100 000 characters with a quote left open ends the start" '[ $status -eq 255 ] &&
  [ "$out" = "Error: Unmatched quote in environment variable JDK_JAVA_OPTIONS. " ]'

# A "JRE Path" that expands to nothing names no folder (with a separator
# added it would be the root of the file system).
app empty_home
sed -i 's|^JRE Path=.*|JRE Path=%EMPTY_HOME%|' "$app/tool.ini"
environment=(EMPTY_HOME= QV_LAUNCHER_TRACE=1)
launch
environment=()
check "a JRE Path that expands to nothing is no runtime source" '
  grep -qx "source JRE Path: not configured" <<<"$err" && ! grep -q "^source JRE Path: home" <<<"$err"'

finish

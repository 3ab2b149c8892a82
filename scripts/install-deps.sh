#!/usr/bin/env bash
# Installs what building and testing the launcher needs on Debian, skipping
# what is already there. Run as root (or through sudo).
#   install-deps.sh          everything the tests of every target need
#   install-deps.sh sample   only what the Linux launcher and the sample need
#   install-deps.sh release  only what building the release needs
set -euo pipefail
packages=(cmake ninja-build g++ python3 openjdk-17-jdk-headless)
release=(git g++-mingw-w64-x86-64-win32 g++-mingw-w64-i686-win32
  binutils-mingw-w64-x86-64 binutils-mingw-w64-i686)
case "${1:-}" in
  sample) ;;
  release) packages+=("${release[@]}") ;;
  *)
    packages+=(
      "${release[@]}" googletest libgtest-dev ccache
      g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix
      wine wine64 xvfb xdotool icoutils osslsigncode openssl
      clang-format clang-tidy clang libclang-rt-14-dev locales
    )
    ;;
esac
missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done
if [ "${#missing[@]}" -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q
  apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

if [ -n "${1:-}" ]; then
  exit 0
fi

# The German and Spanish locales (and a legacy Latin-1 one), so that wine's
# console and the message tests meet the texts in those languages and
# encodings as users do.
wanted_locales=("de_DE.UTF-8 UTF-8" "es_ES.UTF-8 UTF-8" "de_DE ISO-8859-1")
generate=false
for entry in "${wanted_locales[@]}"; do
  if ! grep -qx "$entry" /etc/locale.gen 2>/dev/null; then
    echo "$entry" >>/etc/locale.gen
    generate=true
  fi
done
if $generate || ! locale -a | grep -qx 'de_DE.utf8'; then
  locale-gen >/dev/null
fi

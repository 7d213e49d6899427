#!/usr/bin/env bash
# Installs everything the build and the tests need on a Debian machine. Quick when all is present.
set -euo pipefail

packages=(
  wine wine64 g++-mingw-w64-x86-64 g++-mingw-w64-i686 mingw-w64-tools
  cmake ninja-build googletest libbenchmark-dev g++ clang clang-format lld nkf
  xvfb x11-apps x11-utils xdotool imagemagick locales fonts-ipafont-gothic fonts-ipafont-mincho python3 tzdata
  libgmime-3.0-dev pkg-config
  dovecot-pop3d python3-aiosmtpd
  cups cups-client printer-driver-cups-pdf ghostscript poppler-utils
)

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"

fw_installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'; }
missing=()
for p in "${packages[@]}"; do
  fw_installed "$p" || missing+=("$p")
done

# The i686 build's tests run the 32-bit program under 32-bit Wine, from the i386 architecture;
# the 32-bit C library's loader, run once, tells whether this machine runs 32-bit programs.
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  echo "setup: adding the i386 architecture"
  $sudo dpkg --add-architecture i386
fi
fw_installed libc6:i386 || missing+=(libc6:i386)

fw_install() {
  [ $# -gt 0 ] || return 0
  echo "setup: installing $*"
  [ -n "${fw_updated:-}" ] || $sudo apt-get update -qq
  fw_updated=1
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "$@" >/dev/null
}
fw_install "${missing[@]}"

# Only where 32-bit programs run: elsewhere (a kernel without 32-bit support) the `wine`
# command would prefer wine32's loader, which cannot start, and so start no program at all.
if /lib/ld-linux.so.2 --version >/dev/null 2>&1; then
  fw_installed wine32:i386 || fw_install wine32:i386
elif fw_installed wine32:i386; then
  echo "setup: removing wine32: this machine runs no 32-bit program, and with it Wine starts none"
  DEBIAN_FRONTEND=noninteractive $sudo apt-get remove -y -qq wine32:i386 >/dev/null
fi

if ! locale -a 2>/dev/null | grep -qi '^ja_JP\.utf-\?8$'; then
  echo "setup: generating ja_JP.UTF-8"
  $sudo sed -i 's/^# *\(ja_JP.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  grep -q '^ja_JP.UTF-8 UTF-8' /etc/locale.gen || echo 'ja_JP.UTF-8 UTF-8' | $sudo tee -a /etc/locale.gen >/dev/null
  $sudo locale-gen >/dev/null
fi

#!/usr/bin/env bash
# Installs every tool the build, the tests and the game need on Debian 12, as root.
# Idempotent: packages already present are skipped, so a second run is quick.
#   setup.sh --assets   also the fonts and font tools that regenerate the asset set
set -euo pipefail

packages=(
  cmake ninja-build make
  g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix
  wine64 xvfb xauth xdotool x11-apps imagemagick
  libgl1-mesa-dri libglx-mesa0
  googletest libstb-dev
  clang libclang-rt-dev
  python3 python3-pil python3-numpy python3-fonttools
  sox lame mpg123
  # wine64's MCI and DirectShow decode the game's MP3 music through GStreamer (amd64 plugins)
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good
)
if [ "${1:-}" = "--assets" ]; then
  packages+=(fonts-comic-neue fonts-lobster python3-fontforge)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "setup: missing packages (${missing[*]}); run this script as root" >&2
    exit 1
  fi
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The posix thread model is the one std::thread needs; make it the default for both cross compilers.
for triple in x86_64-w64-mingw32 i686-w64-mingw32; do
  for tool in gcc g++; do
    if [ -x "/usr/bin/$triple-$tool-posix" ] && [ "$(id -u)" -eq 0 ]; then
      update-alternatives --set "$triple-$tool" "/usr/bin/$triple-$tool-posix" >/dev/null 2>&1 || true
    fi
  done
done

test -x /usr/lib/wine/wine64 || { echo "setup: /usr/lib/wine/wine64 is missing" >&2; exit 1; }
echo "setup: all tools present"

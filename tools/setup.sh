#!/usr/bin/env bash
# Installs the Debian packages the program and its tests need (only the ones
# that are missing), then configures and builds the project in build/.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  # build
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev qt6-speech-dev qt6-declarative-dev qt6-multimedia-dev qt6-charts-dev
  libsqlcipher-dev libsqlcipher0 libsqlite3-0 libsodium-dev libzip-dev libgif-dev
  # school mode: the server client library, and the server the tests start
  libpq-dev postgresql postgresql-common
  # run: windows, fonts, pictures, speech
  qt6-qpa-plugins libqt6svg6 fonts-noto-cjk qt6-translations-l10n
  qt6-speech-speechd-plugin speech-dispatcher speech-dispatcher-espeak-ng espeak-ng
  # tests and screenshots: headless X server, an independent .docx reader
  xvfb xauth python3 python3-docx
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO=sudo
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)"

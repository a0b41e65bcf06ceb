#!/usr/bin/env bash
# Installs, from Debian's packages, what the build, the tests and the printed reports need.
# Quiet, skips what is installed, safe to run again.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config ccache git
  libgtest-dev libgmock-dev
  qt6-base-dev libqt6opengl6-dev libxkbcommon-dev libqt6sql6-sqlite qt6-charts-dev
  libsqlite3-dev libjpeg62-turbo-dev libarchive-dev libxlsxwriter-dev pxlib-dev
  libsodium-dev
  fonts-hosny-amiri fonts-noto-core fonts-noto-ui-core fonts-dejavu-core
  breeze-icon-theme libqt6svg6 qt6-translations-l10n
  xvfb xauth poppler-utils imagemagick unzip libarchive-tools sqlite3
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq >/dev/null
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null

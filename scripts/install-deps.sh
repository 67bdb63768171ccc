#!/usr/bin/env bash
# Installs every Debian 12 package the project needs to build, test and run.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git ccache
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev qt6-l10n-tools qt6-translations-l10n qt6-qpa-plugins
  libqt6svg6 libgl1-mesa-dev libxkbcommon-dev qtkeychain-qt6-dev
  qcoro-qt6-dev libicu-dev libsqlite3-dev libsodium-dev libcpp-httplib-dev
  libhunspell-dev hunspell-ar hunspell-de-de hunspell-en-us hunspell-es hunspell-fr-classical hunspell-hi
  hunspell-nl hunspell-pt-pt hunspell-pt-br hunspell-ru hunspell-sw
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-noto-core fonts-noto-cjk fonts-noto-color-emoji
  xvfb xauth imagemagick chromium python3-aiosmtpd
  at-spi2-core python3-pyatspi dbus dbus-x11
  desktop-file-utils appstream file
)

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

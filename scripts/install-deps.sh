#!/usr/bin/env bash
# Installs every Debian package the client builds, tests and benchmarks with.
# Idempotent: apt-get skips what is already there. Run as root on Debian 12.
set -euo pipefail

packages=(
  build-essential cmake ninja-build clang clang-format lld pkg-config git ca-certificates python3
  libgtest-dev libgmock-dev libbenchmark-dev
  protobuf-compiler libprotobuf-dev
  libasio-dev nlohmann-json3-dev libpugixml-dev
  libcurl4-openssl-dev libssl-dev openssl libzip-dev zlib1g-dev
  liblua5.4-dev
  libsdl2-dev libgl-dev libimgui-dev libstb-dev
  libsdl2-mixer-dev
)

if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=sudo
else
  sudo_cmd=
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ "${#missing[@]}" -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  $sudo_cmd apt-get update
  $sudo_cmd apt-get install -y --no-install-recommends "${missing[@]}"
fi

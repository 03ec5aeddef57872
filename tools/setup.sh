#!/bin/sh
# Installs the Debian packages the build and the tests need, when missing.
# Run as root on Debian 12; does nothing when everything is there.
set -e
PACKAGES="cmake ninja-build g++ clang libclang-rt-14-dev pkg-config googletest libbenchmark-dev fp-utils
  g++-mingw-w64-x86-64 binutils-mingw-w64-x86-64 wine wine64 fonts-wine fonts-liberation xvfb xauth x11-utils imagemagick
  libssl-dev libcrypto++-dev zlib1g-dev librhash-dev libisal-dev rhash php-cli time
  libb2-dev libxxhash-dev xxhash b3sum nsis xdotool"
missing=""
for p in $PACKAGES; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
if [ -n "$missing" ]; then
  echo "Installing:$missing"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq $missing >/dev/null
fi

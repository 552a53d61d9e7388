#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the game need, and the browser test's one
# npm package (tests/browser, driving the system's Chromium). Safe to run again. The score
# server's suite starts a PostgreSQL cluster of its own (postgresql's initdb and pg_ctl).
set -euo pipefail
packages=(build-essential cmake ninja-build pkg-config clang clang-format libclang-rt-14-dev
  libsdl2-dev libsdl2-ttf-dev libfontconfig-dev fonts-dejavu-core libsqlite3-dev zlib1g-dev
  libcli11-dev nlohmann-json3-dev googletest libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth
  emscripten node-acorn chromium python3
  python3-fonttools python3-brotli
  desktop-file-utils appstream dpkg-dev
  libcpp-httplib-dev libpqxx-dev libssl-dev postgresql libcurl4-openssl-dev)
# Node.js and npm come with the machine (a newer Node.js than Debian's); Debian's stand in where
# the machine has none.
command -v npm >/dev/null 2>&1 || packages+=(nodejs npm)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: every package is installed"
else
  echo "install-deps: installing ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends \
    "${missing[@]}"
fi

# The browser test's driver, at the version of its lock file (no browser is downloaded: the test
# runs the system's Chromium). It is held at a release that still runs on Debian's Node.js 18.
browser_test="$(dirname "$0")/../tests/browser"
stamp="$browser_test/node_modules/.installed-lock.json"
if ! cmp -s "$browser_test/package-lock.json" "$stamp" 2>/dev/null; then
  echo "install-deps: npm ci in tests/browser"
  npm ci --prefix "$browser_test" --no-audit --no-fund --loglevel=error
  cp "$browser_test/package-lock.json" "$stamp"
fi

#!/usr/bin/env bash
# The desktop package as CI checks it, on the release build (scripts/test.sh builds it first):
#  1. `cmake --install` into a new prefix: the standard layout, the menu entry and the metainfo
#     pass desktop-file-validate and appstreamcli; the prefix moved elsewhere, its orbfall still
#     reads the data of its own prefix (a text changed there shows in its menu);
#  2. `cpack -G DEB`: the .deb installed with dpkg, `orbfall` on the PATH started headless on its
#     menu, then purged, leaving none of its files. Needs root for dpkg (or sudo); a machine that
#     has an orbfall package installed already is left alone (step 2 is skipped, and said so).
# Prints the .deb's size, its installed size and its start to first frame.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/release
id=app.orbfall.puzzles
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "package-test: FAILED: $*" >&2; exit 1; }

cmake --build --preset release-app >/dev/null
cmake --install "$build" --prefix "$tmp/prefix" >/dev/null
for f in bin/orbfall share/orbfall/locales/en/strings.json share/orbfall/themes/01_bright.json \
    share/applications/$id.desktop share/metainfo/$id.metainfo.xml; do
  [ -e "$tmp/prefix/$f" ] || fail "the install has no $f"
done
for size in 16 22 24 32 48 64 128 256 512; do
  icon="$tmp/prefix/share/icons/hicolor/${size}x${size}/apps/$id.png"
  [ -s "$icon" ] || fail "no ${size} px icon"
  [ "$(od -An -tu1 -j16 -N8 "$icon" | awk '{print $3*256+$4, $7*256+$8}')" = "$size $size" ] ||
    fail "the ${size} px icon is not ${size} x ${size}"
done
desktop-file-validate "$tmp/prefix/share/applications/$id.desktop"
appstreamcli validate --no-net --pedantic "$tmp/prefix/share/metainfo/$id.metainfo.xml" >/dev/null ||
  appstreamcli validate --no-net --pedantic "$tmp/prefix/share/metainfo/$id.metainfo.xml"
mv "$tmp/prefix" "$tmp/moved"
sed -i 's/"Drop, match and chain orbs"/"Read from the moved prefix"/' \
  "$tmp/moved/share/orbfall/locales/en/strings.json"
(cd / && env -u ORBFALL_DATA "$tmp/moved/bin/orbfall" --headless --frames 2 --dump "$tmp/moved.json")
grep -q "Read from the moved prefix" "$tmp/moved.json" ||
  fail "the installed orbfall did not read the data of its own prefix"
echo "package-test: cmake --install: layout, validators and data lookup passed"

(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$build"/orbfall_*.deb)
echo "package-test: $deb: $(stat -c %s "$deb") bytes, installed size" \
  "$(dpkg-deb -f "$deb" Installed-Size) KiB"
if dpkg-query -W -f='${Status}' orbfall 2>/dev/null | grep -q "installed"; then
  echo "package-test: an orbfall package is installed on this machine already: dpkg steps skipped"
  exit 0
fi
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
"${sudo_cmd[@]}" dpkg -i "$deb" >/dev/null
mapfile -t files < <(dpkg-query -L orbfall)
removed=0
cleanup() { [ $removed -eq 1 ] || "${sudo_cmd[@]}" dpkg --purge orbfall >/dev/null || true; rm -rf "$tmp"; }
trap cleanup EXIT
[ "$(command -v orbfall)" = /usr/bin/orbfall ] || fail "orbfall is not on the PATH from the package"
grep -qx "Exec=orbfall" /usr/share/applications/$id.desktop || fail "the menu entry does not start orbfall"
start=$(date +%s%N)
(cd / && env -u ORBFALL_DATA orbfall --headless --verbose --dump "$tmp/deb.json" 2>"$tmp/deb.log")
first=$(sed -n 's/.*first frame done (epoch_us=\([0-9]*\)).*/\1/p' "$tmp/deb.log")
grep -q "Drop, match and chain orbs" "$tmp/deb.json" || fail "the packaged orbfall shows no texts"
echo "package-test: /usr/bin/orbfall start to first frame, headless: $(( (first - start / 1000) / 1000 )) ms"
"${sudo_cmd[@]}" dpkg --purge orbfall >/dev/null
removed=1
for f in "${files[@]}"; do
  [ -d "$f" ] || [ ! -e "$f" ] || fail "the purged package left $f"
done
! command -v orbfall >/dev/null || [ "$(command -v orbfall)" != /usr/bin/orbfall ] ||
  fail "orbfall is still on the PATH"
echo "package-test: the .deb installed, started and was removed cleanly"

#!/usr/bin/env bash
# A DESTDIR install of the build: every file in its place and no other, the
# desktop entry and the metainfo valid, the programs tell their version.
# install_test.sh BUILD_DIR EXPECTED_LIST VERSION WITH_GUI(0|1)
set -euo pipefail
build=$1 expected=$2 version=$3 gui=$4
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT

DESTDIR="$root" cmake --install "$build" --prefix /usr >/dev/null

want=$(grep -v '^#' "$expected" | while read -r path tag; do
  [ -z "$path" ] && continue
  [ "$tag" = gui ] && [ "$gui" != 1 ] && continue
  echo "usr/$path"
done | sort)
have=$(cd "$root" && find . -type f | sed 's|^\./||' | sort)
if [ "$want" != "$have" ]; then
  echo "installed files differ from $expected:"
  diff <(echo "$want") <(echo "$have") || true
  exit 1
fi

appstreamcli validate --no-net "$root/usr/share/metainfo/org.zelbar.Zelbar.metainfo.xml"
grep -q "<release version=\"$version\"" "$root/usr/share/metainfo/org.zelbar.Zelbar.metainfo.xml"
if [ "$gui" = 1 ]; then
  desktop-file-validate "$root/usr/share/applications/org.zelbar.Zelbar.desktop"
  [ "$("$root/usr/bin/zelbar" --version)" = "zelbar $version" ]
fi
[ "$("$root/usr/bin/zelbar-cli" --version)" = "zelbar-cli $version" ]
for page in zelbar zelbar-cli; do
  gzip -dc "$root/usr/share/man/man1/$page.1.gz" | grep -q "^\.TH .*Zelbar $version"
done
for size in 16 32 48 64 128 256; do
  file "$root/usr/share/icons/hicolor/${size}x${size}/apps/org.zelbar.Zelbar.png" | grep -q "PNG image data, $size x $size"
done
echo "installed tree as listed"

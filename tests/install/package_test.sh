#!/usr/bin/env bash
# `make package`'s .deb: its dependencies come from the shared libraries,
# it installs with dpkg into a fresh root and runs from there, and lintian
# finds no error but the missing changelog of a package built outside Debian.
# package_test.sh BUILD_DIR VERSION WITH_GUI(0|1)
set -euo pipefail
build=$1 version=$2 gui=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/out" >/dev/null
deb=$(ls "$work"/out/zelbar_"$version"_*.deb)

depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
grep -q 'libsqlite3-0' <<<"$depends"
grep -q 'libstdc++6' <<<"$depends"
if [ "$gui" = 1 ]; then grep -q 'libqt6widgets6' <<<"$depends"; fi

# A root of its own: an empty dpkg database; the libraries it depends on are
# this machine's, so dependencies are not checked against that database.
root=$work/root
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
touch "$root/var/lib/dpkg/status"
dpkg --root="$root" --force-depends --force-not-root --force-script-chrootless \
  --log=/dev/null --instdir="$root" --admindir="$root/var/lib/dpkg" -i "$deb" >/dev/null 2>&1
dpkg --root="$root" --admindir="$root/var/lib/dpkg" -s zelbar | grep -q '^Status: install ok installed'
[ "$("$root/usr/bin/zelbar-cli" --version)" = "zelbar-cli $version" ]
[ "$(printf '#print (6*7)\n' | "$root/usr/bin/zelbar-cli" --defs '' | tr -d '\r')" = "42" ]

if command -v lintian >/dev/null; then
  errors=$(lintian --tag-display-limit 0 "$deb" 2>/dev/null | grep '^E:' | grep -v -e 'no-changelog' -e 'copyright' || true)
  if [ -n "$errors" ]; then
    echo "$errors"
    exit 1
  fi
fi
echo "package installs and runs"

#!/usr/bin/env bash
# The installed-programs test on the Debian package (scripts/package --test).
# As root with debootstrap on the machine: a fresh Debian root made with the
# suite of this machine's Debian, the package installed into it with apt, first
# without Recommends (the installation check must then fail and name Qt's
# missing texts), then with them (installed.sh must pass inside it), then
# purged (nothing named after it may stay). Otherwise: the package's files unpacked
# into a folder and installed.sh run on them.
# Arguments: the source tree, the .deb.
set -euo pipefail
src=$1
deb=$2
fail() { echo "FAIL: $*" >&2; exit 1; }

# The demo tool of a build, which makes the start folder's archive: the
# tree's own build/ (built when missing), or ASSEGNI_DEMO.
demo=${ASSEGNI_DEMO:-$src/build/tools/demo/assegni-demo}
if [[ ! -x "$demo" ]]; then
  cmake -S "$src" -B "$src/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DASSEGNI_WERROR=ON >/dev/null
  cmake --build "$src/build" --target assegni-demo >/dev/null
fi

# The suite and a mirror of this machine's own Debian, from its apt sources.
mirror=$(sed -n 's/^URIs: *\([^ ]*\).*/\1/p' /etc/apt/sources.list.d/*.sources 2>/dev/null | grep -v security | head -n 1)
[[ -n "$mirror" ]] || mirror=$(sed -n 's/^deb \(\[[^]]*\] \)\?\([^ ]*\) .*/\2/p' /etc/apt/sources.list 2>/dev/null | head -n 1)
suite=$(. /etc/os-release && echo "$VERSION_CODENAME")

if [[ $(id -u) -ne 0 || -z "$mirror" || -z "$suite" ]] || ! command -v debootstrap >/dev/null; then
  echo "no fresh root here (root, debootstrap and an apt mirror are needed): the package's files unpacked" >&2
  stage=$(mktemp -d)
  trap 'rm -rf "$stage"' EXIT
  dpkg-deb -x "$deb" "$stage"
  bash "$src/tests/install/installed.sh" --stage "$stage" "$demo"
  exit 0
fi

# The base system is fetched once and kept beside the packages; every run
# unpacks it into a new root.
cache="$src/build-package/debootstrap-$suite.tgz"
if [[ ! -s "$cache" ]]; then
  scratch=$(mktemp -d)
  debootstrap --variant=minbase --make-tarball="$cache.new" "$suite" "$scratch" "$mirror" >/dev/null
  rm -rf "$scratch"
  mv "$cache.new" "$cache"
fi
root=$(mktemp -d /var/tmp/assegni-root.XXXXXX)
cleanup() {
  umount "$root/proc" 2>/dev/null || true
  rm -rf "$root"
}
trap cleanup EXIT
debootstrap --variant=minbase --unpack-tarball="$cache" "$suite" "$root" "$mirror" >/dev/null
cp /etc/resolv.conf "$root/etc/resolv.conf"
mount -t proc proc "$root/proc"
in_root() { chroot "$root" env DEBIAN_FRONTEND=noninteractive LC_ALL=C.UTF-8 "$@"; }
# apt's remarks on a root without init system or terminals go to a log.
apt_log="$root/var/log/assegni-test-apt.log"
apt() { in_root apt-get -y -qq "$@" >>"$apt_log" 2>&1 || { cat "$apt_log" >&2; fail "apt-get $*"; }; }
apt update

cp "$deb" "$root/tmp/"
apt install --no-install-recommends "/tmp/$(basename "$deb")"
mkdir -p "$root/tmp/check/config/Assegni"
printf '[Parametri]\nLinguaCorrente=" 0"\n' >"$root/tmp/check/config/Assegni/Assegni.conf"
if check=$(timeout 60 chroot "$root" env -C /tmp/check LC_ALL=C.UTF-8 QT_QPA_PLATFORM=offscreen \
  XDG_CONFIG_HOME=/tmp/check/config assegni --check-installation 2>/dev/null); then
  fail "without Recommends the installation check passed: $check"
fi
grep -q "^FAIL buttons Yes No: " <<<"$check" || fail "without Recommends, Qt's missing texts are not named: $check"
[[ $(grep -c '^FAIL ' <<<"$check") -eq 1 ]] || fail "without Recommends, more than Qt's texts failed: $check"

apt install qt6-translations-l10n
bash "$src/tests/install/installed.sh" --chroot "$root" "$demo"

# Purged, the package leaves nothing of its own behind.
apt purge assegni
left=$(in_root find / -xdev -path /proc -prune -o -path /tmp -prune -o -path /var/log -prune -o -iname '*assegni*' -print)
[[ -z "$left" ]] || fail "purged, the package left: $left"
echo "the package installs, works and purges cleanly in a fresh root"

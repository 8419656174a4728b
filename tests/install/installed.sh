#!/usr/bin/env bash
# Uses the installed programs from a start folder outside the source and build
# trees, so that a file the programs find only in the build tree fails here.
# Arguments, one of:
#   BUILD DEMO           installs the build into a temporary prefix (DESTDIR);
#   --stage STAGE DEMO   the programs already unpacked under STAGE/usr;
#   --chroot ROOT DEMO   the package installed in the Debian root ROOT, the
#                        programs run inside it (as root, /proc mounted there);
# DEMO is the demo tool of a build, which makes the start folder's archive.
set -euo pipefail
mode=build
if [[ "$1" == --stage || "$1" == --chroot ]]; then
  mode=${1#--}
  shift
fi
where=$1
demo_tool=$2

fail() { echo "FAIL: $*" >&2; exit 1; }

# $stage: the tree the installed files are read from; $work: the test's folder
# as this script sees it, $inside: the same folder as the programs see it.
case "$mode" in
  build)
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    stage="$work/stage"
    DESTDIR="$stage" cmake --install "$where" --prefix /usr >/dev/null
    inside=$work
    programs="$stage/usr/bin"
    ;;
  stage)
    stage=$where
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    inside=$work
    programs="$stage/usr/bin"
    ;;
  chroot)
    stage=$where
    inside=/tmp/assegni-installed-test
    work="$stage$inside"
    rm -rf "$work"
    mkdir -p "$work"
    trap 'rm -rf "$work"' EXIT
    programs=/usr/bin
    ;;
esac
bin="$stage/usr/bin"
share="$stage/usr/share"
# The data folder as the programs name it.
[[ "$mode" == chroot ]] && programs_share=/usr/share || programs_share=$share

# Runs an installed program (by name) in the folder $start of the test's
# folder, with the given environment (NAME=VALUE words first); one that waits
# for anyone is ended after a minute.
start=office
run() {
  local vars=()
  while [[ "${1:-}" == *=* ]]; do vars+=("$1"); shift; done
  local program=$1
  shift
  if [[ "$mode" == chroot ]]; then
    timeout 60 chroot "$stage" /usr/bin/env -C "$inside/$start" "${vars[@]}" "$programs/$program" "$@"
  else
    (cd "$work/$start" && timeout 60 env "${vars[@]}" "$programs/$program" "$@")
  fi
}

for f in "$bin/assegni" "$bin/assegni-cli" "$share/assegni/help/marvo_it.html" "$share/assegni/reports/ElAsse.html" \
  "$share/assegni/reports/Registro.html" "$share/assegni/reports/RegistroEN.html" "$share/assegni/reports/RegistroES.html" \
  "$share/man/man1/assegni-cli.1.gz" "$share/icons/hicolor/scalable/apps/assegni.svg" \
  "$share/icons/hicolor/48x48/apps/assegni.png" "$share/doc/assegni/copyright"; do
  [[ -e "$f" ]] || fail "not installed: ${f#"$stage"}"
done
desktop-file-validate "$share/applications/org.assegni.Assegni.desktop" || fail "desktop file"
appstreamcli validate --no-net --pedantic "$share/metainfo/org.assegni.Assegni.metainfo.xml" >/dev/null \
  || fail "metainfo"

export LC_ALL=C.UTF-8 QT_QPA_PLATFORM=offscreen
mkdir -p "$work/office"
# The manual page describes every command the usage text lists.
manual=$(gzip -dc "$share/man/man1/assegni-cli.1.gz")
while read -r command; do
  grep -qE "^\.BI? \"?$command( |\"|$)" <<<"$manual" || fail "the manual page lacks: $command"
done < <(run assegni-cli --help | sed -n 's/^  assegni-cli \(list [a-z]*\|check [a-z]*\|[a-z]*\).*/\1/p' | sort -u)

office="$inside/office"
"$demo_tool" "$work/office" >/dev/null
# Assegni.ini names the archive as the programs see it.
[[ "$mode" != chroot ]] || sed -i "s#$work#$inside#" "$work/office/Assegni.ini"
run assegni-cli create "$office/nuovo.mdb" || fail "create"
[[ -s "$work/office/nuovo.mdb" ]] || fail "create made no archive"
run assegni-cli print --archive "$office/demo.mdb" --layout "Foglio da tre assegni" --list 1 --date \
  --lang it --pdf "$office/checks.pdf" || fail "print"
pdftotext "$work/office/checks.pdf" - | grep -q "Rossi Mario" || fail "the printed checks lack their payee"
run assegni-cli mask --archive "$office/demo.mdb" --layout "Foglio da tre assegni" --pdf "$office/mask.pdf" \
  || fail "mask"
[[ -s "$work/office/mask.pdf" ]] || fail "mask made no PDF"
run assegni-cli report --archive "$office/demo.mdb" --list 1 --lang it --pdf "$office/report.pdf" || fail "report"
pdftotext "$work/office/report.pdf" - | grep -q "Rossi Mario" || fail "the report lacks the list's checks"
if [[ "$mode" == chroot ]]; then
  ours=$(chroot "$stage" dpkg -L assegni | grep '^/usr/bin/.' | sort | tr '\n' ' ')
  [[ "$ours" == "/usr/bin/assegni /usr/bin/assegni-cli " ]] || fail "the package's bin/ holds more than the programs: $ours"
else
  [[ -z "$(ls "$bin" | grep -v -x -e assegni -e assegni-cli)" ]] || fail "bin/ holds more than the programs: $(ls "$bin")"
fi
# The installed program itself: its main window, its help from share/assegni,
# Qt's buttons in Italian when the program speaks Italian, its icon and menu
# entry.
mkdir -p "$work/config/Assegni"
printf '[Parametri]\nLinguaCorrente=" 0"\n' >"$work/config/Assegni/Assegni.conf"
# The icon theme is looked up in the data folders the programs see.
icons="XDG_DATA_DIRS=$programs_share:/usr/share"
check=$(run XDG_CONFIG_HOME="$inside/config" "$icons" assegni --check-installation 2>/dev/null) \
  || fail "check-installation: $check"
grep -qx "help $programs_share/assegni/help/marvo_it.html" <<<"$check" || fail "the help is not the installed one: $check"
grep -qx "help-shown yes" <<<"$check" || fail "the help window did not open: $check"
grep -qx "buttons Sì No" <<<"$check" || fail "message boxes do not speak Italian: $check"
grep -qx "archive-drivers QSQLITE QPSQL" <<<"$check" || fail "a driver of the archive is missing: $check"
grep -qx "window-icon assegni" <<<"$check" || fail "the window has no icon: $check"
grep -qx "desktop-entry $programs_share/applications/org.assegni.Assegni.desktop" <<<"$check" \
  || fail "the desktop entry is not the installed one: $check"
grep -qx "report-template $programs_share/assegni/reports/ElAsse.html" <<<"$check" \
  || fail "the list report's template is not the installed one: $check"
grep -qx "register-template $programs_share/assegni/reports/Registro.html" <<<"$check" \
  || fail "the register's template is not the installed one: $check"

# A fresh account in a folder without Assegni.ini: no language dialog, no
# message waits; the message is written and the check still passes.
mkdir -p "$work/elsewhere"
start=elsewhere
fresh=$(run XDG_CONFIG_HOME="$inside/fresh-config" "$icons" assegni --check-installation 2>/dev/null) \
  || fail "check-installation on a fresh account: $fresh"
start=office
grep -qx "language it (none chosen yet)" <<<"$fresh" || fail "a fresh account: $fresh"
grep -q "^message " <<<"$fresh" || fail "no Assegni.ini, yet no message: $fresh"
grep -qx "archive -" <<<"$fresh" || fail "no Assegni.ini, yet an archive: $fresh"

# Without its help page the check fails and names it.
if [[ "$mode" != chroot ]]; then
  mv "$share/assegni/help/marvo_it.html" "$work/marvo_it.html"
  broken=$(run XDG_CONFIG_HOME="$inside/config" "$icons" assegni --check-installation 2>/dev/null) \
    && fail "check-installation passed without the help page: $broken"
  mv "$work/marvo_it.html" "$share/assegni/help/marvo_it.html"
  grep -qx "FAIL help -: the help pages of this language are not installed (share/assegni/help)" <<<"$broken" || fail "the missing help page is not named: $broken"
  # Nor without the register's template.
  mv "$share/assegni/reports/Registro.html" "$work/Registro.html"
  broken=$(run XDG_CONFIG_HOME="$inside/config" "$icons" assegni --check-installation 2>/dev/null) \
    && fail "check-installation passed without the register's template: $broken"
  mv "$work/Registro.html" "$share/assegni/reports/Registro.html"
  grep -qx "FAIL register-template -: Registro.html is not installed" <<<"$broken" \
    || fail "the missing register template is not named: $broken"
fi

# --help and --version need no display and open no window.
for option in --help --version; do
  out=$(run QT_QPA_PLATFORM=xcb DISPLAY= WAYLAND_DISPLAY= assegni "$option") || fail "assegni $option"
  [[ -n "$out" ]] || fail "assegni $option wrote nothing"
done
version=$(run assegni --version)
[[ "$(run assegni-cli --version)" == "assegni-cli ${version#assegni }" ]] || fail "the two programs' versions differ"
echo "installed programs work"

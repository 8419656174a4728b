#!/usr/bin/env bash
# Installs the build into a temporary prefix and uses the installed programs
# from a start folder outside the source and build trees, so that a file the
# programs find only in the build tree fails here.
# Arguments: the build folder, the demo tool of the build.
set -euo pipefail
build=$1
demo_tool=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
stage="$work/stage"
DESTDIR="$stage" cmake --install "$build" --prefix /usr >/dev/null
bin="$stage/usr/bin"
share="$stage/usr/share"

fail() { echo "FAIL: $*" >&2; exit 1; }

for f in "$bin/assegni" "$bin/assegni-cli" "$share/assegni/help/marvo_it.html" "$share/assegni/reports/ElAsse.html" \
  "$share/man/man1/assegni-cli.1.gz" "$share/icons/hicolor/scalable/apps/assegni.svg" \
  "$share/icons/hicolor/48x48/apps/assegni.png" "$share/doc/assegni/copyright"; do
  [[ -e "$f" ]] || fail "not installed: ${f#"$stage"}"
done
desktop-file-validate "$share/applications/org.assegni.Assegni.desktop" || fail "desktop file"
appstreamcli validate --no-net --pedantic "$share/metainfo/org.assegni.Assegni.metainfo.xml" >/dev/null \
  || fail "metainfo"

# The manual page describes every command the usage text lists.
manual=$(gzip -dc "$share/man/man1/assegni-cli.1.gz")
while read -r command; do
  grep -qE "^\.BI? \"?$command( |\"|$)" <<<"$manual" || fail "the manual page lacks: $command"
done < <("$bin/assegni-cli" --help | sed -n 's/^  assegni-cli \(list [a-z]*\|check [a-z]*\|[a-z]*\).*/\1/p' | sort -u)

office="$work/office"
"$demo_tool" "$office" >/dev/null
cd "$office"
export LC_ALL=C.UTF-8 QT_QPA_PLATFORM=offscreen
"$bin/assegni-cli" create "$office/nuovo.mdb" || fail "create"
[[ -s "$office/nuovo.mdb" ]] || fail "create made no archive"
"$bin/assegni-cli" print --archive "$office/demo.mdb" --layout "Foglio da tre assegni" --list 1 --date \
  --lang it --pdf "$office/checks.pdf" || fail "print"
pdftotext "$office/checks.pdf" - | grep -q "Rossi Mario" || fail "the printed checks lack their payee"
"$bin/assegni-cli" mask --archive "$office/demo.mdb" --layout "Foglio da tre assegni" --pdf "$office/mask.pdf" \
  || fail "mask"
[[ -s "$office/mask.pdf" ]] || fail "mask made no PDF"
"$bin/assegni-cli" report --archive "$office/demo.mdb" --list 1 --lang it --pdf "$office/report.pdf" || fail "report"
pdftotext "$office/report.pdf" - | grep -q "Rossi Mario" || fail "the report lacks the list's checks"
[[ -z "$(ls "$bin" | grep -v -x -e assegni -e assegni-cli)" ]] || fail "bin/ holds more than the programs: $(ls "$bin")"
# The installed program itself: its main window, its help from share/assegni,
# Qt's buttons in Italian when the program speaks Italian.
mkdir -p "$work/config/Assegni"
printf '[Parametri]\nLinguaCorrente=" 0"\n' >"$work/config/Assegni/Assegni.conf"
check=$(XDG_CONFIG_HOME="$work/config" "$bin/assegni" --check-installation 2>/dev/null) || fail "check-installation: $check"
grep -qx "help $share/assegni/help/marvo_it.html" <<<"$check" || fail "the help is not the installed one: $check"
grep -qx "help-shown yes" <<<"$check" || fail "the help window did not open: $check"
grep -qx "buttons Sì No" <<<"$check" || fail "message boxes do not speak Italian: $check"
grep -qx "archive-drivers QSQLITE QPSQL" <<<"$check" || fail "a driver of the archive is missing: $check"
echo "installed programs work"

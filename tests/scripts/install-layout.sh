#!/usr/bin/env bash
# `cmake --install` puts the console where a Linux desktop looks for it, and what it puts there
# passes the desktop's own checks: desktop-file-validate for the launcher entry, appstreamcli for
# the software centres' description (with the entry and the icon it names).
#
#   install-layout.sh <build dir>
set -euo pipefail
build_dir="$1"

for tool in desktop-file-validate appstreamcli; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed (scripts/deps.sh)" >&2; exit 1; }
done

root="$(mktemp -d)"
trap 'rm -rf "$root"' EXIT
cmake --install "$build_dir" --prefix "$root/usr" >/dev/null

fail() {
    echo "FAIL: $*" >&2
    exit 1
}
for file in bin/pelmar-console \
    share/applications/com.vesk.Pelmar.desktop \
    share/icons/hicolor/scalable/apps/pelmar-console.svg \
    share/metainfo/com.vesk.Pelmar.metainfo.xml \
    share/man/man1/pelmar-console.1.gz \
    share/doc/pelmar-console/copyright \
    share/doc/pelmar-console/changelog.gz; do
    [ -f "$root/usr/$file" ] || fail "nothing installed at $file"
done
[ -x "$root/usr/bin/pelmar-console" ] || fail "the console is not executable"

# Any error, warning or hint fails.
report="$(desktop-file-validate "$root/usr/share/applications/com.vesk.Pelmar.desktop" 2>&1)" ||
    fail "desktop-file-validate: $report"
[ -z "$report" ] || fail "desktop-file-validate: $report"
appstreamcli validate --no-net "$root/usr/share/metainfo/com.vesk.Pelmar.metainfo.xml" ||
    fail "appstreamcli validate"
appstreamcli validate-tree --no-net "$root" || fail "appstreamcli validate-tree"

# The installed console answers with the project's version, which its description names too.
version="$("$root/usr/bin/pelmar-console" --version)" || fail "the installed console does not start"
number="${version#pelmar-console }"
grep -q "<release version=\"$number\"" "$root/usr/share/metainfo/com.vesk.Pelmar.metainfo.xml" ||
    fail "the description names no release $number"
echo "installed: $(cd "$root/usr" && find . -type f | sort | xargs)"

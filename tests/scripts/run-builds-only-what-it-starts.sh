#!/usr/bin/env bash
# scripts/run builds the console and the sample service and nothing else: someone who only wants
# to try the console should not wait for the tests, benchmarks and galleries.
#
#   run-builds-only-what-it-starts.sh <source dir> [<ninja> <build dir>]
#
# Runs scripts/run with cmake, dpkg-query and the console replaced by stand-ins that note how they
# were called, then checks the targets it asked cmake to build. With a Ninja build dir it also
# checks that each target exists there and that building them compiles no test, benchmark or
# gallery.
set -euo pipefail
source_dir="$1"
ninja="${2:-}"
build_dir="${3:-}"

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/bin" "$scratch/build/src"
# Every package counts as installed, so nothing is installed.
cat >"$scratch/bin/dpkg-query" <<'STUB'
#!/usr/bin/env bash
printf 'install ok installed'
STUB
cat >"$scratch/bin/cmake" <<'STUB'
#!/usr/bin/env bash
printf '%s\n' "$*" >>"$PELMAR_STUB_LOG"
STUB
# Any origin but the sample service's, so only the console starts.
printf 'https://licences.example\n' >"$scratch/build/service-origin.txt"
cat >"$scratch/build/src/pelmar-console" <<'STUB'
#!/usr/bin/env bash
printf 'console started\n' >>"$PELMAR_STUB_LOG"
STUB
chmod +x "$scratch/bin/"* "$scratch/build/src/pelmar-console"

log="$scratch/calls.log"
PATH="$scratch/bin:$PATH" PELMAR_STUB_LOG="$log" PELMAR_BUILD_DIR="$scratch/build" \
    bash "$source_dir/scripts/run" </dev/null

fail() {
    echo "FAIL: $*" >&2
    echo "Calls:" >&2
    cat "$log" >&2
    exit 1
}
grep -q '^console started$' "$log" || fail "the console was not started"
build_line="$(grep -- '^--build ' "$log")" || fail "scripts/run built nothing"
[ "$(grep -c -- '^--build ' "$log")" -eq 1 ] || fail "scripts/run built more than once"
read -r -a words <<<"$build_line"
targets=()
for ((i = 0; i < ${#words[@]}; i++)); do
    if [ "${words[i]}" = "--target" ]; then
        targets=("${words[@]:i+1}")
        break
    fi
done
[ ${#targets[@]} -gt 0 ] || fail "scripts/run builds every target"
expected="pelmar-console pelmar-sample-service"
[ "$(printf '%s\n' "${targets[@]}" | sort | xargs)" = "$expected" ] ||
    fail "scripts/run builds '${targets[*]}', not '$expected'"

if [ -n "$ninja" ] && [ -f "$build_dir/build.ninja" ]; then
    for target in "${targets[@]}"; do
        "$ninja" -C "$build_dir" -t query "$target" >/dev/null ||
            fail "the build has no target $target"
    done
    # Every compile step the targets need, built or not; none may be a test's or a benchmark's:
    # a file under tests/, bench/ or fuzz/ of the sources or of the build (where the batches of a
    # unity build lie). Only the path below those folders counts: the checkout itself may lie in
    # a folder of any name.
    steps="$("$ninja" -C "$build_dir" -t commands "${targets[@]}")"
    foreign=()
    while read -r _ file; do
        for root in "$build_dir" "$source_dir"; do
            case "$file" in
            "$root"/tests/* | "$root"/bench/* | "$root"/fuzz/*) foreign+=("$file") ;;
            esac
        done
    done < <(grep -o -- ' -c [^ ]*' <<<"$steps")
    if [ ${#foreign[@]} -gt 0 ]; then
        printf '%s\n' "${foreign[@]:0:3}" >&2
        fail "building the console compiles the files above"
    fi
fi
echo "scripts/run builds: ${targets[*]}"

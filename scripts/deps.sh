#!/usr/bin/env bash
# The one list of Debian packages the project needs, and the installer for the missing ones.
PELMAR_PACKAGES=(
    cmake ninja-build g++ pkg-config mold
    qt6-base-dev qt6-base-dev-tools libgl-dev
    qcoro-qt6-dev qtkeychain-qt6-dev qt6-httpserver-dev
    qt6-l10n-tools qt6-tools-dev qt6-tools-dev-tools qt6-svg-dev qt6-image-formats-plugins
    qt6-translations-l10n
    libbenchmark-dev libsimdjson-dev # the benchmarks; simdjson is bench_decode's floor only
    fonts-material-design-icons-iconfont fonts-dejavu-core
    dbus dbus-x11 gnome-keyring libsecret-tools
    xvfb xauth openssl desktop-file-utils
    appstream dpkg-dev # the install test's validator; dpkg-shlibdeps for `cpack -G DEB`
)

pelmar_install_deps() {
    local missing=()
    for p in "${PELMAR_PACKAGES[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# pelmar_build <build dir> [cmake settings...] [-- targets...]
# Configures and builds the given targets, or everything when none is named.
pelmar_build() {
    local dir="$1"; shift
    local settings=() targets=()
    while [ $# -gt 0 ] && [ "$1" != "--" ]; do
        settings+=("$1")
        shift
    done
    [ $# -gt 0 ] && shift
    targets=("$@")
    cmake -S "$PELMAR_ROOT" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="${PELMAR_BUILD_TYPE:-RelWithDebInfo}" \
        -DPELMAR_WERROR="${PELMAR_WERROR:-OFF}" "${settings[@]}"
    local only=()
    [ ${#targets[@]} -eq 0 ] || only=(--target "${targets[@]}")
    cmake --build "$dir" --parallel "${PELMAR_JOBS:-$(nproc)}" "${only[@]}"
}

# What scripts/run starts: the console and the sample service. Nothing else is built for it.
PELMAR_RUN_TARGETS=(pelmar-console pelmar-sample-service)

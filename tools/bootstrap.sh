#!/usr/bin/env bash
# Shared by ./play and ./run-tests: installs what a fresh Debian 12 machine lacks (as root), or says the one
# apt-get line to run, then configures and builds the program in build/.
set -euo pipefail

KESTREL_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
KESTREL_BUILD="$KESTREL_ROOT/build"

kestrel_packages() {
    # librsvg2-bin draws the icon sizes at build time; desktop-file-utils to lintian check the install and the
    # Debian package (dpkg-dev also gives the build Debian's hardening flags); xvfb and x11-utils show the
    # windows' class to the menu entry's test; xvfb to python3-gi let a screen reader's client read the table
    # through AT-SPI, and orca with speech-dispatcher let a real screen reader hear a game played by keys;
    # parallel shares a survey out among processes as a cluster would; libxcb1-dev lets the status bar's
    # clock draw itself on an X display.
    local wanted=(cmake ninja-build g++ qt6-base-dev libxcb1-dev libgl-dev libgtest-dev libgmock-dev libbenchmark-dev
                  fonts-dejavu-core librsvg2-bin desktop-file-utils appstream dpkg-dev file man-db lintian
                  xvfb x11-utils dbus-daemon at-spi2-core gir1.2-atspi-2.0 python3-gi orca speech-dispatcher
                  parallel "$@")
    local missing=()
    for p in "${wanted[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [[ ${#missing[@]} -eq 0 ]] && return 0
    if [[ $(id -u) -eq 0 ]]; then
        echo "Installing: ${missing[*]}"
        export DEBIAN_FRONTEND=noninteractive
        apt-get install -y --no-install-recommends "${missing[@]}" >/dev/null 2>&1 ||
            { apt-get update >/dev/null && apt-get install -y --no-install-recommends "${missing[@]}" >/dev/null; }
    else
        echo "Some packages are missing. Run:" >&2
        echo "  sudo apt-get install -y ${missing[*]}" >&2
        exit 1
    fi
}

# KESTREL_WERROR=ON (the test command sets it) makes every warning an error.
kestrel_build() {
    if [[ ! -f "$KESTREL_BUILD/build.ninja" || -n ${KESTREL_WERROR:-} ]]; then
        cmake -S "$KESTREL_ROOT" -B "$KESTREL_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
              ${KESTREL_WERROR:+-DKESTREL_WERROR=$KESTREL_WERROR} >/dev/null
    fi
    ninja -C "$KESTREL_BUILD" "$@"
}

#!/usr/bin/env bash
# Installs the Debian 12 packages that GlimmerFen builds, tests and runs with. When every one is
# already installed it changes nothing and asks for no password, so it is cheap to run every time.
# Uses sudo when not run as root. CI calls this same script, so this is the one package list.
set -euo pipefail

PACKAGES=(
    build-essential cmake ninja-build pkg-config git  # compiler and build tools
    libsdl2-dev                                       # window, input, gamepad, audio device
    libepoxy-dev                                      # OpenGL function loading
    libbullet-dev                                     # collision and rigid bodies
    librecast-dev                                     # navigation meshes
    libstb-dev                                        # fonts, PNG writing, audio decoding
    nlohmann-json3-dev                                # content files
    libgtest-dev libgmock-dev libbenchmark-dev        # tests and benchmarks
    libgl1-mesa-dri libegl1 libgl1                    # Mesa's software GL for offscreen rendering
    mesa-utils                                        # glxinfo/eglinfo, to see which GL driver runs
    fonts-roboto-unhinted                             # the font of world and overlay text (Roboto Bold)
    clang libclang-rt-14-dev                          # the fuzz targets: clang and its libFuzzer runtime
)

missing=()
for package in "${PACKAGES[@]}"; do
    if [[ "$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null)" != installed ]]; then
        missing+=("$package")
    fi
done

if ((${#missing[@]} == 0)); then
    echo "install-deps: all ${#PACKAGES[@]} packages are installed"
    exit 0
fi

echo "install-deps: installing ${missing[*]}"
sudo=()
if ((EUID != 0)); then
    if ! command -v sudo >/dev/null 2>&1; then
        echo "install-deps: not root and sudo is missing; as root run: apt-get install ${missing[*]}" >&2
        exit 1
    fi
    sudo=(sudo)
fi
"${sudo[@]}" apt-get update
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"

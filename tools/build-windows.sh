#!/usr/bin/env bash
# Cross-builds zd7240-gen.exe (and the tests of base/, generator/ and cli/) for 64-bit
# Windows with mingw-w64, installing the compiler and Wine when they are missing.
#   tools/build-windows.sh [build folder, default build-win] [extra CMake options ...]
# The program is build-win/bin/zd7240-gen.exe, linked statically: it needs only
# Windows' own DLLs, which this script checks.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build-win}
shift || true

packages=(g++-mingw-w64-x86-64 wine64 cmake ninja-build googletest nlohmann-json3-dev)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    echo "Installing: ${missing[*]}" >&2
    export DEBIAN_FRONTEND=noninteractive
    $sudo apt-get update -qq
    $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# Only the Qt-free parts: Debian has no Qt for Windows (see the README's Windows section
# for the window). Optimised as the Linux build is, without its debug information,
# which only slows the cross link.
cmake -S . -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
    -DZD7240_BUILD_GUI=OFF -DZD7240_BUILD_BENCH=OFF "$@" >/dev/null
cmake --build "$build" -j"$(nproc)"

exe="$build/bin/zd7240-gen.exe"
# Every DLL the program imports must come with Windows itself.
allowed='^(KERNEL32|msvcrt|ntdll|SHELL32|ADVAPI32|ucrtbase|api-ms-win-.*)\.dll$'
imports=$(x86_64-w64-mingw32-objdump -p "$exe" | sed -n 's/^\s*DLL Name: //p')
others=$(echo "$imports" | grep -viE "$allowed" || true)
if [ -n "$others" ]; then
    echo "$exe imports DLLs that Windows does not bring:" >&2
    echo "$others" >&2
    exit 1
fi
echo "$exe imports only system DLLs: $(echo $imports)"

#!/usr/bin/env bash
# Keeps the system's own calls in base/ (its posix/ and win/ halves): the window (app/,
# skin/), the generator core and the command line (cli/) build for Linux and Windows
# alike, so they include no POSIX or Windows header (unistd.h, fcntl.h, sys/...,
# windows.h, io.h) and make no raw descriptor call (::open, ::read, ::write, ::close).
# base/'s own files are its portable part and are checked too, and so are the tools
# (tools/), which build wherever the window does.
#   tools/check-portable.sh
set -euo pipefail
cd "$(dirname "$0")/.."

pattern='#\s*include\s*<(unistd\.h|fcntl\.h|sys/[^>]*|dirent\.h|termios\.h|poll\.h|pthread\.h|malloc\.h|windows\.h|io\.h)>|(^|[^A-Za-z0-9_.>])::(open|read|write|close)\s*\('
found=$( (grep -rnE --include='*.h' --include='*.cpp' "$pattern" app skin generator cli tools
    grep -nE "$pattern" base/*.h base/*.cpp) || true)
if [ -n "$found" ]; then
    echo "system calls outside base/ (move them behind base/):" >&2
    echo "$found" >&2
    exit 1
fi
echo "portable: app/, skin/, generator/, cli/, tools/ and base/ outside its posix/ and win/ halves make no system call of their own"
